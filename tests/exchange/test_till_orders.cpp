// Orders from the till, imported from their files into a real site database.
#include "../support/LocaleOfTheTill.h"
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "common/Clock.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/SiteImporters.h"
#include "exchange/TillOrderImport.h"
#include "exchange/UpdateCheck.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Drives the till order import end to end: a test builds the XML of a till file, imports it, then
// checks the database rows and where the file ended up. There are two ways in. import() calls the
// importer directly within its own transaction and leaves the new order's TAID in order, which
// orderValue() then reads; runUpdateCheck() instead lets the update check find the files already
// lying in the import folder. GoogleTest makes a new fixture for each test, so the site, its
// folder and order start afresh every time.
class TillOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.start();
        importFolder = site.folder() + "IMPORT/";
        // QFile::open creates no folders, so this one must exist before a test writes its first
        // file.
        QDir().mkpath(importFolder);
    }
    // The texts go into the XML unescaped and through chained arg() calls, so a name or barcode
    // must not contain "&", "<" or a marker such as "%2". Plain markers format numbers the C way
    // whatever the default locale, so 2.2 is written "2.2" on a German machine too. LinePrice is
    // derived: 2.2 times 2 gives "4.4".
    QString line(const QString& name, const QString& barcode = QString(), int sku = 0, double price = 2.5,
                 int quantity = 1)
    {
        return QString("<Line><Name>%1</Name><ItemPrice>%2</ItemPrice><Quantity>%3</Quantity><LinePrice>%4"
                       "</LinePrice><Barcode>%5</Barcode><SKU>%6</SKU></Line>")
            .arg(name)
            .arg(price)
            .arg(quantity)
            .arg(price * quantity)
            .arg(barcode)
            .arg(sku);
    }
    // Imports the file's text under `name`; returns the outcome. The new order is `order`.
    TProcessedFileStatus import(const QString& header, const QString& lines, const QString& name = "TL_1.XML.1")
    {
        // The same text goes to the disk and to the parser: the importer reads the document, while
        // archiving needs a real file to move.
        const QString text = "<Till>" + header + "<Products>" + lines + "</Products></Till>";
        QFile file(importFolder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(text));
        // The new order is recognised by the highest TAID having grown. On an empty table max() is
        // null, which coalesce turns into 0.
        const int before = Sql::scalar(site.db(), "select coalesce(max(TAID), 0) from TB_TRANSACTIONS").toInt();
        Transaction transaction(site.db());
        PreparedStatements statements(site.db());
        const TProcessedFileStatus status = ImportTilloraTransaction(statements, doc, file.fileName());
        // Committed whatever the status, so a failed import that left rows behind would show up in
        // the tests' counts instead of being rolled back here.
        transaction.commit();
        ArchiveTillFile(file.fileName(), status);
        order = Sql::scalar(site.db(), "select coalesce(max(TAID), 0) from TB_TRANSACTIONS").toInt();
        // An unchanged maximum means that no order was added; 0 keeps a test from taking an
        // earlier import's order for this one's.
        if (order == before)
            order = 0;
        return status;
    }
    // Created is a day number with the time of day as its fraction: 46005 is 14 December 2025 and
    // .5 is noon. The ID comes back in DAY_ORDER_NUMBER with 1000000 added, so 57 is stored as
    // 1000057.
    static QString header(const QString& status, int id = 57, const QString& created = "46005.5")
    {
        return QString("<Header><Created>%1</Created><ID>%2</ID><Status>%3</Status></Header>")
            .arg(created)
            .arg(id)
            .arg(status);
    }
    // A column name cannot be bound as a parameter, so it is put into the statement's text; only
    // the TAID is bound. Call it after an import that added an order.
    QVariant orderValue(const char* column)
    {
        return Sql::scalar(site.db(), QString("select %1 from TB_TRANSACTIONS where TAID = :T").arg(column),
                           {{"T", order}});
    }
    // Runs the update check with the site's importers over the files waiting in the import
    // folder, as the program does but without its pauses.
    void runUpdateCheck()
    {
        // A new UpdateCheck on each call, so a second run knows of the first only what the
        // database and the folders hold.
        UpdateCheck update(site.db(), site.folder(), site.folder() + "Res/Glyphs/");
        addSiteImporters(update, site.db(), site.folder() + "Res/Glyphs/", [] { return QStringLiteral("salt"); });
        update.pauseMs = 0;
        // With no settle time, a file written a moment ago is taken at once instead of being left
        // for a later check.
        update.settleMs = 0;
        QuietProgress progress;
        update.run(progress, false);
    }
    // The archive has a folder for the year and one for the month, as in
    // "Processed/2025/12-Dec/TL_1.XML.1". The month's name is English even when a test has
    // switched the locale.
    QString archived(const QString& outcome, const QString& name = "TL_1.XML.1")
    {
        return importFolder + outcome + "/" + QLocale(QLocale::English).toString(Clock::now().date(), "yyyy/MM-MMM") +
               "/" + name;
    }

    TempSite site;
    ScriptedDialogs dialogs;
    QString importFolder;
    // TAID of the order added by the latest import(), or 0 if it added none; each import()
    // overwrites it.
    int order = 0;
};

} // namespace

