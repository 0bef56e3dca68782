#include "dayend/DayAudit.h"

#include "common/Currency.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "dayend/DayEndFile.h"
#include "dayend/DayEndXml.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Half a cent of tolerance, since the amounts are compared as doubles: rounding noise passes,
// while a real difference of 0.01 is reported.
constexpr double kCent = 0.005;

QString money(double value) { return QString::number(value, 'f', 2); }

void auditPayments(const QSqlDatabase& db, QStringList& breaches)
{
    SqlCursor order(Sql::exec(
        db, QStringLiteral("select t.TAID, t.STATUS, t.PRICE, t.ORIGIN, count(p.PAYID) as ROWS_,\r\n"
                           "  coalesce(sum(%1), 0) as NET,\r\n"
                           "  (select count(*) from TB_PAID_NOTICES n where n.BARCODE = t.TA_BARCODE) as NOTICES\r\n"
                           " from TB_TRANSACTIONS t left join TB_PAYMENTS p on p.TAID = t.TAID\r\n"
                           " group by t.TAID, t.STATUS, t.PRICE, t.ORIGIN, t.TA_BARCODE order by t.TAID")
                .arg(QLatin1String(kNetTenderedSql))));
    while (order.next()) {
        const int key = order.integer(QStringLiteral("TAID"));
        const int status = order.integer(QStringLiteral("STATUS"));
        const int rows = order.integer(QStringLiteral("ROWS_"));
        const double net = order.number(QStringLiteral("NET"));
        const double price = order.number(QStringLiteral("PRICE"));
        const bool fromTheTill = order.integer(QStringLiteral("ORIGIN")) == toTilloraPaid;
        const bool paid = status >= 30 && status <= 32;
        if (paid && rows > 0 && std::abs(net - price) > kCent)
            breaches << QStringLiteral("Order %1 (status %2): its payments net %3, its price is %4")
                            .arg(key)
                            .arg(status)
                            .arg(money(net), money(price));
        // A paid status needs its evidence: payments here, a till file, or an applied notice.
        if (status == 32 && rows == 0)
            breaches << QStringLiteral("Order %1 is paid here (status 32) without payment rows").arg(key);
        if (status == 31 && !fromTheTill)
            breaches << QStringLiteral("Order %1 is paid at the till (status 31) without a till file").arg(key);
        if (status == 30 && rows == 0 && !fromTheTill && order.integer(QStringLiteral("NOTICES")) == 0)
            breaches << QStringLiteral("Order %1 is paid (status 30) without payment rows, a till file or an applied "
                                       "paid notice")
                            .arg(key);
        if (!paid && std::abs(net) > kCent)
            breaches << QStringLiteral("Order %1 (status %2) is not paid but holds payments of %3")
                            .arg(key)
                            .arg(status)
                            .arg(money(net));
    }
}

// A sold line's price and quantity are those of a café: never below 0, never absurd.
void auditSoldLines(const QSqlDatabase& db, QStringList& breaches)
{
    SqlCursor line(
        Sql::exec(db,
                  QStringLiteral("select l.TAID, l.TALID, l.PRICE, l.QTY from TB_TRANSACTION_LINES l\r\n"
                                 "  join TB_TRANSACTIONS t on t.TAID = l.TAID\r\n"
                                 " where t.STATUS between 30 and 32 and l.PID > 2\r\n"
                                 "   and (l.PRICE < 0 or l.PRICE > :MAXPRICE or l.QTY < 1 or l.QTY > :MAXQTY)\r\n"
                                 " order by l.TAID, l.TALID"),
                  {{"MAXPRICE", DayAudit::kHighestPrice}, {"MAXQTY", DayAudit::kHighestQuantity}}));
    while (line.next())
        breaches << QStringLiteral("Order %1, line %2: a sold line at %3 x %4 (a price from 0 to %5 and a quantity "
                                   "from 1 to %6 are sold)")
                        .arg(line.integer(QStringLiteral("TAID")))
                        .arg(line.integer(QStringLiteral("TALID")))
                        .arg(QString::number(line.number(QStringLiteral("QTY")), 'g', 15),
                             money(line.number(QStringLiteral("PRICE"))), money(DayAudit::kHighestPrice))
                        .arg(DayAudit::kHighestQuantity);
}

// One appearance of an order in a day-end file, with the status that file gave it.
struct Listing {
    QString file;
    int status = 0;
};

// An order's stage as head office sees it: taking or being made, done but unpaid, paid, cancelled.
int stageOf(int status)
{
    // These groups must stay equal to the SQL stageOf in DayEndFile.cpp, which decides when an
    // order is listed again. A move from 30 to 32 stays within stage 3.
    if (status >= 30 && status <= 32)
        return 3;
    if (status == 98 || status == 99)
        return 4;
    // Statuses not named above, such as 0, 10, 14 and 15, all count as unfinished, so moving among
    // them is no new stage.
    return status == 20 ? 2 : 1;
}

