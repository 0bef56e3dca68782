// The paid receipt and the preparation ticket, line by line.
#include "../support/BurgerMeal.h"
#include "../support/DemoSite.h"

#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "printing/ReceiptText.h"
#include "printing/fm_printReceipt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds orders in a demo site's database and compares the text that ReceiptText makes of them
// with the expected lines, down to column positions. The fixture supplies one order with a named
// operator, and each test adds its product lines, payments or notes before asking for the text.
// Preparation tickets depend on state: lines marked as printed drop out of the next ticket, so the
// order of adding, printing and marking matters. The last test goes through printReceipt instead,
// and judges it by the marks in the database and the PDF files saved.
class ReceiptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sql::exec(site.db(),
                  "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (3, 'Sam', 'x', 2, 'Y')");
        op = Sql::scalar(site.db(), "select OPID from TB_OPERATORS where OPNAME = 'Sam'").toInt();
        taid = OrderStorage::createOrder(site.db());
        Sql::exec(site.db(), "update TB_TRANSACTIONS set OPID = :O where TAID = :T", {{"O", op}, {"T", taid}});
    }
    // Adds a product to the fixture's order and returns the new line's TALID. In these tests
    // option 4 sells the product as or in a meal and option 3 as large; linkedTo is the TALID of
    // the line a component belongs to, 0 for a line standing alone.
    int line(int sid, int option = 0, int linkedTo = 0)
    {
        return OrderStorage::addProductLine(site.db(), taid, site.productKey(sid), option, linkedTo);
    }
    DemoSite site;
    int op = 0, taid = 0;
};
} // namespace

TEST_F(ReceiptTest, PaidReceiptLineByLine)
{
    const int blt = line(1001, 4); // BLT Meal 6.95
    line(1701, 4, blt);            // crisps in the meal 0.70
    const int latte = line(1603);  // Latte 2.80 (5% VAT)
    Sql::exec(site.db(), "update TB_TRANSACTION_LINES set QTY = 2 where TALID = :L", {{"L", latte}});
    OrderStorage::addLocationLine(site.db(), taid, 1);
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10, COMMITTED = '2026-12-14 12:30:05' where TAID = :T",
              {{"T", taid}});
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, 20)", {{"T", taid}});
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 9000, 7.15)", {{"T", taid}});
    // Each detail is a three-letter tag, a colon and a value, separated by CR LF. The sample
    // covers two edge cases: "ACD:12345:x" prints just 12345, without what follows the second
    // colon, and the unknown tag XYZ prints nothing.
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS) values (:T, 20, 0, :C)",
              {{"T", taid}, {"C", QString("ACD:12345:x\r\nMCD:9988\r\nPAN:************1234\r\nTID:T-01\r\nXYZ:skip")}});

    const int day =
        Sql::scalar(site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toInt();
    const QStringList lines = ReceiptText::paidReceipt(site.db(), taid, {"<h3>Orvanta Deli", "<h3>1 High Street"});
    // The total is 6.95 + 0.70 + 2 x 2.80 = 13.25. Prices include VAT, so the tax is taken out of
    // the amount: 7.65 x 20 / 120 = 1.275, printed as 1.28, and 5.60 x 5 / 105 = 0.267, printed as
    // 0.27. The location line shows up as "Sit In" in the total and not as an item.
    const QStringList expected = {
        "<h3>Orvanta Deli",
        "<h3>1 High Street",
        " ",
        " ",
        QString("<h2>Order #%1").arg(day),
        " ",
        "  1 BLT Meal                      6.95",
        "      Sea Salt Crisps             0.70",
        "  2 Latte                         5.60",
        "----------------------------------------",
        "Sit In Total (incl VAT)        € 13.25",
        " ",
        "Tendered: Cash                   20.00",
        "Change                            7.15",
        "Tendered: Chip Card               0.00",
        " ",
        "         VAT%    AMOUNT       VAT",
        "        20.00      7.65      1.28",
        "         5.00      5.60      0.27",
        " ",
        QString("14/12/2026 12:30:05     %1").arg(taid),
        "Operator: Sam",
        " ",
        " ",
        "<h1>Card Receipt",
        "Auth Code: 12345",
        "Merchant: 9988",
        "PAN: ************1234",
        "Terminal: T-01",
        " ",
    };
    EXPECT_EQ(lines, expected);
    // The file is only a copy for people to look at, so failing to open it does not fail the test.
    QFile out(artifactFolder() + "paid-receipt.txt");
    if (out.open(QIODevice::WriteOnly))
        out.write(lines.join('\n').toUtf8());
}

