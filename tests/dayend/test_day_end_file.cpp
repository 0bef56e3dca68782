// The day-end file for head office, byte for byte, its trading date and value formats, and the
// printout read back from it.
#include "../support/LocaleOfTheTill.h"
#include "../support/PrintoutImages.h"

#include "DayFixture.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "dayend/DayEndFile.h"
#include "dayend/DayEndSummary.h"
#include "dayend/fm_printDayEnd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The day counts within May 2024, so `at(20, 0, 2)` is the evening of 2 May; calls without it stay
// on the first.
QDateTime at(int hour, int minute, int day = 1) { return DayFixture::at(hour, minute, day); }

// The file of the day from `dayStart` to `dayEnd`, stamped at its end, as a day end lists it.
QString writeDay(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd, const QString& folder)
{
    // Each test here that calls `scan` and `write` itself lists the day's orders first and passes
    // the header from `scan` on to `write`. Unlike `exportDay`, this path leaves a never confirmed
    // order at status 0, which is why the printout test still finds an "Unfinished" group.
    DayEndFile::listOrders(db, dayEnd);
    return DayEndFile::write(db, dayEnd, DayEndFile::scan(db, dayStart, dayEnd), dayEnd, folder);
}
} // namespace

TEST(DayEndFileFormat, TradingDateFileNameAndValues)
{
    struct Case {
        QDate first, last, trading;
    };
    // One rule covers the four cases: orders that start and end on the same date give that date,
    // otherwise it is the day before the last. For 28 April to 3 May that is 2 May, and for 1 to 2
    // May it falls on the first day.
    const Case cases[] = {
        {QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 1)},
        {QDate(2024, 5, 1), QDate(2024, 5, 2), QDate(2024, 5, 1)}, // 23:00 to 01:00: the first day
        {QDate(2024, 5, 1), QDate(2024, 5, 3), QDate(2024, 5, 2)}, // several days: the day before the last
        {QDate(2024, 4, 28), QDate(2024, 5, 3), QDate(2024, 5, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayEndFile::tradingDate(c.first, c.last), c.trading) << c.first.toString().toStdString();
    // The name joins the trading date and the moment of writing, down to the second, so the two
    // halves may show different dates, as here.
    EXPECT_EQ(DayEndFile::fileName(QDate(2024, 5, 1), QDateTime(QDate(2024, 5, 2), QTime(7, 15, 30))),
              "240501_240502071530.xml");
    // The whole part counts days, with 1 May 2024 as 45413. The fraction is the time of day
    // rounded to four places, followed by a 1 and ten zeros: 14:30 is 0.60416..., rounds to 0.6042
    // and is written 604210000000000. The same pattern runs through the expected file below, where
    // 08:00 gives 33331 and 18:00 gives 75001.
    EXPECT_EQ(DayEndFile::timestamp(at(14, 30)), "45413.604210000000000");
    EXPECT_EQ(DayEndFile::shortestNumber(2.5), "2.5");
    EXPECT_EQ(DayEndFile::shortestNumber(3), "3");
    EXPECT_EQ(DayEndFile::shortestNumber(1234.5), "1234.5");
    // As doubles the sum is 0.30000000000000004, so the shortest form has to round away the noise
    // of binary arithmetic and not print every digit that tells the value apart.
    EXPECT_EQ(DayEndFile::shortestNumber(0.1 + 0.2), "0.3");
    {
        // Numbers carry the till's regional separators; the shortest form is never grouped.
        const LocaleOfTheTill germanTill("de_DE");
        EXPECT_EQ(DayEndFile::timestamp(at(14, 30)), "45413,604210000000000");
        EXPECT_EQ(DayEndFile::shortestNumber(2.5), "2,5");
        EXPECT_EQ(DayEndFile::shortestNumber(1234.5), "1234,5");
    }
    // Statuses 31 and 32 have no description of their own, although the fixture uses 32 for an
    // order paid by card. Code that groups or counts by description therefore keeps such orders
    // apart from the "Paid" ones.
    for (const auto& [status, description] : std::initializer_list<std::pair<int, const char*>>{{0, "Unfinished"},
                                                                                                {10, "Unfinished"},
                                                                                                {15, "Unfinished"},
                                                                                                {20, "Unpaid"},
                                                                                                {30, "Paid"},
                                                                                                {31, "Unknown"},
                                                                                                {32, "Unknown"},
                                                                                                {98, "Unknown"},
                                                                                                {99, "Cancelled"}})
        EXPECT_EQ(DayEndFile::statusDescription(status), description) << status;
}

namespace {

// A day of four orders: a paid meal with two components taken out by "Jo & Sam", an order of
// "Fish & Chips" paid here by card (status 32), a cancelled committed order (one of its lines of
// a product deleted since), and an order never confirmed.
struct FixtureDay {
    FixtureDay()
    {
        // The ampersand makes the file escape a product name. The product's own price of 8.50
        // differs from the 1234.50 it is sold at below, so the test can tell ORG, which carries
        // the product's price, from PRC.
        Sql::exec(day.site.db(), "insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, IS_ACTIVE) "
                                 "values (9999, 59999, 90, 1, 'Fish & Chips', 8.50, 1, 'Y')");
        jo = day.operatorKey("Jo & Sam", 7);
        // An operator with number 0 is written as an empty Operator element, the same as an order
        // with no operator, and the name "Till" does not appear.
        const int untagged = day.operatorKey("Till", 0);
        // The insert that follows adds a line of status 5 for product 2. It does not come out as a
        // Line block: it shows up as the order's ServiceMethod of 2, while the orders without such
        // a line get 0.
        meal = day.order(30, at(8, 0), at(8, 5), jo);
        Sql::exec(day.site.db(),
                  "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS, QTY) values (:T, 2, 0, 5, 1)",
                  {{"T", meal}});
        // The returned key is the parent of the next two lines. The file numbers components with
        // their parent, so burger, fries and lemonade all carry ID 1 and the coffee gets ID 2.
        const int burger = day.line(meal, 2201, 6.00, 4);
        day.line(meal, 1707, 0.50, 4, burger);
        day.line(meal, 1510, 0.80, 4, burger);
        day.line(meal, 1601, 2.40); // a coffee on its own: the order's second line
        day.payment(meal, 1, 10.00);
        day.payment(meal, 9000, 2.70);
        catering = day.order(32, at(9, 0), at(9, 10), untagged);
        const int fish = day.line(catering, 9999, 1234.50);
        Sql::exec(day.site.db(), "update TB_TRANSACTION_LINES set PRODUCT_OPTION = null where TALID = :L",
                  {{"L", fish}}); // an option never set is written empty
        // The amount is above a thousand to show that TEN is grouped ("1,234.50") while Value
        // ("1234.50") and PRC ("1234.5") are not. The details hold line breaks, which must come
        // through the CDATA block unchanged.
        day.payment(catering, 4, 1234.50, "ACD:A1\r\nMCD:M1\r\nPAN:**** **** **** 4242\r\nTID:T1");
        // A cancelled order still counts towards the header's TATotal with its 3.00. The extra
        // line below, of a product that does not exist, has price 0, so leaving it out does not
        // upset the order's value.
        cancelled = day.order(99, at(12, 0), at(12, 30), jo);
        day.line(cancelled, 1001, 3.00, 2);
        // A line whose product has since been deleted is left out of the file.
        Sql::exec(day.site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, 987654, 0, 1)",
                  {{"T", cancelled}});
        // With a null commit time, no operator, no lines and no payments, this order covers the
        // empty forms: `<Committed/>`, `<Operator/>` and a Value of 0.00. Its start at 18:00 is
        // also the latest of the day and so sets PeriodEnd.
        unfinished = day.order(0, at(18, 0), QDateTime());
    }
    QString barcode(int order) const
    {
        // The barcode is taken from the order's row, so the expected text follows whatever the
        // fixture stored there.
        return Sql::scalar(day.site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", order}})
            .toString();
    }
    DayFixture day;
    // These are database keys. `jo` is the key that `operatorKey` returned, whereas the file shows
    // the operator's number, 7, as OPID.
    int jo = 0, meal = 0, catering = 0, cancelled = 0, unfinished = 0;
};

// Builds the expected text of one sold line of quantity 1. Texts go in as given, so a caller
// passes them already escaped ("Fish &amp; Chips") and passes numbers in their shortest form ("6",
// not "6.00").
QStringList lineBlock(int id, int sku, int sid, const QString& dsc, int did, const QString& dpt, const QString& pdo,
                      const QString& prc, const QString& ttl, const QString& net, const QString& vat,
                      const QString& org, int vatKey = 1)
{
    // The order of the elements is part of the format, including VAT standing both before and
    // after ORG with the same amount. The byte comparison fails if either one is dropped or moved.
    return {"      <Line>",
            QString("        <ID>%1</ID>").arg(id),
            QString("        <SKU>%1</SKU>").arg(sku),
            QString("        <SID>%1</SID>").arg(sid),
            "        <DSC>" + dsc + "</DSC>",
            QString("        <DID>%1</DID>").arg(did),
            "        <DPT>" + dpt + "</DPT>",
            "        <PDO>" + pdo + "</PDO>",
            "        <PRC>" + prc + "</PRC>",
            "        <QTY>1</QTY>",
            "        <TTL>" + ttl + "</TTL>",
            "        <NET>" + net + "</NET>",
            "        <VAT>" + vat + "</VAT>",
            "        <ORG>" + org + "</ORG>",
            "        <VAT>" + vat + "</VAT>",
            QString("        <VID>%1</VID>").arg(vatKey),
            "      </Line>"};
}

} // namespace

TEST(DayEndFileFormat, TheFileOfAFixtureDayByteForByte)
{
    FixtureDay f;
    const QDateTime dayStart = at(7, 0);
    const QDateTime runStamp = at(20, 0);
    DayEndFile::listOrders(f.day.site.db(), runStamp);
    const DayEndFile::Header header = DayEndFile::scan(f.day.site.db(), dayStart, runStamp);
    EXPECT_EQ(header.count, 4);
    QTemporaryDir folder;
    // The folder does not exist yet and is given without a closing slash, so `write` has to create
    // it and add the separator itself.
    const QString path = DayEndFile::write(f.day.site.db(), runStamp, header, runStamp, folder.path() + "/DAYEND");
    EXPECT_EQ(path, folder.path() + "/DAYEND/240501_240501200000.xml");
    // Comparing the whole listing, and not just looking for the file, also proves that nothing
    // else, such as a partly written copy, is left beside it.
    EXPECT_EQ(QDir(folder.path() + "/DAYEND").entryList(QDir::Files), QStringList{"240501_240501200000.xml"});

    // The period runs from the first order's start to the last one's, 08:00 to 18:00, and not over
    // the 07:00 to 20:00 passed in; Created is the run stamp. TATotal adds every order whatever
    // its status: 9.70 + 1234.50 + 3.00 + 0.00 = 1247.20. The four counts by status add up to 3,
    // not 4, because the card order of status 32 falls in none of them.
    QStringList expected = {
        R"(<?xml version="1.0" encoding="ISO-8859-1"?>)",
        "<OrvantaDayEnd>",
        "  <DayEndHeader>",
        "    <TransactionDate>2024-05-01</TransactionDate>",
        "    <PeriodStart>45413.333310000000000</PeriodStart>",
        "    <PeriodEnd>45413.750010000000000</PeriodEnd>",
        "    <Created>45413.833310000000000</Created>",
        "    <TATotal>1247.20</TATotal>",
        "    <TACount>4</TACount>",
        "    <TAUnfinished>1</TAUnfinished>",
        "    <TACancelled>1</TACancelled>",
        "    <TAUnpaid>0</TAUnpaid>",
        "    <TAPaid>1</TAPaid>",
        "  </DayEndHeader>",
        "  <Transactions>",
        "    <Transaction>",
        QString("      <TAID>%1</TAID>").arg(f.meal),
        "      <Created>45413.333310000000000</Created>",
        "      <Committed>45413.336810000000000</Committed>",
        R"(      <Operator OPID="7" Name="Jo &amp; Sam" />)",
        "      <ServiceMethod>2</ServiceMethod>",
        R"(      <Status Value="30" Description="Paid" />)",
        "      <Value>9.70</Value>",
        "      <Barcode>" + f.barcode(f.meal) + "</Barcode>",
    };
    // Prices include VAT, and NET is rounded to the penny with VAT as the rest. At 20% the fries'
    // 0.50 gives 0.42 and 0.08; the coffee has VAT key 3, at 5%, so 2.40 gives 2.29 and 0.11.
    expected << lineBlock(1, 52201, 2201, "Classic Burger", 15, "Burger", "4", "6", "6", "5", "1", "4.5")
             << lineBlock(1, 51707, 1707, "Skinny Fries", 70, "Sides", "4", "0.5", "0.5", "0.42", "0.08", "1.8")
             << lineBlock(1, 51510, 1510, "Lemonade 330ml", 60, "Cold Drinks", "4", "0.8", "0.8", "0.67", "0.13", "1.4")
             << lineBlock(2, 51601, 1601, "Americano", 65, "Hot Drinks", "2", "2.4", "2.4", "2.29", "0.11", "2.4", 3)
             << "      <Payment>"
             << "        <MOD>1</MOD>"
             << "        <TEN>10.00</TEN>"
             << "      </Payment>"
             << "      <Payment>"
             << "        <MOD>9000</MOD>"
             << "        <TEN>2.70</TEN>"
             << "      </Payment>"
             << "    </Transaction>"
             << "    <Transaction>" << QString("      <TAID>%1</TAID>").arg(f.catering)
             << "      <Created>45413.375010000000000</Created>"
             << "      <Committed>45413.381910000000000</Committed>"
             << "      <Operator/>"
             << "      <ServiceMethod>0</ServiceMethod>"
             << R"(      <Status Value="32" Description="Unknown" />)"
             << "      <Value>1234.50</Value>"
             << "      <Barcode>" + f.barcode(f.catering) + "</Barcode>";
    // The option set to null gives an empty PDO. The payment's details are listed as separate
    // strings here because the join below puts back the same CRLF that the stored text holds
    // between them.
    expected << lineBlock(1, 59999, 9999, "Fish &amp; Chips", 90, "Hot Food", "", "1234.5", "1234.5", "1028.75",
                          "205.75", "8.5")
             << "      <Payment>"
             << "        <MOD>4</MOD>"
             << "        <TEN>1,234.50</TEN>"
             << "        <DET>"
             << "          <![CDATA[ACD:A1"
             << "MCD:M1"
             << "PAN:**** **** **** 4242"
             << "TID:T1]]>"
             << "        </DET>"
             << "      </Payment>"
             << "    </Transaction>";
    expected << "    <Transaction>" << QString("      <TAID>%1</TAID>").arg(f.cancelled)
             << "      <Created>45413.500010000000000</Created>"
             << "      <Committed>45413.520810000000000</Committed>"
             << R"(      <Operator OPID="7" Name="Jo &amp; Sam" />)"
             << "      <ServiceMethod>0</ServiceMethod>"
             << R"(      <Status Value="99" Description="Cancelled" />)"
             << "      <Value>3.00</Value>"
             << "      <Barcode>" + f.barcode(f.cancelled) + "</Barcode>";
    // Only the BLT is expected: the cancelled order's second line, of the deleted product, leaves
    // no trace, and with no payments the transaction closes straight after its line.
    expected << lineBlock(1, 51001, 1001, "BLT", 10, "Sandwiches", "2", "3", "3", "2.5", "0.5", "4.5")
             << "    </Transaction>";
    expected << "    <Transaction>" << QString("      <TAID>%1</TAID>").arg(f.unfinished)
             << "      <Created>45413.750010000000000</Created>"
             << "      <Committed/>"
             << "      <Operator/>"
             << "      <ServiceMethod>0</ServiceMethod>"
             << R"(      <Status Value="0" Description="Unfinished" />)"
             << "      <Value>0.00</Value>"
             << "      <Barcode>" + f.barcode(f.unfinished) + "</Barcode>"
             << "    </Transaction>"
             << "  </Transactions>"
             << "</OrvantaDayEnd>";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The join sets CRLF only between lines, so the final one is added by hand. The file is opened
    // without text mode, which would hide a wrong line ending, and Latin-1 maps each byte to one
    // character, so equal strings mean equal bytes.
    EXPECT_EQ(QString::fromLatin1(bytes), expected.join("\r\n") + "\r\n");
    // Written again from the same day (a day end run again), the file is the same.
    QTemporaryDir again;
    // The run stamp, not the clock, supplies both the file name and the Created element; otherwise
    // two writes a second apart would differ.
    QFile second(DayEndFile::write(f.day.site.db(), runStamp, header, runStamp, again.path()));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), bytes);
    // Line by line, to point at a difference.
    const QStringList written = QString::fromLatin1(bytes).split("\r\n");
    // The split leaves an empty string after the last CRLF, so `written` is one longer than
    // `expected` even when the files agree. The shorter length keeps the index inside both lists.
    for (int i = 0; i < std::min(written.size(), expected.size()); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
}

