// The tender arithmetic: the keypad, quick cash, the change and its rounding, the payment rows.
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "payment/PaymentStore.h"
#include "payment/TenderRules.h"

#include <gtest/gtest.h>

namespace {
Currency money(double units) { return Currency::fromDouble(units); }
// A null value of string type, not an empty string, marks a row without card details. The store
// test below expects it to end up as a null in the database too.
const QVariant kNoCard(QMetaType(QMetaType::QString));
} // namespace

TEST(TenderRules, KeypadShiftsDigitsInFromTheRight)
{
    struct Case {
        QString buffer;
        int tag;
        QString typed;
    };
    // A low tag is the digit itself, tag 10 adds one zero and tag 11 two. Digits enter at the
    // right of two fixed decimals: "1.25" with tag 11 goes from the digits 125 to 12500, shown as
    // 125.00. A zero key on an empty buffer leaves it empty, so leading zeros cannot use up the
    // digits.
    const Case cases[] = {
        {"", 1, ".01"},       {".01", 2, ".12"},
        {".12", 5, "1.25"},   {"1.25", 11, "125.00"},
        {"", 10, ""},         {"", 11, ""},
        {".05", 10, ".50"},   {"12.34", 10, "123.40"},
        {"9.99", 9, "99.99"}, {"999999.9", 9, "999999.99"},
    };
    // A refusal comes back as an empty optional. Turning it into the word "refused" lets a wrongly
    // refused case fail with a readable message.
    for (const Case& c : cases)
        EXPECT_EQ(TenderRules::keypadPress(c.buffer, c.tag).value_or("refused"), c.typed)
            << c.buffer.toStdString() << " + " << c.tag;
    // More than eight digits cannot be shown or stored: refused, the typed amount stays.
    EXPECT_FALSE(TenderRules::keypadPress("999999.99", 1).has_value());
    // 99999.99 has seven digits and the double zero would make nine, so this key is refused
    // although one more digit would still fit.
    EXPECT_FALSE(TenderRules::keypadPress("99999.99", 11).has_value());
}

TEST(TenderRules, QuickCashPutsTheNoteOrTheExactAmount)
{
    // The tag 20 gives its own value although only 3.00 is owed. The tag 999 gives the total
    // itself, without trailing zeros or a thousands separator: 12.50 becomes 12.5 and 1234.50
    // becomes 1234.5.
    EXPECT_EQ(TenderRules::quickCashText(20, money(3)), "20.00");
    EXPECT_EQ(TenderRules::quickCashText(999, money(12.5)), "12.5");
    EXPECT_EQ(TenderRules::quickCashText(999, money(4.37)), "4.37");
    EXPECT_EQ(TenderRules::quickCashText(999, money(1234.5)), "1234.5");
}

TEST(TenderRules, ChangeIsRoundedToFiveCentsWithHalvesToEven)
{
    struct Case {
        double sum, total, change;
    };
    // The difference is counted in steps of 0.05: 5.00 - 4.37 is 0.63, or 12.6 steps, which rounds
    // to 13 steps and 0.65. Negative differences round the same way, so 4.00 against 4.03 is -0.6
    // steps and gives -0.05. The totals with three decimals need a Currency that keeps more than
    // two.
    const Case cases[] = {
        {5.00, 4.37, 0.65},                       // 0.63
        {10.00, 10.02, 0},                        // 0.02 short: within the rounding
        {10.00, 9.00, 1.00},                      // exact
        {5.00, 4.975, 0},                         // 0.025: half, to the even count (0)
        {5.00, 4.925, 0.10},                      // 0.075: half, to the even count (2 x 0.05)
        {5.00, 4.90, 0.10},  {4.00, 4.10, -0.10}, // a shortfall stays negative
        {4.00, 4.03, -0.05},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TenderRules::changeFor(money(c.sum), money(c.total)), money(c.change))
            << c.sum << " against " << c.total;
}