// The "Sit In" and "Take Out" lines set the order's ORIGIN and DELIVERY_LOCATION: 2 and 1 for the
// first, 3 and 2 for the second. The header's status decides STATUS: 31 when paid, 10 when
// pending.
TEST_F(TillOrderTest, APaidOrderWithASitInLineAndAnUnknownProduct)
{
    EXPECT_EQ(import(header("paid"), line("Sit In") + line("Coffee", "5551234567890", 0, 2.2, 2)), fsProcessed);
    // Stops the test here if nothing was imported, since the checks below all read this order.
    ASSERT_GT(order, 0);
    EXPECT_EQ(orderValue("ORIGIN").toInt(), 2);
    EXPECT_EQ(orderValue("STATUS").toInt(), 31);
    EXPECT_EQ(orderValue("DELIVERY_LOCATION").toInt(), 1);
    EXPECT_EQ(orderValue("DAY_ORDER_NUMBER").toInt(), 1000057);
    EXPECT_EQ(orderValue("COMMITTED").toDateTime(), QDateTime(QDate(2025, 12, 14), QTime(12, 0)));
    EXPECT_EQ(
        Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID = 1", {{"T", order}})
            .toInt(),
        1);
    // No product had this barcode before, so finding one shows that the import created it, named
    // after the line.
    const int coffee = Sql::scalar(site.db(), "select PID from TB_PRODUCTS where BARCODE = '5551234567890'").toInt();
    ASSERT_GT(coffee, 2);
    EXPECT_EQ(Sql::scalar(site.db(), "select DESCRIPTION from TB_PRODUCTS where PID = :P", {{"P", coffee}}).toString(),
              "Coffee");
    EXPECT_DOUBLE_EQ(
        Sql::scalar(site.db(), "select LINE_TOTAL from TB_TRANSACTION_LINES where PID = :P", {{"P", coffee}})
            .toDouble(),
        4.4);
    EXPECT_TRUE(QFileInfo::exists(archived("Processed")));
    EXPECT_FALSE(QFileInfo::exists(importFolder + "TL_1.XML.1"));

    // The same order not yet paid: ordered, to be paid.
    EXPECT_EQ(import(header("Pending", 58), line("Take Out") + line("Coffee", "5551234567890")), fsProcessed);
    EXPECT_EQ(orderValue("ORIGIN").toInt(), 3);
    EXPECT_EQ(orderValue("STATUS").toInt(), 10);
    EXPECT_EQ(orderValue("DELIVERY_LOCATION").toInt(), 2);
    // The second order finds the coffee by the barcode stored with the first, so there is still
    // just one.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_PRODUCTS where DESCRIPTION = 'Coffee'").toInt(), 1);
}