TEST(DayEndFileFormat, AGermanTillWritesItsNumbersWithItsOwnSeparatorsAndReadsThemBack)
{
    FixtureDay f;
    const QDateTime runStamp = at(20, 0);
    DayEndFile::listOrders(f.day.site.db(), runStamp);
    // The header is scanned before the German locale is set and serves both files. TATotal still
    // comes out with a comma in the German one, so it is `write` that turns the numbers into text.
    const DayEndFile::Header header = DayEndFile::scan(f.day.site.db(), at(7, 0), runStamp);
    QTemporaryDir english, german;
    QFile englishFile(DayEndFile::write(f.day.site.db(), runStamp, header, runStamp, english.path()));
    QString germanPath;
    {
        const LocaleOfTheTill germanTill("de_DE");
        germanPath = DayEndFile::write(f.day.site.db(), runStamp, header, runStamp, german.path());
    }
    ASSERT_TRUE(englishFile.open(QIODevice::ReadOnly));
    QFile germanFile(germanPath);
    ASSERT_TRUE(germanFile.open(QIODevice::ReadOnly));
    const QString germanText = QString::fromLatin1(germanFile.readAll());
    EXPECT_TRUE(germanText.contains("<TATotal>1247,20</TATotal>"));
    EXPECT_TRUE(germanText.contains("<TEN>1.234,50</TEN>"));
    EXPECT_TRUE(germanText.contains("<PRC>1234,5</PRC>"));

    // Every other byte is the English file's: only the separators inside numbers differ.
    QString expected = QString::fromLatin1(englishFile.readAll());
    // Matches only where a number fills the whole text between two tags. The trading date is
    // passed over because of its hyphens, and so are attributes such as OPID. Barcodes of digits
    // may match but hold no separator to swap.
    static const QRegularExpression number(R"(>(-?[0-9][0-9.,]*)<)");
    QString swapped;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : number.globalMatch(expected)) {
        QString digits = m.captured(1);
        // Both separators are swapped in one pass, so "1,234.50" becomes "1.234,50". Two
        // replacements one after the other would turn every separator into the same character.
        for (QChar& c : digits)
            c = c == '.' ? QChar(',') : c == ',' ? QChar('.') : c;
        // Copies the text between the previous number and this one unchanged, then the swapped
        // digits. `expected` itself is not modified, since the match positions refer to it.
        swapped += expected.mid(from, m.capturedStart(1) - from) + digits;
        from = m.capturedEnd(1);
    }
    // The rest after the last number, with the closing tags, belongs to the expected text too.
    swapped += expected.mid(from);
    EXPECT_EQ(germanText, swapped);

    // The printout reads the German file back on any till.
    const DayEndSummary summary = DayEndSummary::load(germanPath);
    // The file's 45413.33331 is 07:59:58 when taken literally, because the fraction was cut to a
    // few places. Loading has to round it to get back to exactly 08:00.
    EXPECT_EQ(summary.periodStart, at(8, 0));
    // Only the meal, at status 30, counts as paid; the card order of 1234.50 has status 32 and is
    // left out of this value.
    EXPECT_EQ(fts(summary.paidValue), "9.70");
}

