#include "dayend/DayAudit.h"

#include "data/Sql.h"
#include "data/u_const.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <cmath>

namespace {

constexpr double kCent = 0.005;

QString money(double value) { return QString::number(value, 'f', 2); }

void auditPayments(const QSqlDatabase& db, QStringList& breaches)
{
    SqlCursor order(
        Sql::exec(db, QStringLiteral("select t.TAID, t.STATUS, t.PRICE, count(p.PAYID) as ROWS_,\r\n"
                                     "  coalesce(sum(%1), 0) as NET\r\n"
                                     " from TB_TRANSACTIONS t left join TB_PAYMENTS p on p.TAID = t.TAID\r\n"
                                     " group by t.TAID, t.STATUS, t.PRICE order by t.TAID")
                          .arg(QLatin1String(kNetTenderedSql))));
    while (order.next()) {
        const int key = order.integer(QStringLiteral("TAID"));
        const int status = order.integer(QStringLiteral("STATUS"));
        const int rows = order.integer(QStringLiteral("ROWS_"));
        const double net = order.number(QStringLiteral("NET"));
        const double price = order.number(QStringLiteral("PRICE"));
        const bool paid = status >= 30 && status <= 32;
        if (paid && rows > 0 && std::abs(net - price) > kCent)
            breaches << QStringLiteral("Order %1 (status %2): its payments net %3, its price is %4")
                            .arg(key)
                            .arg(status)
                            .arg(money(net), money(price));
        if (status == 32 && rows == 0)
            breaches << QStringLiteral("Order %1 is paid here (status 32) without payment rows").arg(key);
        if (!paid && std::abs(net) > kCent)
            breaches << QStringLiteral("Order %1 (status %2) is not paid but holds payments of %3")
                            .arg(key)
                            .arg(status)
                            .arg(money(net));
    }
}

struct FiledOrder {
    QString file;
    int status = 0;
};

// Reads every day-end file of the folder: its header is checked against its body, and the
// orders it lists are collected.
QMultiMap<int, FiledOrder> auditFiles(const QString& dayEndFolder, QStringList& breaches)
{
    QMultiMap<int, FiledOrder> filed;
    const QDir folder(dayEndFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
            breaches << QStringLiteral("Day-end file %1 cannot be read").arg(name);
            continue;
        }
        const QDomElement root = document.documentElement();
        const int declared = root.firstChildElement(QStringLiteral("DayEndHeader"))
                                 .firstChildElement(QStringLiteral("TACount"))
                                 .text()
                                 .toInt();
        int listed = 0;
        const QDomElement transactions = root.firstChildElement(QStringLiteral("Transactions"));
        for (QDomElement t = transactions.firstChildElement(QStringLiteral("Transaction")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("Transaction"))) {
            ++listed;
            filed.insert(
                t.firstChildElement(QStringLiteral("TAID")).text().toInt(),
                {name, t.firstChildElement(QStringLiteral("Status")).attribute(QStringLiteral("Value")).toInt()});
        }
        if (declared != listed)
            breaches << QStringLiteral("Day-end file %1: its header counts %2 orders, its body lists %3")
                            .arg(name)
                            .arg(declared)
                            .arg(listed);
    }
    return filed;
}

void auditClosedDays(const QSqlDatabase& db, const QMultiMap<int, FiledOrder>& filed, QStringList& breaches)
{
    SqlCursor order(
        Sql::exec(db, QStringLiteral("select t.TAID, t.STATUS, d.ENDED from TB_TRANSACTION_PERIODS d\r\n"
                                     "  join TB_TRANSACTIONS t on t.STARTED > d.STARTED and t.STARTED <= d.ENDED\r\n"
                                     " where d.PTYPE = 2 and d.ENDED is not null\r\n"
                                     " order by t.TAID")));
    while (order.next()) {
        const int key = order.integer(QStringLiteral("TAID"));
        const QList<FiledOrder> files = filed.values(key);
        const QString closedAt = order.value(QStringLiteral("ENDED")).toDateTime().toString(Qt::ISODate);
        if (files.isEmpty()) {
            breaches << QStringLiteral("Order %1 of the day closed at %2 is in no day-end file").arg(key).arg(closedAt);
            continue;
        }
        if (files.size() > 1) {
            QStringList names;
            for (const FiledOrder& f : files)
                names << f.file;
            breaches << QStringLiteral("Order %1 is in %2 day-end files: %3")
                            .arg(key)
                            .arg(files.size())
                            .arg(names.join(", "));
        }
        const int status = order.integer(QStringLiteral("STATUS"));
        for (const FiledOrder& f : files)
            if (f.status != status)
                breaches << QStringLiteral("Order %1: day-end file %2 says status %3, the database %4")
                                .arg(key)
                                .arg(f.file)
                                .arg(f.status)
                                .arg(status);
    }
}

} // namespace

QStringList DayAudit::breaches(const QSqlDatabase& db, const QString& dayEndFolder)
{
    QStringList found;
    auditPayments(db, found);
    auditClosedDays(db, auditFiles(dayEndFolder, found), found);
    return found;
}