TEST_F(TillOrderTest, ProductsAreFoundBySkuThenByTheTillsBarcodePatternsThenExactly)
{
    // Its barcode is not the one in the line, so only the SKU can lead here. The same line without
    // the SKU finds "Weighed", as the second case shows, so the first also proves that the SKU
    // goes before the barcode.
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, BARCODE) values (4711, 'By SKU', '1')");
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, BARCODE) values (0, 'Weighed', '2201234000000')");
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, BARCODE) values (0, 'Weighed 02', '0202012000')");
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, BARCODE) values (0, 'Exact', '020123456')");
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, BARCODE) values (0, 'Leading 0', '020123457')");
    struct Case {
        const char* name;
        QString line;
        QString product;
    };
    // Lines meant to find an existing product are named "x": a failed lookup would create a
    // product called "x" and the comparison would show it. "New one" is the reverse: had 20123999
    // been looked up by the pattern 220123%, it would have found "Weighed".
    const Case cases[] = {
        {"SKU first", line("x", "2012345", 4711), "By SKU"},
        {"a 7-character 20 code by the pattern 220123%", line("x", "2012345"), "Weighed"},
        {"a 6-character 02 code by the pattern 0202012%", line("x", "020123"), "Weighed 02"},
        {"an 8-character 20 code exactly, not by a pattern", line("New one", "20123999"), "New one"},
        {"exactly", line("x", "020123456"), "Exact"},
        {"with a leading 0", line("x", "20123457"), "Leading 0"},
    };
    // Raised before each import, so the cases are till orders 101 to 106 and none repeats
    // another's number.
    int tillNumber = 100;
    for (const Case& c : cases) {
        ASSERT_EQ(import(header("PAID", ++tillNumber), c.line), fsProcessed) << c.name;
        // The order has a single line, so the join gives one row and the scalar is that line's
        // product.
        EXPECT_EQ(Sql::scalar(site.db(),
                              "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p on p.PID = l.PID "
                              "where l.TAID = :T",
                              {{"T", order}})
                      .toString(),
                  c.product)
            << c.name;
    }
}

