// Shifts and the day end as the staff board will run them: the period state table, and whole
// days from the opening float to the day-end file, its archive copy and the printouts.
#include "DayFixture.h"

#include "../support/ScriptedDialogs.h"
#include "../support/UiScript.h"

#include "common/uUtils.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "dayend/OpenOrders.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"
#include "dayend/ShiftAndDay.h"
#include "dayend/fm_cashBreakdown.h"
#include "ordering/OrderStorage.h"
#include "ordering/SetMenuOrder.h"
#include "payment/PaymentStore.h"
#include "payment/TenderRules.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QString row(const QString& label, const QString& value) { return rpad(label, 28) + lpad(value, 10); }

// Declares a count on the cash form: quantities by entry field ("Edit12" is 50 EUR).
void declare(UiScript& script, const QMap<QString, QString>& quantities)
{
    script.with("fmCashBreakdown", [quantities](QWidget* form) {
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
            form->findChild<QLineEdit*>(it.key())->setText(it.value());
    });
    script.click("fmCashBreakdown", "cmOk");
}

class ShiftAndDayTest : public ::testing::Test {
protected:
    ShiftAndDayTest() { dialogs.answers = QList<int>(20, 6); } // every question answered "Yes"

    Period shift() { return Periods::current(day.site.db(), ptShift); }
    int count(const QString& statement) { return Sql::scalar(day.site.db(), statement).toInt(); }
    QStringList files(const QString& folder, const QString& mask)
    {
        return QDir(day.site.folder() + "Data/" + folder).entryList({mask}, QDir::Files);
    }
    // A counter order of the product, paid with the tenders and marked paid.
    int paidOrder(int sid, const QList<TPaymentRecord>& tenders)
    {
        const QSqlDatabase db = day.site.db();
        const int order = SetMenuOrder::createOrder(db, op, -1, soTakeaway);
        SetMenuOrder::addUpdateProduct(db, order, day.site.productKey(sid), psRegularProduct, 0, -1);
        const Currency total = SetMenuOrder::load(db, order).total;
        const Currency change = TenderRules::changeFor(TenderRules::sumOf(tenders), total);
        PaymentStore::record(db, order, TenderRules::paymentRows(tenders, total, change),
                             [order](const QSqlDatabase& db) { SetMenuOrder::setStatus(db, order, taPaidLocally); });
        return order;
    }

    DayFixture day;
    ScriptedDialogs dialogs;
    int op = 0;
};

} // namespace

TEST_F(ShiftAndDayTest, ShiftStateTable)
{
    // No shift yet: closing has nothing to do and asks for nothing.
    EXPECT_TRUE(CloseShift(op, true));
    // Opening asks for the float; a cancelled float opens nothing.
    {
        UiScript script;
        script.click("fmCashBreakdown", "cmRestart");
        EXPECT_FALSE(runModal(script, [&] { return OpenShift(op); }));
        EXPECT_EQ(shift().key, 0);
    }
    {
        UiScript script;
        declare(script, {{"Edit12", "3"}});
        EXPECT_TRUE(runModal(script, [&] { return OpenShift(op); }));
        EXPECT_TRUE(shift().isOpen());
    }
    EXPECT_TRUE(OpenShift(op)); // already open: no second float
    EXPECT_EQ(count("select count(*) from TB_CASH_BREAKDOWN where CBTYPE = 2"), 1);
    {
        UiScript script;
        script.click("fmCashBreakdown", "cmRestart"); // closing float cancelled: the shift stays open
        EXPECT_FALSE(runModal(script, [&] { return CloseShift(op, true); }));
        EXPECT_TRUE(shift().isOpen());
    }
    {
        UiScript script;
        declare(script, {{"Edit12", "3"}});
        EXPECT_TRUE(runModal(script, [&] { return CloseShift(op, true); }));
        EXPECT_FALSE(shift().isOpen());
    }
    // The shift's reports: its own opening float lies inside its window.
    const QString report = PeriodReports::CreateReconciliationReport(day.site.db(), shift().key, QDateTime());
    EXPECT_TRUE(report.contains(row("+ Opening Float", "150.00"))) << report.toStdString();
    EXPECT_TRUE(report.contains(row("DISCREPANCY (OVER)", "0.00"))) << report.toStdString();
    // Floats and the shift reports were printed (no printer: saved as PDFs).
    EXPECT_EQ(files("Printouts", "*_ticket.pdf").size(), 3);
    // A period started before 2000 is never open.
    day.period(ptShift, QDateTime(QDate(1999, 12, 31), QTime(23, 0)), QDateTime());
    Sql::exec(day.site.db(),
              "update TB_TRANSACTION_PERIODS set STARTED = '1999-12-31 23:00' where STARTED > '2100-01-01'");
    EXPECT_TRUE(CloseShift(op, false));
}