// "yymmdd_yymmddhhnnss.xml": the files in the order the day ends wrote them, by run stamp.
QStringList filesInRunOrder(const QDir& folder)
{
    QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // Drops the trading date before the first underscore, because a day end can run later than one
    // for a newer trading date. The stamp has a fixed width with the largest unit first, so
    // comparing text compares time.
    const auto runStamp = [](const QString& name) { return name.section(QLatin1Char('_'), 1); };
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return runStamp(a) < runStamp(b); });
    return names;
}

// Reads every day-end file of the folder: its header is checked against its body, and the
// listings of each order are collected, oldest file first.
QMap<int, QList<Listing>> auditFiles(const QSqlDatabase& db, const QString& dayEndFolder, QStringList& breaches)
{
    QMap<int, QList<Listing>> listed;
    const QDir folder(dayEndFolder);
    QSet<QString> recorded;
    SqlCursor file(Sql::exec(db, QStringLiteral("select FILE_NAME from TB_DAYEND_FILES")));
    while (file.next())
        recorded.insert(file.text(QStringLiteral("FILE_NAME")));
    for (const QString& name : filesInRunOrder(folder)) {
        if (!recorded.contains(name))
            breaches << QStringLiteral("Day-end file %1 was written by no committed day end").arg(name);
        QFile file(folder.filePath(name));
        int declared = 0;
        bool countSeen = false;
        QList<std::pair<int, Listing>> orders;
        const auto headerField = [&](QXmlStreamReader& xml) {
            if (xml.name() == QLatin1String("TACount") && !std::exchange(countSeen, true))
                declared = DayEndXml::text(xml).toInt();
            else
                xml.skipCurrentElement();
        };
        const auto order = [&](QXmlStreamReader& xml) {
            int key = 0, status = 0;
            bool keySeen = false, statusSeen = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("TAID") && !std::exchange(keySeen, true)) {
                    key = DayEndXml::text(xml).toInt();
                } else if (xml.name() == QLatin1String("Status") && !std::exchange(statusSeen, true)) {
                    status = xml.attributes().value(QLatin1String("Value")).toInt();
                    xml.skipCurrentElement();
                } else {
                    xml.skipCurrentElement();
                }
            }
            orders.append({key, {name, status}});
        };
        try {
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(file.errorString().toStdString());
            DayEndXml::read(file, headerField, order);
        } catch (const std::runtime_error&) {
            breaches << QStringLiteral("Day-end file %1 cannot be read").arg(name);
            continue;
        }
        for (const auto& [key, listing] : std::as_const(orders))
            listed[key].append(listing);
        if (declared != orders.size())
            breaches << QStringLiteral("Day-end file %1: its header counts %2 orders, its body lists %3")
                            .arg(name)
                            .arg(declared)
                            .arg(orders.size());
    }
    return listed;
}

// A change committed while a day end was reading is reported by the next day end: a change made
// less than this long before the newest day end may still be on its way.
constexpr int kChangeInFlightSeconds = 60;

// Every order started by the end of a closed day reached head office in exactly one file, unless
// it is a counter order still open (carried to the file of the day it closes in). A counter
// order is listed with its final status: the file shows the stage it is in, unless it moved on
// shortly before or after the newest day end (the next day end reports it).
void auditClosedDays(const QSqlDatabase& db, const QMap<int, QList<Listing>>& listed, QStringList& breaches)
{
    const QVariant newestEnd =
        Sql::scalar(db, QStringLiteral("select max(ENDED) from TB_TRANSACTION_PERIODS where PTYPE = 2"));
    if (newestEnd.isNull())
        return;
    // The day each order belongs to is looked up here, among the day ends read once, rather than
    // by a subquery that reads every day for every order.
    std::vector<QDateTime> dayEnds;
    SqlCursor dayEnd(Sql::exec(
        db, QStringLiteral(
                "select ENDED from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is not null order by ENDED")));
    while (dayEnd.next())
        dayEnds.push_back(dayEnd.value(QStringLiteral("ENDED")).toDateTime());
    const auto dayEndedAfter = [&](const QDateTime& started) {
        const auto at = std::lower_bound(dayEnds.begin(), dayEnds.end(), started);
        return at == dayEnds.end() ? QDateTime() : *at;
    };
    SqlCursor order(Sql::exec(
        db,
        QStringLiteral("select t.TAID, t.STATUS, t.STATUS_CHANGED, t.ORIGIN, t.STARTED,\r\n"
                       "  case when (%1) or (t.ORIGIN = 4 and t.STATUS_CHANGED > :CLOSED) then 1 else 0 end\r\n"
                       "    as CARRIED\r\n"
                       " from TB_TRANSACTIONS t where t.STARTED <= :NEWEST order by t.TAID")
            .arg(QLatin1String(DayEndFile::kCarriedSql)),
        {{"CLOSED", newestEnd}, {"NEWEST", newestEnd}}));
    const QDateTime newest = newestEnd.toDateTime();
    while (order.next()) {
        const int key = order.integer(QStringLiteral("TAID"));
        const int status = order.integer(QStringLiteral("STATUS"));
        // Carried: still open, or closed since the newest day end, whose successor lists it.
        const bool carried = order.integer(QStringLiteral("CARRIED")) == 1;
        const QList<Listing> listings = listed.value(key);
        if (listings.size() > 1) {
            QStringList files;
            for (const Listing& l : listings)
                files << l.file;
            breaches << QStringLiteral("Order %1 is in %2 day-end files: %3")
                            .arg(key)
                            .arg(listings.size())
                            .arg(files.join(QStringLiteral(", ")));
        }
        if (listings.isEmpty()) {
            if (!carried)
                breaches << QStringLiteral("Order %1 of the day closed at %2 is in no day-end file")
                                .arg(key)
                                .arg(dayEndedAfter(order.value(QStringLiteral("STARTED")).toDateTime())
                                         .toString(Qt::ISODate));
            continue;
        }
        if (order.integer(QStringLiteral("ORIGIN")) != toOrvantaPaid)
            continue;
        const Listing& last = listings.constLast();
        const bool onItsWay =
            order.value(QStringLiteral("STATUS_CHANGED")).toDateTime() > newest.addSecs(-kChangeInFlightSeconds);
        if (stageOf(last.status) != stageOf(status) && !onItsWay)
            breaches << QStringLiteral("Order %1: day-end file %2 lists it at status %3; the database says %4")
                            .arg(key)
                            .arg(last.file)
                            .arg(last.status)
                            .arg(status);
    }
}