TEST(DayEndExport, TheDayIsBoundedByItsEndAndARunAgainWritesTheSameBytes)
{
    FixtureDay f;
    const QSqlDatabase db = f.day.site.db();
    // Started after the day's end: the next day's, in no file of this one.
    const int nextDay = f.day.order(30, at(20, 30), at(20, 35));
    f.day.line(nextDay, 1001, 4.50);
    QTemporaryDir folder;
    const DayEndFile::Export first = DayEndFile::exportDay(db, at(7, 0), at(20, 0), at(20, 0), folder.path(), 3600);
    ASSERT_EQ(first.orders, 4);
    QFile file(first.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();
    EXPECT_TRUE(content.contains("<TACount>4</TACount>"));
    // The closing bracket in the pattern keeps the enclosing Transactions element out of the
    // count.
    EXPECT_EQ(content.count("<Transaction>"), 4);
    EXPECT_FALSE(content.contains(QString("<TAID>%1</TAID>").arg(nextDay).toLatin1()));
    // The never confirmed order is written as the sweep left it.
    EXPECT_FALSE(content.contains(R"(<Status Value="0")"));
    EXPECT_TRUE(content.contains(R"(<Status Value="99" Description="Cancelled" />)"));

    // Run again (interrupted after the commit, while the reports printed): the same file, byte
    // for byte, though an order of the day changed in between.
    QFile::remove(first.file);
    // This payment and the new price and status below would show in a file built afresh from the
    // tables. The second export can match the first only because it writes out the content kept in
    // the database.
    f.day.payment(f.meal, 1, 0.05);
    Sql::exec(db, "update TB_TRANSACTIONS set PRICE = 9.75, STATUS = 32 where TAID = :T", {{"T", f.meal}});
    const DayEndFile::Export again = DayEndFile::exportDay(db, at(7, 0), at(20, 0), at(20, 0), folder.path(), 3600);
    EXPECT_EQ(again.file, first.file);
    QFile rewritten(again.file);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(rewritten.readAll(), content);
    // The order that started after the day's end must come through both exports with its status
    // untouched, so that its own day can list it.
    EXPECT_EQ(Sql::scalar(db, "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", nextDay}}).toInt(), 30);
    // The database keeps the file compressed.
    EXPECT_LT(Sql::scalar(db, "select octet_length(CONTENT) from TB_DAYEND_FILES").toInt(), content.size() / 2);
}