TEST_F(ShiftAndDayTest, ANormalDayFromTheFloatToTheDayEndFile)
{
    const QSqlDatabase db = day.site.db();
    {
        UiScript script;
        declare(script, {{"Edit12", "3"}}); // 150.00
        EXPECT_TRUE(runModal(script, [&] { return OpenShift(op); }));
    }
    const int cash = paidOrder(1001, {{mopCash, Currency::fromDouble(5.00), {}, {}, {}, {}}}); // BLT 4.50
    paidOrder(2201, {{mopVISA, Currency::fromDouble(4.50), "A1", "M1", "**** **** **** 4242", "T1"}});
    const int kiosk = OrderStorage::createOrder(db);
    OrderStorage::addProductLine(db, kiosk, day.site.productKey(1601));
    SetMenuOrder::setStatus(db, kiosk, taCreated);
    const int abandoned = OrderStorage::createOrder(db);
    const int voided = OrderStorage::addProductLine(db, abandoned, day.site.productKey(1001));
    SetMenuOrder::voidLines(db, {voided}, op);
    // Left alone for two hours (the day began three hours ago): abandoned. An order another till
    // is taking right now is not.
    Sql::exec(db, "update TB_TRANSACTION_PERIODS set STARTED = dateadd(-3 hour to STARTED) where PTYPE = 2");
    Sql::exec(db, "update TB_TRANSACTIONS set STARTED = dateadd(-2 hour to current_timestamp) where TAID = :T",
              {{"T", abandoned}});
    const int beingTaken = OrderStorage::createOrder(db);
    OrderStorage::addProductLine(db, beingTaken, day.site.productKey(1001));
    {
        UiScript script;
        declare(script, {{"Edit10", "1"}}); // a safe drop of 10.00
        EXPECT_TRUE(runModal(script, [] { return SaveCashBreakdown(nullptr, cbSafeDrop, 0); }));
    }
    // Day end: closing float 144.50 = 150 + 4.50 in cash - 10 dropped.
    {
        UiScript script;
        declare(script, {{"Edit12", "2"}, {"Edit11", "2"}, {"Edit8", "2"}, {"Edit6", "1"}});
        script.with("fmDialog", [](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lbMain")->text(), "Day End finished successfully");
        });
        script.click("fmDialog", "cmOk");
        EXPECT_TRUE(runModal(script, [&] { return CloseDay(op); }));
        EXPECT_TRUE(script.finished());
    }
    const Period closedDay = Periods::current(db, ptDay);
    EXPECT_TRUE(closedDay.isClosed());
    const QString report = PeriodReports::CreateReconciliationReport(db, closedDay.key, QDateTime());
    for (const QString& expected :
         {row("Sales", "9.00"), row("+ Opening Float", "150.00"), row("- Cards", "4.50"), row("- Safe Drops", "10.00"),
          row("EXPECTED IN DRAWER", "144.50"), row("TOTAL DECLARED", "144.50"), row("DISCREPANCY (OVER)", "0.00")})
        EXPECT_TRUE(report.contains(expected)) << expected.toStdString() << "\n" << report.toStdString();
    EXPECT_TRUE(PeriodReports::CreateLineVoidReport(db, closedDay.key).contains("BLT"));

    // The file for head office, its archive copy, the sweep and the printouts.
    const QStringList exported = files("DAYEND", "*.xml");
    ASSERT_EQ(exported.size(), 1);
    const QDate today = closedDay.started.date();
    const QString archiveFolder = "DAYEND/" + today.toString("yyyy") + "/" + today.toString("MM") + "-" +
                                  QLocale().monthName(today.month(), QLocale::ShortFormat);
    EXPECT_EQ(files(archiveFolder, "*.xml"), exported);
    QFile file(day.site.folder() + "Data/DAYEND/" + exported.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("<TACount>5</TACount>")) << content.toStdString();
    EXPECT_TRUE(content.contains(QString("<TAID>%1</TAID>").arg(cash).toLatin1()));
    EXPECT_EQ(count(QString("select STATUS from TB_TRANSACTIONS where TAID = %1").arg(abandoned)), taCancelled);
    EXPECT_EQ(count(QString("select STATUS from TB_TRANSACTIONS where TAID = %1").arg(beingTaken)), taNone);
    EXPECT_EQ(count(QString("select STATUS from TB_TRANSACTIONS where TAID = %1").arg(kiosk)), taCreated);
    EXPECT_EQ(files("Printouts", "*_day-end.pdf").size(), 1);
    // Tickets: opening float, safe drop, closing float, the day's reports.
    EXPECT_EQ(files("Printouts", "*_ticket.pdf").size(), 4);

    // Run again (as after an interruption): no float to declare, the file written over under
    // the same name, and false because the day was already closed.
    UiScript again;
    again.click("fmDialog", "cmOk");
    EXPECT_FALSE(runModal(again, [&] { return CloseDay(op); }));
    EXPECT_EQ(files("DAYEND", "*.xml"), exported);
    EXPECT_EQ(files(archiveFolder, "*.xml"), exported);
}