TEST(TenderRules, PaymentRowsOfTheCommonTenders)
{
    auto cash = [](double v) { return TPaymentRecord{mopCash, money(v), {}, {}, {}, {}}; };
    struct Case {
        const char* name;
        QList<TPaymentRecord> tenders;
        double total;
        QList<PaymentRow> rows;
    };
    // The rows have to add up to the total as tenders minus change minus rounding: 5.00 - 0.65 +
    // 0.02 is 4.37, and 10.00 + 0.02 is 10.02. A change or rounding of 0 gets no row, but a tender
    // of 0 does.
    const QList<Case> cases = {
        {"4.37 paid with 5.00",
         {cash(5.00)},
         4.37,
         {{mopCash, money(5.00), kNoCard},
          {mopChange, money(0.65), kNoCard},
          {mopChangeRounding, money(-0.02), kNoCard}}},
        {"10.02 paid with 10.00",
         {cash(10.00)},
         10.02,
         {{mopCash, money(10.00), kNoCard}, {mopChangeRounding, money(-0.02), kNoCard}}},
        {"two fives against 9.00",
         {cash(5.00), cash(5.00)},
         9.00,
         {{mopCash, money(5.00), kNoCard}, {mopCash, money(5.00), kNoCard}, {mopChange, money(1.00), kNoCard}}},
        {"a total of 0", {cash(0)}, 0, {{mopCash, money(0), kNoCard}}},
    };
    for (const Case& c : cases) {
        // paymentRows takes the change as given, so it has to come from changeFor with the same
        // tenders and total; the rounding is whatever the two leave over.
        const Currency change = TenderRules::changeFor(TenderRules::sumOf(c.tenders), money(c.total));
        EXPECT_EQ(TenderRules::paymentRows(c.tenders, money(c.total), change), c.rows) << c.name;
    }
}

TEST(TenderRules, TheChangeAndItsRoundingCarryTheCardDetailsOfTheLastTender)
{
    // The number is masked before it goes into the tender, so the details text built from the
    // tender holds only its last four digits.
    const TPaymentRecord card{mopVISA,   money(3.00), "A00300", "21234567", TenderRules::maskedPan("4761730000000119"),
                              "SIM00001"};
    const TPaymentRecord cash{mopCash, money(5.00), {}, {}, {}, {}};
    EXPECT_EQ(card.Pan, "**** **** **** 0119");
    const QString cardText = "ACD:A00300\r\nMCD:21234567\r\nPAN:**** **** **** 0119\r\nTID:SIM00001";
    struct Case {
        const char* name;
        QList<TPaymentRecord> tenders;
        QStringList details; // of each row; "" for none
    };
    const Case cases[] = {
        {"card, then cash", {card, cash}, {cardText, "", "", ""}},
        {"cash, then card", {cash, card}, {"", cardText, cardText, cardText}},
    };
    for (const Case& c : cases) {
        // 8.00 is tendered against 7.37 in either order, which gives two tender rows, the change
        // of 0.65 and a rounding of -0.02.
        const QList<PaymentRow> rows = TenderRules::paymentRows(c.tenders, money(7.37), money(0.65));
        // This has to stop the test, because rows 2 and 3 are read by index below.
        ASSERT_EQ(rows.size(), 4) << c.name;
        EXPECT_EQ(rows[2].pmode, mopChange) << c.name;
        EXPECT_EQ(rows[3].pmode, mopChangeRounding) << c.name;
        for (int i = 0; i < rows.size(); ++i) {
            // Null is checked apart from the text because a null and an empty string both read as
            // "".
            EXPECT_EQ(rows[i].cardDetails.isNull(), c.details[i].isEmpty()) << c.name << " row " << i;
            EXPECT_EQ(rows[i].cardDetails.toString(), c.details[i]) << c.name << " row " << i;
        }
    }
}

TEST(PaymentStoreTest, RowsAndTheSettlementAreOneTransaction)
{
    TempSite site;
    site.start();
    const QList<PaymentRow> rows = {{mopCash, money(5.00), kNoCard}, {mopChange, money(0.65), kNoCard}};
    const auto paymentCount = [&](int order) {
        return Sql::scalar(site.db(), "select count(*) from TB_PAYMENTS where TAID = :T", {{"T", order}}).toInt();
    };
    // A settlement that fails takes the rows with it.
    EXPECT_THROW(PaymentStore::record(site.db(), 7, rows,
                                      [](const QSqlDatabase& db) { Sql::exec(db, "update NO_SUCH_TABLE set X = 1"); }),
                 DbError);
    // The failing call used order 7 and the next one uses order 8, so rows left over from the
    // first could not be mistaken for those of the second.
    EXPECT_EQ(paymentCount(7), 0);

    PaymentStore::record(site.db(), 8, rows, [](const QSqlDatabase& db) {
        Sql::exec(db, "insert into TB_TRANSACTIONS (TAID, PRICE, STATUS) values (8, 4.37, 32)");
    });
    EXPECT_EQ(paymentCount(8), 2);
    // 5.00 + 0.65: the change is stored as a positive amount, so only its PMODE tells that the
    // money went out. A plain sum of TENDERED is not what was taken.
    EXPECT_DOUBLE_EQ(Sql::scalar(site.db(), "select sum(TENDERED) from TB_PAYMENTS where TAID = 8").toDouble(), 5.65);
    EXPECT_TRUE(
        Sql::scalar(site.db(), "select CARD_DETAILS from TB_PAYMENTS where TAID = 8 and PMODE = 9000").isNull());
}