// A file an earlier version kept as it was written is written back as it is; one whose kept
// content is damaged is never written (empty or otherwise), and the others still are.
TEST(DayEndExport, AFileKeptAsWrittenIsWrittenBackAndADamagedOneIsRefused)
{
    FixtureDay f;
    const QSqlDatabase db = f.day.site.db();
    QTemporaryDir folder;
    const QString dayEndFolder = folder.path() + "/";
    // Puts a row in place as if a day end had kept a file but not yet written it to disk ('N').
    // TILL_NAME joins the host name and the folder, built from the same string, with its closing
    // slash, that the calls below pass.
    const auto keep = [&](const QDateTime& dayEnd, const QString& name, const QByteArray& content) {
        Sql::exec(db,
                  "insert into TB_DAYEND_FILES (DAY_END, FILE_NAME, TRADING_DATE, CONTENT, WRITTEN, TILL_NAME)"
                  " values (:D2, :NAME, :DATE, :CONTENT, 'N', :TILL)",
                  {{"D2", dayEnd},
                   {"NAME", name},
                   {"DATE", dayEnd.date()},
                   {"CONTENT", content},
                   {"TILL", QSysInfo::machineHostName() + ":" + dayEndFolder}});
    };
    const QByteArray asWritten = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<OrvantaDayEnd/>\r\n";
    // The damaged row belongs to the earlier day, next to a good one, so the test shows that one
    // unreadable file does not keep the other from being written.
    keep(at(20, 0), "240501_240501200000.xml", "\x01\x02 not a compressed file");
    keep(at(20, 0, 2), "240502_240502200000.xml", asWritten);
    const QStringList written = DayEndFile::writeUnwritten(db, dayEndFolder);
    // The returned list names only files that reached the disk, with their full path; the refused
    // one is missing from it.
    ASSERT_EQ(written, QStringList{dayEndFolder + "240502_240502200000.xml"});
    QFile file(written[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), asWritten);
    EXPECT_FALSE(QFileInfo::exists(dayEndFolder + "240501_240501200000.xml"));
    // A day end run again for the damaged day fails rather than write what it cannot read.
    EXPECT_THROW(DayEndFile::exportDay(db, at(7, 0), at(20, 0), at(20, 0), dayEndFolder, 3600), DbError);
    // The day's orders are still in the database, yet the run above neither rebuilds the file from
    // them nor leaves an empty one behind: the kept row decides, and failing to read it is an
    // error.
    EXPECT_FALSE(QFileInfo::exists(dayEndFolder + "240501_240501200000.xml"));
}