TEST_F(ShiftAndDayTest, ADayEndWithNoDayAtAllSaysNoTransactionsWereRecorded)
{
    ASSERT_LE(Periods::current(day.site.db(), ptDay).key, 0); // a site that never traded
    QString said;
    UiScript script;
    script.with("fmDialog", [&](QWidget* d) { said = d->findChild<QLabel*>("lbMain")->text(); });
    script.click("fmDialog", "cmOk");
    EXPECT_FALSE(runModal(script, [&] { return CloseDay(op); }));
    EXPECT_EQ(said, "No transactions recorded. Cannot complete Day End procedure");
    EXPECT_TRUE(files("DAYEND", "*.xml").isEmpty());
}

TEST_F(ShiftAndDayTest, ADayWithoutOrdersWritesNoFile)
{
    UiScript script;
    declare(script, {{"Edit12", "1"}});
    declare(script, {{"Edit12", "1"}});
    script.with("fmDialog", [](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("lbMain")->text(),
                  "No transactions recorded. Cannot complete Day End procedure");
    });
    script.click("fmDialog", "cmOk");
    EXPECT_TRUE(runModal(script, [&] {
        OpenShift(op);
        return CloseDay(op);
    }));
    EXPECT_TRUE(files("DAYEND", "*.xml").isEmpty());
}

TEST_F(ShiftAndDayTest, ADayEndThatCannotWriteItsFileChangesNothingAndLeavesNoFile)
{
    const int abandoned = OrderStorage::createOrder(day.site.db());
    QDir().mkpath(day.site.folder() + "Data");
    QFile blocker(day.site.folder() + "Data/DAYEND"); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UiScript script;
    script.with("fmDialog", [](QWidget* d) {
        const QString text = d->findChild<QLabel*>("lbMain")->text();
        EXPECT_TRUE(text.startsWith("Day End failed with message\n\n")) << text.toStdString();
    });
    script.click("fmDialog", "cmOk");
    const Period before = Periods::current(day.site.db(), ptDay);
    EXPECT_FALSE(runModal(script, [&] { return CloseDay(op); }));
    // Nothing of the failed day end stays: the day is still open and nothing was swept.
    EXPECT_TRUE(Periods::current(day.site.db(), ptDay).isOpen());
    EXPECT_EQ(count(QString("select STATUS from TB_TRANSACTIONS where TAID = %1").arg(abandoned)), 0);
    EXPECT_TRUE(QFileInfo(day.site.folder() + "Data/DAYEND").isFile());
    EXPECT_TRUE(files("Printouts", "*_day-end.pdf").isEmpty());

    // Once the folder can be written, the next day end closes this day, not the one after.
    QFile::remove(day.site.folder() + "Data/DAYEND");
    UiScript again;
    again.click("fmDialog", "cmOk");
    EXPECT_TRUE(runModal(again, [&] { return CloseDay(op); }));
    const Period closed = Periods::byKey(day.site.db(), before.key);
    EXPECT_TRUE(closed.isClosed());
    EXPECT_EQ(files("DAYEND", "*.xml").size(), 1);
}

TEST(OpenOrdersBeforeClosing, CountsWhatIsNeitherPaidNorCancelledWithItsValue)
{
    DayFixture day;
    EXPECT_EQ(OpenOrders::load(day.site.db()).notice(), "");
    const QDateTime when = DayFixture::at(9, 0);
    // Each status with a line of 1.10: only the open ones count.
    for (const int status : {0, 5, 10, 15, 20, 30, 31, 32, 99})
        day.line(day.order(status, when, when), 1001, 1.10);
    const int big = day.order(15, when, when);
    day.line(big, 1001, 1234.00);
    const OpenOrders open = OpenOrders::load(day.site.db());
    EXPECT_EQ(open.count, 6);
    EXPECT_EQ(open.notice(), "6 orders are not paid (1,239.50).");
    EXPECT_EQ(open.beforeQuestion("Close?"), "6 orders are not paid (1,239.50).\r\nClose?");
    EXPECT_EQ((OpenOrders{1, Currency::fromDouble(2.5)}).notice(), "1 order is not paid (2.50).");
    EXPECT_EQ(OpenOrders{}.beforeQuestion("Close?"), "Close?");
}
