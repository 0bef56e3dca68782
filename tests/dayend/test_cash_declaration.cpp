// Cash declarations: the total, the stored row, the ticket, and the form as an operator uses it.
#include "DayFixture.h"

#include "../support/ScriptedDialogs.h"
#include "../support/UiScript.h"

#include "common/uUtils.h"
#include "dayend/CashDeclaration.h"
#include "dayend/Periods.h"
#include "dayend/fm_cashBreakdown.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Entry texts with the quantities at the given denominations (cents), the others empty.
QStringList texts(const QMap<int, QString>& quantities)
{
    // The rules take the texts by position, so the list needs one entry for each denomination, in
    // the order of denominations(). For an amount not in the map, value() yields an empty text.
    QStringList list;
    for (const CashDeclaration::Denomination& d : CashDeclaration::denominations())
        list << quantities.value(d.cents);
    return list;
}

} // namespace

TEST(CashDeclarationRules, TotalsColumnsAndNames)
{
    // 3 pieces of 2.00 and 7 of 0.05 make 6.00 + 0.35 = 6.35.
    EXPECT_EQ(fts(CashDeclaration::total(texts({{200, "3"}, {5, "7"}}))), "6.35");
    EXPECT_EQ(fts(CashDeclaration::total(texts({}))), "0.00");
    // The largest and the smallest denomination together: 2 x 500.00 + 0.01. The single cent must
    // not get lost.
    EXPECT_EQ(fts(CashDeclaration::total(texts({{50000, "2"}, {1, "1"}}))), "1000.01");
    EXPECT_EQ(fts(CashDeclaration::total(texts({{100, "x"}}))), "0.00"); // unreadable text counts 0
    EXPECT_EQ(CashDeclaration::quantityColumn(5), "DENQ00005");
    EXPECT_EQ(CashDeclaration::quantityColumn(50000), "DENQ50000");
    EXPECT_EQ(CashDeclaration::denominations().size(), 15);
    EXPECT_EQ(CashDeclaration::heading(cbOpeningFloat), "New Shift - Declare Opening Float");
    EXPECT_EQ(CashDeclaration::heading(cbClosingFloat), "Closing Shift - Declare Closing Float");
    EXPECT_EQ(CashDeclaration::heading(cbSafeDrop), "Enter Safe Drop Denominations");
    EXPECT_EQ(CashDeclaration::heading(cbNone), "Enter the Safe Drop Denominations");
}

TEST(CashDeclarationRules, StoredRowAndItsTicket)
{
    DayFixture day;
    day.period(1, DayFixture::at(8, 0), QDateTime());                 // shift 1, open
    day.period(2, DayFixture::at(8, 0), QDateTime());                 // day 1, open
    const int op = day.operatorKey("Alexandra Montgomery-Smythe", 5); // longer than 20 characters
    const int key = CashDeclaration::save(day.site.db(), cbSafeDrop, op, texts({{200, "3"}, {5, "7"}}));
    SqlCursor row(Sql::exec(day.site.db(), "select * from TB_CASH_BREAKDOWN where CBID = :K", {{"K", key}}));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer("DENQ00200"), 3);
    EXPECT_EQ(row.integer("DENQ00005"), 7);
    EXPECT_EQ(row.integer("DENQ00001"), 0);
    EXPECT_EQ(row.integer("CBTYPE"), cbSafeDrop);
    // The total isn't passed to save(); it has to follow from the stored quantities.
    EXPECT_DOUBLE_EQ(row.number("DENVTOTAL"), 6.35);
    // The time is read back from the row because the test can't know the moment of saving.
    const QDateTime created = row.value("CREATED").toDateTime();

    // The ticket is built from the key alone, so it can be printed again later from the stored
    // row.
    const QStringList ticket = CashDeclaration::ticket(day.site.db(), key);
    QStringList expected = {
        "@SAFE DROP",
        created.toString("dd/MM/yyyy HH:mm:ss"),
        "Operator:Alexandra Montgomery-Smythe",
        "Shift:   " + lpad("1", 20),
        "Day-End: " + lpad("1", 20),
        "",
        "     Denomination     Amount",
        QString(28, '-'),
    };
    // One amount per denomination, in rising order: 7 x 0.05 = 0.35 stands third and 3 x 2.00 =
    // 6.00 eighth.
    const QStringList amounts = {"0.00", "0.00", "0.35", "0.00", "0.00", "0.00", "0.00", "6.00",
                                 "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
    const QStringList denominations = {"0.01", "0.02",  "0.05",  "0.10",  "0.20",   "0.50",   "1.00",  "2.00",
                                       "5.00", "10.00", "20.00", "50.00", "100.00", "200.00", "500.00"};
    // Columns of 13 and 14 characters make lines of 27, and the total line is just as wide: 10 +
    // 17.
    for (int i = 0; i < 15; ++i)
        expected << lpad(denominations[i], 13) + lpad(amounts[i], 14);
    expected << QString(28, '-') << "     Total" + lpad("6.35", 17) << QString(28, '-') << " "
             << " " << QString(40, '-') << "Signature";
    EXPECT_EQ(ticket, expected);
}