TEST(DayEndFileFormat, TextsOutsideLatin1AreCharacterReferences)
{
    DayFixture day;
    Sql::exec(day.site.db(), "update TB_PRODUCTS set DESCRIPTION = :D where SID = 1001",
              {{"D", QString::fromUtf8("Caf\u00e9 \u0141\u00f3d\u017a \u20ac")}});
    // The operator's name goes into an attribute and the product's into an element, so both ways
    // of writing a text are covered. The é is written as a reference too, although the encoding
    // the file declares could hold it.
    const int order = day.order(30, at(8, 0), at(8, 1), day.operatorKey(QString::fromUtf8("Zo\u00eb \u0141"), 3));
    day.line(order, 1001, 2.00);
    QTemporaryDir folder;
    const QString path = writeDay(day.site.db(), at(7, 0), at(9, 0), folder.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("<DSC>Caf&#233; &#321;&#243;d&#378; &#8364;</DSC>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(R"(Name="Zo&#235; &#321;")")) << bytes.toStdString();
    // Where `char` is signed, a byte above 127 is negative and would pass the comparison, hence
    // the cast to `uchar`.
    for (const char c : bytes)
        EXPECT_LT(uchar(c), 128) << "every character is a reference or plain ASCII here";
}

TEST(DayEndFileFormat, AFolderThatCannotBeWrittenLeavesNoFile)
{
    FixtureDay f;
    QTemporaryDir folder;
    QFile blocker(folder.path() + "/DAYEND");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_THROW(writeDay(f.day.site.db(), at(7, 0), at(20, 0), folder.path() + "/DAYEND"), std::exception);
    // The listing still holds just the blocking file, so the failed write left no partial file in
    // the parent folder either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"DAYEND"});
}

TEST(DayEndPrintout, GroupsByStatusOrderedByTimeWithThePaidSummary)
{
    FixtureDay f;
    // Two more paid orders, one of them the next morning (a day past midnight, listed after).
    const int late = f.day.order(30, at(23, 50), at(23, 55));
    f.day.line(late, 1001, 4.00);
    const int early = f.day.order(30, at(0, 10, 2), at(0, 15, 2));
    f.day.line(early, 1001, 5.00);
    QTemporaryDir folder;
    // The day ends at 20:00 on 2 May so that both added orders fall inside it. The orders then
    // span two dates, which makes 1 May the trading date.
    const QString path = writeDay(f.day.site.db(), at(7, 0), at(20, 0, 2), folder.path());
    const DayEndSummary summary = DayEndSummary::load(path);
    EXPECT_EQ(summary.tradingDate, QDate(2024, 5, 1));
    QStringList groups;
    for (const DayEndSummary::Group& g : summary.groups)
        groups << QString("%1 %2 %3").arg(g.description).arg(g.rows.size()).arg(fts(g.total()));
    // The groups come in alphabetical order of their description. The paid total is 9.70 + 4.00 +
    // 5.00 = 18.70, and the card order stands alone under "Unknown".
    EXPECT_EQ(groups, (QStringList{"Cancelled 1 3.00", "Paid 3 18.70", "Unfinished 1 0.00", "Unknown 1 1234.50"}));
    const DayEndSummary::Group& paid = summary.groups[1];
    EXPECT_EQ(paid.rows[0].line, "01.05.2024 08:00");
    EXPECT_EQ(paid.rows[1].line, "01.05.2024 23:50");
    // Sorted by time of day alone, 00:10 would come first; it is last because the date counts.
    EXPECT_EQ(paid.rows[2].line, "02.05.2024 00:10");
    EXPECT_EQ(summary.paidCount, 3);
    EXPECT_EQ(fts(summary.paidValue), "18.70");
    // 18.70 over three orders is 6.233..., rounded to the penny.
    EXPECT_EQ(fts(summary.averageSpend()), "6.23");

    TfmPrintDayEnd report(summary, "Quillon Deli", at(21, 0, 2));
    // One row for each order in the groups: 1 + 3 + 1 + 1.
    EXPECT_EQ(report.rowCount, 6);
    EXPECT_EQ(report.lines()[1].group, 1); // the paid rows follow the single cancelled one
    EXPECT_EQ(overlappingTexts(report), QStringList());
}

TEST(DayEndPrintout, NoPaidOrdersAverageZeroAndAFileWithoutHeader)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/x.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The root element is closed, so this is a complete document that merely has no header or
    // orders. It loads, unlike the cut-off file in the next test.
    file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<OrvantaDayEnd>\r\n</OrvantaDayEnd>\r\n");
    file.close();
    const DayEndSummary empty = DayEndSummary::load(file.fileName());
    EXPECT_FALSE(empty.hasHeader);
    // With no paid orders the average would divide by zero, so it has to be answered as a zero
    // amount.
    EXPECT_EQ(empty.averageSpend(), Currency());
    // A missing file must throw, or it would look the same as a day without orders.
    EXPECT_THROW(DayEndSummary::load(folder.path() + "/missing.xml"), std::exception);
}

TEST(DayEndPrintout, AFileCutOffAfterItsOrdersIsRefused)
{
    FixtureDay f;
    QTemporaryDir folder;
    const QString path = writeDay(f.day.site.db(), at(7, 0), at(20, 0), folder.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Read in full first to find where to cut. The 15 below is the length of `</Transactions>`, so
    // that tag stays whole and only the closing root tag and the line breaks around it are lost.
    const QByteArray whole = file.readAll();
    // Everything an order needs is there; only the document's own end is missing.
    ASSERT_TRUE(file.resize(whole.lastIndexOf("</Transactions>") + 15));
    file.close();
    // The loader has to read on to the end of the document and not stop once it has the orders;
    // otherwise a truncated file would print as if it were complete.
    EXPECT_THROW(DayEndSummary::load(path), std::runtime_error);
}