TEST_F(TillOrderTest, AFileThatFailsWritesNothingAndIsArchivedAsFailed)
{
    struct Case {
        const char* name;
        QString text;
    };
    // The first two cases fail on the header. The third has a good header, so it is the 40-digit
    // barcode of its product line that must undo the file.
    const Case cases[] = {
        {"no header", "<Products>" + line("Coffee", "999") + "</Products>"},
        {"Created 0", header("PAID", 1, "0") + "<Products>" + line("Coffee", "999") + "</Products>"},
        {"a barcode longer than the column",
         header("PAID") + "<Products>" + line("Tea", QString(40, '4')) + "</Products>"},
    };
    // Counted before the cases run, so the comparison does not depend on the products a new site
    // starts with.
    const int orders = Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS").toInt();
    const int products = Sql::scalar(site.db(), "select count(*) from TB_PRODUCTS").toInt();
    for (const Case& c : cases) {
        QFile file(importFolder + "TL_2.XML.1");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<Till>" + c.text + "</Till>").toUtf8());
        file.close();
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent("<Till>" + c.text + "</Till>"));
        Transaction transaction(site.db());
        PreparedStatements statements(site.db());
        EXPECT_EQ(ImportTilloraTransaction(statements, doc, file.fileName()), fsInvalidFile) << c.name;
        // Commits after the failure on purpose: the importer itself has to leave nothing behind,
        // and a rollback here would hide any row it did.
        transaction.commit();
        ArchiveTillFile(file.fileName(), fsInvalidFile);
        EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS").toInt(), orders) << c.name;
        EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_PRODUCTS").toInt(), products) << c.name;
        EXPECT_TRUE(QFileInfo::exists(archived("Failed", "TL_2.XML.1"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(file.fileName())) << c.name;
    }
}

// A till order rung up three hours ago arrives now: the stale-order cleanup (after an hour)
// counts its age from its arrival and leaves it for the kitchen; the till's time stays its
// commit time.
TEST_F(TillOrderTest, ATillOrderAgesFromItsImportNotFromTheTillsTime)
{
    // Three hours is well past the cleanup's one hour, so an age counted from the till's time
    // would make this order stale.
    const QDateTime rungUp = Clock::now().addSecs(-3 * 3600);
    // Eight decimals keep the time to about a millisecond. The default of six significant digits
    // would leave one decimal after the five-digit day, which is steps of 2.4 hours.
    ASSERT_EQ(
        import(header("Pending", 58, QString::number(toDayNumber(rungUp), 'f', 8)), line("Take Out") + line("Tea")),
        fsProcessed);
    EXPECT_LT(std::abs(orderValue("STARTED").toDateTime().secsTo(Clock::now())), 60);
    EXPECT_LT(std::abs(orderValue("COMMITTED").toDateTime().secsTo(rungUp)), 2);
    // Runs the cleanup directly instead of waiting for its timer; the order must still be pending
    // afterwards.
    site.dm().Timer1Timer();
    EXPECT_EQ(orderValue("STATUS").toInt(), 10);
}

// The update check archives a till file only once its order is committed; a file found again
// (its archiving was cut short by a kill after the commit) adds nothing the second time.
TEST_F(TillOrderTest, ATillFileReadAgainAfterItsCommitAddsItsOrderOnce)
{
    const QString text =
        "<Till>" + header("PAID", 77) + "<Products>" + line("Take Out") + line("Tea") + "</Products></Till>";
    // The file is closed, and so written out, when the lambda returns, before the check runs. An
    // ASSERT in a lambda leaves only the lambda, not the test.
    const auto drop = [&] {
        QFile file(importFolder + "TL_77.XML");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    const auto tillOrders = [&] {
        return Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS where DAY_ORDER_NUMBER = 1000077").toInt();
    };
    drop();
    runUpdateCheck();
    EXPECT_EQ(tillOrders(), 1);
    EXPECT_TRUE(QFileInfo::exists(archived("Processed", "TL_77.XML.1")));
    drop();
    runUpdateCheck();
    EXPECT_EQ(tillOrders(), 1);
    // The second copy must not stay behind under either name: the one it was dropped with, or the
    // one with ".1" that the check gives a file it takes.
    EXPECT_FALSE(QFileInfo::exists(importFolder + "TL_77.XML"));
    EXPECT_FALSE(QFileInfo::exists(importFolder + "TL_77.XML.1"));
}

// Till files imported together in one transaction: one that fails in the middle writes
// nothing and is archived as failed; those before and after it are imported and processed.
TEST_F(TillOrderTest, AFailingTillFileAmongOthersInOneTransactionFailsAlone)
{
    // The update check takes the oldest file first, so the ages of 30, 20 and 10 seconds put the
    // failing file between the two good ones.
    const auto drop = [&](int tillNumber, double price, int secondsAgo) {
        QFile file(importFolder + QString("TL_%1.XML").arg(tillNumber));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<Till>" + header("PAID", tillNumber) + "<Products>" + line("Take Out") +
                    line("Tea", QString(), 0, price) + "</Products></Till>")
                       .toUtf8());
        // Written out before the time is set; a later write on closing would make the file new
        // again and could change the order.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    drop(81, 2.5, 30);
    drop(82, -100, 20); // a price no café sells
    drop(83, 3.5, 10);
    runUpdateCheck();
    EXPECT_EQ(Sql::scalar(site.db(), "select list(DAY_ORDER_NUMBER, ',') from (select DAY_ORDER_NUMBER from "
                                     "TB_TRANSACTIONS order by DAY_ORDER_NUMBER)")
                  .toString(),
              "1000081,1000083");
    // 2.5 and 3.5 from the two teas. The "Take Out" lines carry a price of 2.5 as well, but it
    // does not count towards the order's PRICE, or the sum would be 11.
    EXPECT_DOUBLE_EQ(Sql::scalar(site.db(), "select sum(PRICE) from TB_TRANSACTIONS").toDouble(), 6.0);
    EXPECT_TRUE(QFileInfo::exists(archived("Processed", "TL_81.XML.1")));
    EXPECT_TRUE(QFileInfo::exists(archived("Failed", "TL_82.XML.1")));
    EXPECT_TRUE(QFileInfo::exists(archived("Processed", "TL_83.XML.1")));
}

// Lines with an empty barcode and an unknown SKU each make a product of their own, stored
// without a barcode, and are never taken for another product created the same way.
TEST_F(TillOrderTest, LinesWithoutABarcodeAreNeverTakenForAnotherProduct)
{
    int tillNumber = 200;
    for (const char* name : {"Banana Bread", "Carrot Cake", "Scone"}) {
        ASSERT_EQ(import(header("PAID", ++tillNumber), line("Take Out") + line(name)), fsProcessed) << name;
        // PID > 2 leaves out the row of the "Take Out" line, so the scalar can only be the named
        // product.
        EXPECT_EQ(Sql::scalar(site.db(),
                              "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p on p.PID = l.PID "
                              "where l.TAID = :T and l.PID > 2",
                              {{"T", order}})
                      .toString(),
                  name);
    }
    // An empty text would equal the next line's empty barcode, and the exact lookup would then
    // take the scone for the banana bread.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_PRODUCTS where BARCODE = ''").toInt(), 0);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where BARCODE = ''").toInt(), 0);
}

// A till file writes "2.20" and "46005.5" whatever language the site's machine speaks: a German
// till reads them as 2.20 and 14 December 2025, not as 220 and a day eleven centuries ahead.
TEST_F(TillOrderTest, AGermanTillReadsTheFilesNumbersAsTheFileWritesThem)
{
    TProcessedFileStatus status = fsUnknown;
    {
        // A named object, so the German locale lasts until the end of the block and covers the
        // whole import.
        const LocaleOfTheTill germanTill("de_DE");
        status = import(header("paid"), line("Coffee", "5551234567890", 0, 2.2, 2));
    }
    EXPECT_EQ(status, fsProcessed);
    EXPECT_EQ(orderValue("COMMITTED").toDateTime(), QDateTime(QDate(2025, 12, 14), QTime(12, 0)));
    QSqlQuery row =
        Sql::exec(site.db(), "select PRICE, LINE_TOTAL from TB_TRANSACTION_LINES where TAID = :T", {{"T", order}});
    // The query stands before its first row until next() is called; value() has nothing to read
    // until then.
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 2.2);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 4.4);
}

