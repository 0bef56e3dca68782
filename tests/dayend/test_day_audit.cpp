// The day audit proves the books of a day: it passes on a day that balances and names each kind
// of breach on a doctored copy of it.
#include "DayFixture.h"

#include "data/Sql.h"
#include "dayend/DayAudit.h"
#include "dayend/DayEndFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QDateTime at(int hour, int minute) { return DayFixture::at(hour, minute); }

// A closed day of three orders and its day-end file: paid in cash with change and rounding,
// paid here by card with cash-back, and one never confirmed (swept by the day end); one shift
// with a float of 50.00.
struct BalancedDay {
    BalancedDay()
    {
        day.period(2, at(7, 0), at(20, 0));
        day.period(1, at(7, 0), at(20, 0));
        day.cash(2, at(7, 0), {}, {{1000, 5}});
        cash = day.order(30, at(8, 0), at(8, 5));
        day.line(cash, 1001, 4.37);
        day.payment(cash, 1, 5.00);
        day.payment(cash, 9000, 0.65);
        day.payment(cash, 85, -0.02);
        card = day.order(32, at(9, 0), at(9, 5));
        day.line(card, 1001, 12.34);
        day.payment(card, 4, 22.34, "ACD:A1");
        day.payment(card, 9000, 10.00);
        abandoned = day.order(0, at(10, 0), QDateTime());
        day.line(abandoned, 1001, 3.00);
        folder = dir.path() + "/DAYEND/";
        file = DayEndFile::exportDay(db(), at(7, 0), at(20, 0), at(20, 0), folder, 3600).file;
    }
    QSqlDatabase db() { return day.site.db(); }
    QStringList audit() { return DayAudit::breaches(db(), folder); }

    DayFixture day;
    QTemporaryDir dir;
    QString folder, file;
    int cash = 0, card = 0, abandoned = 0;
};

void replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray content = f.readAll();
    f.close();
    ASSERT_TRUE(content.contains(from));
    content.replace(from, to);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The file less its last `bytes`, as a disk that filled up while it was written leaves it.
void cutShort(const QString& path, int bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - bytes));
}

} // namespace

TEST(DayAudit, ABalancedDayHasNoBreach)
{
    BalancedDay day;
    ASSERT_FALSE(day.file.isEmpty());
    EXPECT_EQ(day.audit(), QStringList());
}

