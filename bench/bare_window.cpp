// The yardstick: a bare Qt program that opens the same database and shows an empty window.
#include "ExitWhenPainted.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    // As the program opens an embedded database: its user, no password (the embedded engine
    // checks none), UTF-8.
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    ExitWhenPainted windowDrawn(QStringLiteral("bare"));
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