TEST(CashDeclarationRules, AnOpeningFloatTicketNamesTheShiftItOpens)
{
    DayFixture day;
    const QSqlDatabase db = day.site.db();
    // The shift stands fourth on the ticket, after heading, time and operator. On a shorter ticket
    // value() gives an empty text, so the comparison fails instead of the program crashing.
    const auto shiftLine = [&](int key) { return CashDeclaration::ticket(db, key).value(3); };
    // The site's first float: printed before its shift exists.
    const int first = CashDeclaration::save(db, cbOpeningFloat, 0, texts({{1000, "5"}}));
    EXPECT_EQ(shiftLine(first), "Shift:   " + lpad("1", 20));
    Periods::openShift(db, 0);
    EXPECT_EQ(shiftLine(first), "Shift:   " + lpad("1", 20)); // printed again, the same
    // After shift 1 ends, the next float opens shift 2, not the shift that just closed.
    Sql::exec(db, "update TB_TRANSACTION_PERIODS set ENDED = 'now' where PTYPE = 1");
    const int second = CashDeclaration::save(db, cbOpeningFloat, 0, texts({{1000, "5"}}));
    // Shift 2 doesn't exist yet at this point, so its number has to be foreseen from the shifts
    // before it.
    EXPECT_EQ(shiftLine(second), "Shift:   " + lpad("2", 20));
    // A safe drop names the shift it was counted in.
    Periods::openShift(db, 0);
    const int drop = CashDeclaration::save(db, cbSafeDrop, 0, texts({{1000, "1"}}));
    EXPECT_EQ(shiftLine(drop), "Shift:   " + lpad("2", 20));
}

TEST(CashDeclarationRules, AQuantityThatIsNoNumberOfPiecesIsRefusedAndNothingStored)
{
    DayFixture day;
    // Saving is stricter than the running total, which counts unreadable text as 0. The last value
    // consists of digits only but is too large for a 32-bit integer.
    for (const char* bad : {"2.5", "-3", "abc", "99999999999"})
        EXPECT_THROW(CashDeclaration::save(day.site.db(), cbSafeDrop, 0, texts({{100, bad}})), std::invalid_argument)
            << bad;
    EXPECT_EQ(Sql::scalar(day.site.db(), "select count(*) from TB_CASH_BREAKDOWN").toInt(), 0);
    // Empty fields are zero pieces.
    CashDeclaration::save(day.site.db(), cbSafeDrop, 0, texts({}));
    // No key is needed to find the row: the refused attempts stored nothing, so this is the only
    // one.
    EXPECT_DOUBLE_EQ(Sql::scalar(day.site.db(), "select DENVTOTAL from TB_CASH_BREAKDOWN").toDouble(), 0);
}

TEST(CashBreakdownForm, DigitsOnlyTheRunningTotalTheQuestionAndTheTicket)
{
    DayFixture day;
    ScriptedDialogs dialogs;
    dialogs.answers = {7, 6}; // "No" first: the form stays; then "Yes"
    UiScript script;
    // The steps are queued here and run in this order once runModal() has opened the form.
    script.with("fmCashBreakdown", [](QWidget* form) {
        EXPECT_EQ(form->findChild<QLabel*>("pnHeader")->text(), "New Shift - Declare Opening Float");
        // The fields are numbered by rising denomination: Edit3 is 0.05, Edit8 is 2.00 and Edit12
        // is 50.00.
        auto* twoEuro = form->findChild<QLineEdit*>("Edit8");
        twoEuro->setFocus();
        for (const char* key : {"3", "a", "-", ".", "\b", ","}) {
            // The event carries just a character and key code 0, so the filter has to judge by the
            // text. Of the six characters only the 3 may have an effect.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
            QApplication::sendEvent(twoEuro, &press);
        }
        EXPECT_EQ(twoEuro->text(), "3");
        // Setting the text bypasses the key filter, yet the total must still follow: 6.00 + 0.35.
        form->findChild<QLineEdit*>("Edit3")->setText("7"); // as pasted
        EXPECT_EQ(form->findChild<QLabel*>("lbTotal")->text(), "Total: 6.35");
    });
    // The keypad types into the field touched last.
    script.with("fmCashBreakdown", [](QWidget* form) { form->findChild<QLineEdit*>("Edit12")->setFocus(); });
    script.clickAll("fmCashBreakdown", {"key1", "key0", "keyClear", "key2"});
    script.with("fmCashBreakdown", [](QWidget* form) {
        // 1 and 0 give 10, the clear key empties the field, and 2 starts afresh.
        EXPECT_EQ(form->findChild<QLineEdit*>("Edit12")->text(), "2");
        // The two pieces of 50.00 add 100.00 to the 6.35 from before.
        EXPECT_EQ(form->findChild<QLabel*>("lbTotal")->text(), "Total: 106.35");
        form->grab().save(artifactFolder() + "cash-breakdown.png");
    });
    script.click("fmCashBreakdown", "cmOk");
    // The first OK was answered with "No", so the form must still be open with its entries, ready
    // for the second OK.
    script.with("fmCashBreakdown", [&](QWidget* form) { EXPECT_TRUE(form->isVisible()); });
    script.click("fmCashBreakdown", "cmOk");
    EXPECT_TRUE(runModal(script, [] { return SaveCashBreakdown(nullptr, cbOpeningFloat, 0); }));
    EXPECT_EQ(dialogs.questions, (QStringList{"Opening Float of 106.35 ok?", "Opening Float of 106.35 ok?"}));
    // The "No" stored nothing; a single row exists although OK was pressed twice.
    EXPECT_EQ(Sql::scalar(day.site.db(), "select count(*) from TB_CASH_BREAKDOWN where CBTYPE = 2").toInt(), 1);
    EXPECT_EQ(QDir(day.site.folder() + "Data/Printouts").entryList({"*_ticket.pdf"}).size(), 1);

    UiScript cancel;
    cancel.click("fmCashBreakdown", "cmRestart");
    // Leaving by cmRestart makes the call return false, and the count below stays at the one row
    // from before.
    EXPECT_FALSE(runModal(cancel, [] { return SaveCashBreakdown(nullptr, cbSafeDrop, 0); }));
    EXPECT_EQ(Sql::scalar(day.site.db(), "select count(*) from TB_CASH_BREAKDOWN").toInt(), 1);
}