// The cash a closed shift's drawer should hold, from the rows actually taken: the opening
// float, cash tendered less change given (cash-back included), less the safe drops.
Currency cashFromRows(const QSqlDatabase& db, const Period& shift)
{
    const auto sum = [&](const QString& statement) {
        return Sql::scalar(db, statement, {{"D1", shift.started}, {"D2", shift.ended}}).toDouble();
    };
    const double openingFloat =
        sum(QStringLiteral("select first 1 DENVTOTAL from TB_CASH_BREAKDOWN\r\n"
                           " where CBTYPE = 2 and CREATED between :D1 and :D2 order by CREATED"));
    const double drawn =
        sum(QStringLiteral("select sum(case p.PMODE when %1 then p.TENDERED when %2 then -p.TENDERED else 0 end)\r\n"
                           " from TB_TRANSACTIONS t join TB_PAYMENTS p on p.TAID = t.TAID\r\n"
                           " where t.STATUS between 30 and 32 and t.COMMITTED between :D1 and :D2")
                .arg(mopCash)
                .arg(mopChange));
    const double drops = sum(QStringLiteral(
        "select sum(DENVTOTAL) from TB_CASH_BREAKDOWN where CBTYPE = 1 and CREATED between :D1 and :D2"));
    return Currency::fromDouble(openingFloat + drawn - drops);
}

// Each closed shift's reconciliation expects in the drawer what the cash rows put there.
void auditShifts(const QSqlDatabase& db, QStringList& breaches)
{
    static const QString expectedLabel = QStringLiteral("EXPECTED IN DRAWER");
    QList<int> shifts;
    SqlCursor shift(Sql::exec(
        db, QStringLiteral(
                "select TAPID from TB_TRANSACTION_PERIODS where PTYPE = 1 and ENDED is not null order by TAPID")));
    while (shift.next())
        shifts << shift.integer(QStringLiteral("TAPID"));
    for (const int key : shifts) {
        const Period period = Periods::byKey(db, key);
        const QStringList report = PeriodReports::CreateReconciliationReport(db, key, QDateTime::currentDateTime())
                                       .split(QStringLiteral("\r\n"));
        const auto line =
            std::find_if(report.begin(), report.end(), [](const QString& l) { return l.startsWith(expectedLabel); });
        const QString reported = line == report.end() ? QString() : line->mid(expectedLabel.size()).trimmed();
        const QString fromRows = fts(cashFromRows(db, period), 2, true);
        if (reported != fromRows)
            breaches << QStringLiteral("Shift %1 (ended %2): its reconciliation expects %3 in the drawer, the cash "
                                       "rows give %4")
                            .arg(period.number)
                            .arg(period.ended.toString(Qt::ISODate), reported, fromRows);
    }
}

} // namespace

QStringList DayAudit::breaches(const QSqlDatabase& db, const QString& dayEndFolder)
{
    QStringList found;
    auditPayments(db, found);
    auditSoldLines(db, found);
    auditClosedDays(db, auditFiles(db, dayEndFolder, found), found);
    auditShifts(db, found);
    return found;
}