TEST(DayAudit, EachKindOfBreachIsNamed)
{
    struct Case {
        const char* breach;
        std::function<void(BalancedDay&)> doctor;
        std::function<QString(BalancedDay&)> expected; // part of the breach's line
    };
    const Case cases[] = {
        {"payments not netting to the price",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_PAYMENTS set TENDERED = 0.55 where TAID = :T and PMODE = 9000",
                       {{"T", d.cash}});
         },
         [](BalancedDay& d) {
             return QString("Order %1 (status 30): its payments net 4.47, its price is 4.37").arg(d.cash);
         }},
        {"paid here without payments",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "delete from TB_PAYMENTS where TAID = :T", {{"T", d.card}});
         },
         [](BalancedDay& d) { return QString("Order %1 is paid here (status 32) without payment rows").arg(d.card); }},
        {"money on an order not paid", [](BalancedDay& d) { d.day.payment(d.abandoned, 1, 3.00); },
         [](BalancedDay& d) {
             return QString("Order %1 (status 99) is not paid but holds payments of 3.00").arg(d.abandoned);
         }},
        {"a header that disagrees with its body",
         [](BalancedDay& d) { replaceInFile(d.file, "<TACount>3</TACount>", "<TACount>4</TACount>"); },
         [](BalancedDay&) { return QString("its header counts 4 orders, its body lists 3"); }},
        {"an order of the closed day in no file",
         [](BalancedDay& d) {
             const int late = d.day.order(20, at(19, 0), at(19, 5));
             d.day.line(late, 1001, 1.00);
         },
         [](BalancedDay& d) {
             // The day it belongs to is the first closed at or after its start.
             return QString("Order %1 of the day closed at %2 is in no day-end file")
                 .arg(Sql::scalar(d.db(), "select max(TAID) from TB_TRANSACTIONS").toInt())
                 .arg(Sql::scalar(d.db(), "select min(ENDED) from TB_TRANSACTION_PERIODS where PTYPE = 2")
                          .toDateTime()
                          .toString(Qt::ISODate));
         }},
        {"a shift reconciliation that disagrees with its cash rows",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_TRANSACTIONS set PRICE = 4.47 where TAID = :T", {{"T", d.cash}});
         },
         [](BalancedDay&) {
             return QString("Shift 1 (ended 2024-05-01T20:00:00): its reconciliation expects 44.45 in the drawer, "
                            "the cash rows give 44.35");
         }},
        {"a paid order without evidence",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_TRANSACTIONS set STATUS = 30, TA_BARCODE = '2000000000099' where TAID = :T",
                       {{"T", d.abandoned}});
         },
         [](BalancedDay& d) {
             return QString("Order %1 is paid (status 30) without payment rows, a till file or an applied paid "
                            "notice")
                 .arg(d.abandoned);
         }},
        {"an order paid at the till without a till file",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_TRANSACTIONS set STATUS = 31 where TAID = :T", {{"T", d.abandoned}});
         },
         [](BalancedDay& d) {
             return QString("Order %1 is paid at the till (status 31) without a till file").arg(d.abandoned);
         }},
        {"a negative price on a sold line",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_TRANSACTION_LINES set PRICE = -1000 where TAID = :T", {{"T", d.cash}});
         },
         [](BalancedDay& d) { return QString("Order %1, line ").arg(d.cash); }},
        {"an absurd quantity on a sold line",
         [](BalancedDay& d) {
             Sql::exec(d.db(), "update TB_TRANSACTION_LINES set QTY = 99999 where TAID = :T", {{"T", d.card}});
         },
         [](BalancedDay& d) { return QString("Order %1, line ").arg(d.card); }},
        {"a day-end file no committed day end wrote",
         [](BalancedDay& d) { QFile::copy(d.file, d.folder + "240502_240502210000.xml"); },
         [](BalancedDay&) {
             return QString("Day-end file 240502_240502210000.xml was written by no committed day end");
         }},
        {"an order in two day-end files",
         [](BalancedDay& d) { QFile::copy(d.file, d.folder + "240501_240501210000.xml"); },
         [](BalancedDay& d) {
             return QString("Order %1 is in 2 day-end files: %2, 240501_240501210000.xml")
                 .arg(d.cash)
                 .arg(QFileInfo(d.file).fileName());
         }},
        {"a day-end file cut short, its orders then in no file", [](BalancedDay& d) { cutShort(d.file, 40); },
         [](BalancedDay& d) { return QString("Day-end file %1 cannot be read").arg(QFileInfo(d.file).fileName()); }},
        {"a day-end file cut short lists none of its orders", [](BalancedDay& d) { cutShort(d.file, 40); },
         [](BalancedDay& d) { return QString("Order %1 of the day closed at").arg(d.cash); }},
        {"a counter order's status changed before the day end and not in its file",
         [](BalancedDay& d) {
             Sql::exec(d.db(),
                       "update TB_TRANSACTIONS set STATUS = 20, ORIGIN = 4, STATUS_CHANGED = :AT where TAID = :T",
                       {{"T", d.abandoned}, {"AT", at(19, 0)}});
         },
         [](BalancedDay& d) {
             return QString("Order %1: day-end file %2 lists it at status 99; the database says 20")
                 .arg(d.abandoned)
                 .arg(QFileInfo(d.file).fileName());
         }},
    };
    for (const Case& c : cases) {
        BalancedDay day;
        c.doctor(day);
        const QStringList breaches = day.audit();
        const QString expected = c.expected(day);
        EXPECT_TRUE(
            std::any_of(breaches.begin(), breaches.end(), [&](const QString& b) { return b.contains(expected); }))
            << c.breach << ": " << breaches.join(" | ").toStdString();
    }
}