TEST_F(ReceiptTest, TheCardBlockIsThatOfTheCardRowWhateverRowsFollowIt)
{
    line(1603);
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 32, COMMITTED = '2026-12-14 12:30:05' where TAID = :T",
              {{"T", taid}});
    const QString card = "ACD:A0042\r\nMCD:21234567\r\nPAN:**** **** **** 4242\r\nTID:SIM00001";
    // A card sale with 10.00 cash-back, then its change row; rows written before the change
    // carried the card had none on the change row.
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS) values (:T, 4, 12.80, :C)",
              {{"T", taid}, {"C", card}});
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 9000, 10)", {{"T", taid}});
    Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 85, 0.01)", {{"T", taid}});
    const QStringList lines = ReceiptText::paidReceipt(site.db(), taid, {});
    // The change and its rounding read as what they are, under what the card tendered.
    const qsizetype tendered = lines.indexOf("Tendered: Visa                   12.80");
    // indexOf gives -1 when the line is missing, and mid(0, 2) would then compare the top of the
    // receipt. Stopping here shows the whole receipt instead.
    ASSERT_GE(tendered, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(tendered + 1, 2),
              (QStringList{"Change                           10.00", "Change rounding                   0.01"}));
    const qsizetype block = lines.indexOf("<h1>Card Receipt");
    ASSERT_GE(block, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(block + 1, 4), (QStringList{"Auth Code: A0042", "Merchant: 21234567",
                                                    "PAN: **** **** **** 4242", "Terminal: SIM00001"}));
}

TEST_F(ReceiptTest, PreparationTicketPrintsNewLinesOnceAndSumsEqualOnes)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0, 0));
    line(1001);
    line(1001);
    const int notes = line(1005);
    OrderStorage::setLineNotes(site.db(), notes, "No mustard\r\nToasted");
    OrderStorage::addLocationLine(site.db(), taid, 2);
    const int day =
        Sql::scalar(site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toInt();

    const QStringList first = ReceiptText::preparationTicket(site.db(), taid, now);
    ASSERT_GE(first.size(), 8);
    EXPECT_EQ(first[3], QString("<h2>Order #%1").arg(day));
    // The two separate BLT lines, equal in product and options, come out as one row of 2. The note
    // is split at its line break, and each part is indented under its own product.
    EXPECT_EQ(first.mid(5, 4),
              (QStringList{rpad("  2 BLT", 28), rpad("  1 Ham & Cheddar", 28), "      No mustard", "      Toasted"}));
    EXPECT_EQ(first.last(), " ");
    // Marking is a step of its own after the text is made. Without it the next call would still
    // find these lines new.
    ReceiptText::markLinesPrinted(site.db(), taid);

    EXPECT_TRUE(ReceiptText::preparationTicket(site.db(), taid, now).isEmpty()); // nothing new

    line(1603, 3); // a large latte added later
    // Because the order already has printed lines, the heading changes from Order to Supplement.
    // The rule follows straight after the latte, which shows that the earlier products are not
    // repeated.
    const QStringList supplement = ReceiptText::preparationTicket(site.db(), taid, now);
    EXPECT_EQ(supplement[3], QString("<h2>Supplement #%1").arg(day));
    EXPECT_EQ(supplement[5], rpad("  1 Lg Latte", 28));
    EXPECT_EQ(supplement[6], QString(40, '-'));
}