// Numbers in a till file are read with "," or "." before the decimals; one that cannot be read
// fails the file, naming the element and its text, and is never taken for 0.
TEST_F(TillOrderTest, NumbersAreReadWithEitherSeparatorAndAnUnreadableOneFailsTheFile)
{
    struct Case {
        const char* name;
        QString created, itemPrice;
        TProcessedFileStatus status;
        double price; // of the line, when processed
    };
    // The comma case has a comma in both Created and ItemPrice, so both are tested. "1.002,90" is
    // refused rather than read as 1002.90.
    const Case cases[] = {
        {"point", "46388.5", "2.90", fsProcessed, 2.90},
        {"comma", "46388,5", "2,90", fsProcessed, 2.90},
        {"not a number", "46388.5", "2,9x", fsInvalidFile, 0},
        {"two separators", "46388.5", "1.002,90", fsInvalidFile, 0},
        {"empty", "46388.5", "", fsInvalidFile, 0},
    };
    int id = 100;
    for (const Case& c : cases) {
        // Written out here because line() takes the price as a number and could produce neither
        // "2,90" nor an empty text. LinePrice stays readable, so a bad ItemPrice alone fails the
        // file.
        const QString lines = QString("<Line><Name>Tea</Name><ItemPrice>%1</ItemPrice><Quantity>1</Quantity>"
                                      "<LinePrice>2.90</LinePrice><Barcode></Barcode><SKU>0</SKU></Line>")
                                  .arg(c.itemPrice);
        // Each case has its own file name, TL_101.XML to TL_105.XML, so a file found under
        // "Failed" is this case's and not an earlier one's.
        const QString name = QString("TL_%1.XML").arg(++id);
        EXPECT_EQ(import(header("paid", id, c.created), lines, name), c.status) << c.name;
        if (c.status != fsProcessed) {
            EXPECT_EQ(order, 0) << c.name << ": nothing imported";
            EXPECT_TRUE(QFileInfo::exists(archived("Failed", name))) << c.name;
            continue;
        }
        EXPECT_DOUBLE_EQ(
            Sql::scalar(site.db(), "select PRICE from TB_TRANSACTION_LINES where TAID = :T and PID > 2", {{"T", order}})
                .toDouble(),
            c.price)
            << c.name;
        // Day 46388.5 is noon on 1 January 2027.
        EXPECT_EQ(orderValue("COMMITTED").toDateTime(), QDateTime(QDate(2027, 1, 1), QTime(12, 0))) << c.name;
    }
}

// A till order with a price, quantity or total no café sells fails the file, naming the line
// and the field; nothing of it is imported.
TEST_F(TillOrderTest, AbsurdPricesQuantitiesAndTotalsFailTheFile)
{
    struct Case {
        const char* name;
        double price;
        int quantity;
    };
    // line() works out the total from price and quantity: 9000 times 20 gives a LinePrice of
    // 180000, while a quantity of 0 gives a total of 0.
    const Case cases[] = {
        {"a negative price", -100, 1},
        {"a price over the limit", 10000, 1},
        {"a quantity over the limit", 2.9, 999999999},
        {"a quantity of none", 2.9, 0},
        {"a total over the limit", 9000, 20},
    };
    int id = 200;
    for (const Case& c : cases) {
        const QString name = QString("TL_%1.XML").arg(++id);
        EXPECT_EQ(import(header("paid", id), line("Tea", QString(), 0, c.price, c.quantity), name), fsInvalidFile)
            << c.name;
        EXPECT_EQ(order, 0) << c.name;
    }
    // Counts the whole table, not just the latest order, so an order left by any of the cases
    // would be found here.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS").toInt(), 0);
}