// A counter order left open at one day end is carried: no file lists it until the day it is
// paid in, whose file lists it once, paid, with its payments. A kiosk order still open is listed
// by the day it started, once.
TEST(DayAudit, ACounterOrderOpenAtADayEndIsListedOnceByTheFileOfTheDayItIsPaidIn)
{
    BalancedDay first;
    const QSqlDatabase db = first.db();
    const int suspended = first.day.order(15, at(11, 0), QDateTime());
    const int kiosk = first.day.order(10, at(11, 30), at(11, 35));
    first.day.line(suspended, 1001, 6.50);
    first.day.line(kiosk, 1001, 2.00);
    Sql::exec(db, "update TB_TRANSACTIONS set ORIGIN = 4 where TAID = :T", {{"T", suspended}});
    // The first day's file was written before these orders existed: write it again as a day end
    // of a later moment would.
    QFile::remove(first.file);
    Sql::exec(db, "delete from TB_DAYEND_ORDERS");
    Sql::exec(db, "delete from TB_DAYEND_FILES");
    first.file = DayEndFile::exportDay(db, at(7, 0), at(20, 0), at(20, 0), first.folder, 3600).file;
    QFile firstFile(first.file);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstContent = firstFile.readAll();
    EXPECT_FALSE(firstContent.contains(QString("<TAID>%1</TAID>").arg(suspended).toLatin1())) << "carried";
    EXPECT_TRUE(firstContent.contains(QString("<TAID>%1</TAID>").arg(kiosk).toLatin1()));
    ASSERT_EQ(first.audit(), QStringList());

    // Paid the next morning, after the day end; the kiosk order is paid at the till.
    Sql::exec(db,
              "update TB_TRANSACTIONS set STATUS = 32, COMMITTED = :AT, STATUS_CHANGED = :AT, PRICE = 6.50 "
              "where TAID = :T",
              {{"T", suspended}, {"AT", DayFixture::at(8, 0, 2)}});
    Sql::exec(db,
              "update TB_TRANSACTIONS set STATUS = 30, STATUS_CHANGED = :AT, TA_BARCODE = '2000000000042' "
              "where TAID = :T",
              {{"T", kiosk}, {"AT", DayFixture::at(8, 0, 2)}});
    Sql::exec(db, "insert into TB_PAID_NOTICES (BARCODE) values ('2000000000042')"); // the till's notice applied
    first.day.payment(suspended, 1, 6.50);
    EXPECT_EQ(first.audit(), QStringList()) << "the next day end lists it";

    first.day.period(2, DayFixture::at(20, 0), DayFixture::at(20, 0, 2));
    const int today = first.day.order(30, DayFixture::at(9, 0, 2), DayFixture::at(9, 5, 2));
    first.day.line(today, 1001, 1.00);
    first.day.payment(today, 1, 1.00);
    const QString second =
        DayEndFile::exportDay(db, at(20, 0), DayFixture::at(20, 0, 2), DayFixture::at(20, 0, 2), first.folder, 3600)
            .file;
    ASSERT_FALSE(second.isEmpty());
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content.count("<Transaction>"), 2);
    EXPECT_TRUE(content.contains(QString("<TAID>%1</TAID>").arg(suspended).toLatin1()));
    EXPECT_FALSE(content.contains(QString("<TAID>%1</TAID>").arg(kiosk).toLatin1())) << "listed once, by its day";
    EXPECT_TRUE(content.contains(R"(<Status Value="32")"));
    EXPECT_TRUE(content.contains("<TEN>6.50</TEN>"));
    // The period starts with the carried order; the file is dated by its own day's orders.
    EXPECT_TRUE(content.contains("<PeriodStart>" + DayEndFile::timestamp(at(11, 0)).toLatin1() + "</PeriodStart>"));
    EXPECT_TRUE(content.contains("<TransactionDate>2024-05-02</TransactionDate>"));
    EXPECT_EQ(first.audit(), QStringList());

    // Had the second day end left it out, the audit names it.
    QFile::remove(second);
    const QStringList breaches = first.audit();
    EXPECT_TRUE(std::any_of(breaches.begin(), breaches.end(), [&](const QString& b) {
        return b.startsWith(QString("Order %1 of the day closed at").arg(suspended));
    })) << breaches.join(" | ").toStdString();
}