TEST_F(ReceiptTest, TheKitchenTicketShowsEachMealWithItsChangesComponentsAndNoteUnderItsLine)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0, 0));
    addBurgerMeal(site, taid);
    line(1603, 3);                                                        // a large latte between the meals
    addBurgerMeal(site, taid);                                            // made like the first: summed
    OrderStorage::setLineNotes(site.db(), addBurgerMeal(site, taid), ""); // without the note: apart
    const QStringList ticket = ReceiptText::preparationTicket(site.db(), taid, now);
    ASSERT_GE(ticket.size(), 20);
    // The line's note stands under it, before its side and drink.
    const QStringList changes = {"      + Mature Cheddar", "      - Lettuce"};
    const QStringList components = {"      Sea Salt Crisps", "      Cola 330ml"};
    // The first two meals are summed at the place of the first, although the latte was added
    // between them. The third differs only in its note, and that is enough to keep it as a row of
    // its own.
    const QStringList expected = QStringList{rpad("  2 Classic Burger Meal", 28)} + changes +
                                 QStringList{"      No sauce"} + components +
                                 QStringList{rpad("  1 Lg Latte", 28), rpad("  1 Classic Burger Meal", 28)} + changes +
                                 components + QStringList{QString(40, '-')};
    EXPECT_EQ(ticket.mid(5, expected.size()), expected);

    // A component added to a meal already printed stands on its own on the supplement.
    ReceiptText::markLinesPrinted(site.db(), taid);
    // The order holds three burger lines; the lowest TALID picks the first, which is already
    // printed.
    const int burger =
        Sql::scalar(site.db(), "select min(TALID) from TB_TRANSACTION_LINES where TAID = :T and PID = :P",
                    {{"T", taid}, {"P", site.productKey(2201)}})
            .toInt();
    line(1707, 4, burger);
    // With its meal not on this ticket, the linked fries get a quantity and the normal margin
    // instead of the indent of a component.
    EXPECT_EQ(ReceiptText::preparationTicket(site.db(), taid, now).mid(5, 2),
              (QStringList{rpad("  1 Skinny Fries", 28), QString(40, '-')}));
}

TEST_F(ReceiptTest, TheReceiptShowsWhatWasAddedOrLeftOutWithTheExtrasPrices)
{
    addBurgerMeal(site, taid);
    const QStringList lines = ReceiptText::paidReceipt(site.db(), taid, {});
    // Adding 2 steps over the heading and the blank line below it, to the first product.
    const qsizetype first = lines.indexOf(QRegularExpression("<h2>Order #.*")) + 2;
    // An added ingredient shows its extra price and one left out shows none. The kitchen's note
    // "No sauce", which comes with the same meal on the preparation ticket, does not appear here.
    EXPECT_EQ(lines.mid(first, 6), (QStringList{
                                       "  1 Classic Burger Meal           6.60",
                                       "      + Mature Cheddar +0.60",
                                       "      - Lettuce",
                                       "      Sea Salt Crisps             0.70",
                                       "      Cola 330ml                  0.90",
                                       QString(40, '-'),
                                   }));
}

TEST(ReceiptHeader, SiteDetailsKeyNamesInFileOrder)
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/Orvanta.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header text is in the key names and the values stay empty. The keys are not in
    // alphabetical order, so a reader that sorted them would put "1 High Street" first and fail.
    f.write("[SiteDetails]\nOrvanta Deli=\n1 High Street=\nTel 0123=\n");
    // Closing flushes the buffered text to disk before IniFile reads it by name.
    f.close();
    EXPECT_EQ(ReceiptText::siteDetailsHeader(IniFile(f.fileName())),
              (QStringList{"<h3>Orvanta Deli", "<h3>1 High Street", "<h3>Tel 0123"}));
}

TEST_F(ReceiptTest, PrintingThePreparationTicketMarksTheLinesAndSavesThePrintout)
{
    line(1001);
    printReceipt(taid, ptPrepPrinter);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and LINE_PRINTED = 1",
                          {{"T", taid}})
                  .toInt(),
              1);
    const QStringList saved = QDir(site.folder() + "Data/Printouts").entryList({"*_ticket.pdf"});
    EXPECT_EQ(saved.size(), 1);
    // The first call marked the only line as printed, so the preparation text is now empty and no
    // second file may appear.
    printReceipt(taid, ptPrepPrinter); // nothing new: nothing printed
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_ticket.pdf"}).size(), 1);
    // The receipt ignores the printed marks and is saved although nothing is new. Its file name
    // also ends in _ticket.pdf, hence the count of 2.
    printReceipt(taid, ptReceipt);
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_ticket.pdf"}).size(), 2);
}
