// Exchange figures, measured without the one-second pause the update check takes after each
// imported file (the targets are beyond it): a full catalogue file of 2,000 products with 10
// ingredient links each, 40 departments and 3 build-your-own groups (target < 1 s); 500 paid
// notices applied (target < 2 s); 200 till order files (target < 1 s); a till file dropped
// while the import folder is watched, from the moment it has been still for two seconds to its
// order in the database, and to its tile on the kitchen's display, which the order event
// refreshes (each target < 1 s).
#include "BenchSupport.h"

#include "data/Sql.h"
#include "exchange/ImportWatch.h"
#include "exchange/SiteImporters.h"
#include "exchange/UpdateCheck.h"
#include "operations/fm_prepScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Writes a file and sets its modification time 60 seconds back, so that it looks long settled
// rather than just dropped. The flush comes first because a later write of buffered data would set
// the time to now again; setFileTime also needs the file still open.
void write(const QString& path, const QString& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.flush();
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

// A full catalogue with 50 products of 10 ingredient links in each department.
QString fullCatalogue(int departments)
{
    QString xml = "<Catalogue><Header><FileType>Products</FileType><Created>46005.5</Created>"
                  "<Contents>Full File</Contents></Header><Body><BuildYourOwn>";
    for (int g = 1; g <= 3; ++g) {
        xml += QString("<Group GID=\"%1\"><DESCRIPTION>Group %1</DESCRIPTION>").arg(g);
        for (int s = 1; s <= 2; ++s) {
            const int sgid = g * 10 + s;
            xml += QString("<Subgroup SGID=\"%1\"><DESCRIPTION>Subgroup %1</DESCRIPTION>").arg(sgid);
            for (int i = 1; i <= 10; ++i)
                xml += QString("<Product SID=\"%1\"><DESCRIPTION>Item %1</DESCRIPTION></Product>").arg(sgid * 100 + i);
            xml += "</Subgroup>";
        }
        xml += "</Group>";
    }
    xml += "</BuildYourOwn><Ingredients>";
    for (int i = 1; i <= 200; ++i)
        xml += QString("<Ingredient SID=\"%1\" SKU=\"%1\"><Description>Ingredient %1</Description></Ingredient>")
                   .arg(50000 + i);
    xml += "</Ingredients><Departments>";
    for (int d = 1; d <= departments; ++d) {
        xml += QString("<Department DID=\"%1\"><DESCRIPTION>Department %1</DESCRIPTION><BUTTON>%1</BUTTON>").arg(d);
        for (int p = 1; p <= 50; ++p) {
            const int sid = d * 1000 + p;
            xml += QString("<Product SID=\"%1\"><SKU>%1</SKU><DESCRIPTION>Product %1</DESCRIPTION><PRICE>2.5</PRICE>"
                           "<Ingredients>")
                       .arg(sid);
            for (int i = 1; i <= 10; ++i)
                xml += QString("<I SID=\"%1\"/>").arg(50000 + (sid + i * 17) % 200 + 1);
            xml += "</Ingredients></Product>";
        }
        xml += "</Department>";
    }
    return xml + "</Departments></Body></Catalogue>";
}

// A catalogue as near the import's size limit as whole departments make it (a hundredth of
// that in a small run).
QString catalogueAtTheLimit()
{
    const qint64 limit = qint64(kImportFileLimitMB) << 20;
    const qint64 perDepartment = fullCatalogue(2).toUtf8().size() - fullCatalogue(1).toUtf8().size();
    // Numbers grow longer with more departments: the estimate is brought down until it fits.
    int departments = int((limit - fullCatalogue(0).toUtf8().size()) / perDepartment);
    QString catalogue = fullCatalogue(departments);
    while (catalogue.toUtf8().size() > limit)
        catalogue = fullCatalogue(departments = departments * 99 / 100);
    return benchSize(100) == 100 ? catalogue : fullCatalogue(std::max(1, departments / 100));
}

// The child run of the memory figure: a fresh site imports a catalogue at the size limit; prints
// the file's size and the process's peak resident memory, in kilobytes.
int importAtTheLimit(BenchProgram& program)
{
    Tdm& dm = program.dm();
    const QString data = dm.settings().localDataFolder;
    const QString glyphs = program.sitePath() + "/Res/Glyphs/";
    QDir().mkpath(data + "IMPORT");
    UpdateCheck check(dm.conx(), data, glyphs);
    addSiteImporters(check, dm.conx(), glyphs, [&dm] { return dm.pinSalt(); });
    check.pauseMs = 0;
    QuietProgress progress;
    write(data + "IMPORT/CATALOGUE.XML", catalogueAtTheLimit());
    const qint64 bytes = QFileInfo(data + "IMPORT/CATALOGUE.XML").size();
    check.run(progress, true);
    const int products = Sql::scalar(dm.conx(), "select count(*) from TB_PRODUCTS where IS_ACTIVE = 'Y'").toInt();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld %d\n", static_cast<long long>(bytes), usage.ru_maxrss, products);
    return 0;
}

// Runs the child run in a process of its own, so that its peak is the import's alone.
QString peakImportingAtTheLimit()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-at-the-limit")});
    child.waitForFinished(600000);
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
    if (child.exitCode() != 0 || figures.size() != 3)
        return QStringLiteral("not measured: ") + QString::fromLocal8Bit(child.readAllStandardError());
    return QStringLiteral("%1 MB (a %2 MB catalogue, %3 products; target <= 150 MB)")
        .arg(figures[1].toDouble() / 1024, 0, 'f', 1)
        .arg(figures[0].toDouble() / (1 << 20), 0, 'f', 1)
        .arg(figures[2].trimmed());
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--import-at-the-limit") == 0)
        return importAtTheLimit(program);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    const QString data = dm.settings().localDataFolder;
    const QString glyphs = program.sitePath() + "/Res/Glyphs/";
    QDir().mkpath(data + "IMPORT");
    QDir().mkpath(data + "EXPORT");
    UpdateCheck check(db, data, glyphs);
    addSiteImporters(check, db, glyphs, [&dm] { return dm.pinSalt(); });
    check.pauseMs = 0;
    QuietProgress progress;

    write(data + "IMPORT/CATALOGUE.XML", fullCatalogue(std::max(1, benchSize(4000) / 100)));
    QElapsedTimer clock;
    clock.start();
    check.run(progress, true);
    const double catalogue = clock.nsecsElapsed() / 1e9;
    const int products = Sql::scalar(db, "select count(*) from TB_PRODUCTS where IS_ACTIVE = 'Y'").toInt();
    const int links = Sql::scalar(db, "select count(*) from TB_PRODUCT_INGREDIENTS").toInt();

    for (int n = 1; n <= benchSize(500); ++n) {
        const QString barcode = QString("2%1").arg(n, 12, 10, QChar('0'));
        Sql::exec(db, "insert into TB_TRANSACTIONS (TAID, STATUS, TA_BARCODE) values (next value for GEN_TAID, 10, :B)",
                  {{"B", barcode}});
        write(data + "EXPORT/" + barcode + ".PAID", QString());
    }
    clock.restart();
    check.run(progress, true);
    const double notices = clock.nsecsElapsed() / 1e9;
    const int paid = Sql::scalar(db, "select count(*) from TB_TRANSACTIONS where STATUS = 30").toInt();

    for (int n = 1; n <= benchSize(200); ++n)
        write(data + QString("IMPORT/TL_%1.XML").arg(n),
              QString("<T><Header><FileType>TilloraTransaction</FileType><Created>46005.5</Created><ID>%1</ID>"
                      "<Status>PAID</Status></Header><Products><L><Name>Take Out</Name></L><L><Name>Coffee</Name>"
                      "<ItemPrice>2.5</ItemPrice><Quantity>1</Quantity><LinePrice>2.5</LinePrice><SKU>%2</SKU></L>"
                      "</Products></T>")
                  .arg(n)
                  .arg(1000 + n));
    clock.restart();
    check.run(progress, true);
    const double tills = clock.nsecsElapsed() / 1e9;
    const int tillOrders = Sql::scalar(db, "select count(*) from TB_TRANSACTIONS where ORIGIN = 2").toInt();

    // One till file dropped while the folder is watched, as the main window watches it, with the
    // kitchen's display showing the orders still to make (the till orders above are made).
    Sql::exec(db, "update TB_TRANSACTIONS set STATUS = 20");
    QWidget area;
    area.resize(1024, 697);
    area.show();
    TfmPrepScreen display(&area);
    display.show();
    QApplication::processEvents();
    ImportWatch watch(data, kImportSettleMs);
    QObject::connect(&watch, &ImportWatch::due, [&] { check.run(progress, false); });
    QFile dropped(data + "IMPORT/TL_9001.XML");
    dropped.open(QIODevice::WriteOnly);
    dropped.write("<T><Header><FileType>TilloraTransaction</FileType><Created>46005.5</Created><ID>9001</ID>"
                  "<Status>ORDERED</Status></Header><Products><L><Name>Take Out</Name></L><L><Name>Coffee</Name>"
                  "<ItemPrice>2.5</ItemPrice><Quantity>1</Quantity><LinePrice>2.5</LinePrice><SKU>1001</SKU></L>"
                  "</Products></T>");
    dropped.close();
    const QDateTime settled = QFileInfo(dropped).lastModified().addMSecs(kImportSettleMs);
    int droppedOrder = 0;
    qint64 toOrder = -1;
    const auto onTheDisplay = [&] {
        for (const auto& tile : display.orders())
            if (tile.taID == droppedOrder)
                return true;
        return false;
    };
    clock.restart();
    while (clock.elapsed() < 10000 && !(droppedOrder > 0 && onTheDisplay())) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (droppedOrder == 0) {
            droppedOrder = Sql::scalar(db, "select TAID from TB_TRANSACTIONS where DAY_ORDER_NUMBER = 1009001").toInt();
            if (droppedOrder > 0)
                toOrder = settled.msecsTo(QDateTime::currentDateTime());
        }
    }
    const qint64 toTile = onTheDisplay() ? settled.msecsTo(QDateTime::currentDateTime()) : -1;

    std::printf("full catalogue, %d products, %d links: %6.2f s (beyond the pause, target < 1)\n", products, links,
                catalogue);
    std::printf("%d paid notices applied:            %6.2f s (target < 2)\n", paid, notices);
    std::printf("%d till order files:                %6.2f s (beyond the pauses, target < 1)\n", tillOrders, tills);
    std::printf("till file, settled to its order:    %6lld ms (target < 1000)\n", static_cast<long long>(toOrder));
    std::printf("till file, settled to its tile:     %6lld ms (target < 1000; -1: never shown)\n",
                static_cast<long long>(toTile));
    std::printf("peak resident memory importing a file at the size limit: %s\n", qPrintable(peakImportingAtTheLimit()));
    return 0;
}
