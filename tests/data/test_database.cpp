// The site databases: creation, start-up rows, values the database maintains, cleanup,
// and the data module's lookups.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "common/Clock.h"
#include "common/uUtils.h"
#include "data/EngineerPin.h"
#include "data/OperatorPins.h"
#include "data/PinHash.h"
#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/uTables.h"
#include "platform/FirebirdAdmin.h"
#include "shell/OperatorLogon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

// Sql::scalar yields a QVariant, so a null result reads as 0 here. The tests also use this for
// keys such as max(VATID) and for generator values, not just for row counts.
int count(const QSqlDatabase& db, const QString& sql) { return Sql::scalar(db, sql).toInt(); }

// The text of a numbered update script that ships with the program; empty when there is none.
QString shippedScript(int version)
{
    for (const ShippedScript& script : SiteDatabases::shippedScripts())
        if (script.version == version)
            return script.sql;
    // The callers assert that the text is not empty before they run it, so a missing script is
    // reported as such instead of as a puzzling difference in the data.
    return QString();
}

// The key is drawn from the sequence first, so the caller has it without reading the row back. The
// insert names just the key and a zero price; status, location, day number and barcode are left
// for the database to fill in, which is what several tests check.
int newOrder(const QSqlDatabase& db)
{
    const int taid = Sql::scalar(db, QStringLiteral("select next value for GEN_TAID from rdb$database")).toInt();
    Sql::exec(db, QStringLiteral("insert into TB_TRANSACTIONS (TAID, PRICE) values (:TAID, 0)"), {{"TAID", taid}});
    return taid;
}

// Leaving out vatId binds a null, which gives a product without a VAT code. The key comes from the
// database through "returning PID", so the tests need not know which number the product gets.
int addProduct(const QSqlDatabase& db, const QString& name, double price, QVariant vatId = {})
{
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("insert into TB_PRODUCTS (SKU, PTYPE, PRICE, DESCRIPTION, VATID, IS_ACTIVE) "
                                           "values (1, 1, :P, :D, :V, 'Y') returning PID"),
                            {{"P", price}, {"D", name}, {"V", vatId}});
    // The returned key arrives as a result row, so the query must step onto it before value(0) can
    // be read.
    q.next();
    return q.value(0).toInt();
}

// Supplies the unit price and quantity but no LINE_TOTAL, VATID, VAT or NET. The database derives
// those, and also adds the line to the PRICE of its order, so a test can read orderValue straight
// afterwards.
int addLine(const QSqlDatabase& db, int taid, int pid, double price, double qty = 1)
{
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) "
                                           "values (:TAID, :PID, :PRICE, :QTY) returning TALID"),
                            {{"TAID", taid}, {"PID", pid}, {"PRICE", price}, {"QTY", qty}});
    q.next();
    return q.value(0).toInt();
}

// A column name cannot be a bound parameter, so it is spliced into the statement; pass literal
// column names. Whole-number columns such as STATUS come back as double too, and values that small
// are exact, so EXPECT_EQ works on them.
double orderValue(const QSqlDatabase& db, int taid, const char* column)
{
    return Sql::scalar(db, QStringLiteral("select %1 from TB_TRANSACTIONS where TAID = :T").arg(QLatin1String(column)),
                       {{"T", taid}})
        .toDouble();
}

// The first twelve digits are weighted 1, 3, 1, 3 and so on, and the thirteenth brings the sum up
// to a multiple of ten. For 200000000000 the sum is 2, so the last digit must be 8.
bool validEan13(const QString& code)
{
    // The length is checked first because the code below reads positions 0 to 12 without further
    // checks.
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
    // The outer remainder matters when the sum is already a multiple of ten: 10 - 0 is 10, which
    // has to become the check digit 0.
    return (10 - sum % 10) % 10 == code.at(12).digitValue();
}

} // namespace

// Checks the rule on path texts alone, then opens a real database to show why leaving the password
// out does no harm for a local one.
TEST(SiteDatabase, OnlyADatabaseOnAServerIsSentThePassword)
{
    // A single letter before the colon is a drive, not a host, so "C:/..." counts as local. A host
    // name, with or without a port after a slash, counts as a server and gets the password.
    const struct {
        const char* database;
        const char* sent;
    } cases[] = {{"/srv/orvanta/Data/Orvanta.gdb", ""},
                 {"C:/Orvanta/Data/Orvanta.gdb", ""},
                 {"relative/Orvanta.gdb", ""},
                 {"localhost:/srv/orvanta/Data/Orvanta.gdb", "secret"},
                 {"till-server/3051:/srv/Orvanta.gdb", "secret"}};
    for (const auto& c : cases)
        EXPECT_EQ(FirebirdAdmin::passwordToSend(QString::fromLatin1(c.database), QStringLiteral("secret")),
                  QString::fromLatin1(c.sent))
            << c.database;

    // What the rule rests on: the embedded engine takes the user as named, whatever the password.
    TempSite site;
    // The start creates Data/Orvanta.gdb, which the second connection below then opens by its
    // plain path.
    site.start();
    QSqlDatabase db = SiteDatabases::open(QStringLiteral("no-password"), site.folder() + "Data/Orvanta.gdb",
                                          QStringLiteral("SYSDBA"), QStringLiteral("not the password"));
    EXPECT_EQ(Sql::scalar(db, QStringLiteral("select trim(current_user) from rdb$database")).toString(),
              QStringLiteral("SYSDBA"));
    db.close();
    // Qt expects no QSqlDatabase object to refer to a connection any more when removeDatabase is
    // called, so the handle is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("no-password"));
}

// Covers the first start, which fills empty databases, and a second start on the same folder,
// which must find the rows present and add nothing.
TEST(SiteDatabase, FirstStartCreatesBothDatabasesAndTheStartupRowsOnce)
{
    TempSite site;
    site.start();
    EXPECT_TRUE(QFileInfo::exists(site.folder() + "Data/Orvanta.gdb"));
    EXPECT_TRUE(QFileInfo::exists(site.folder() + "Data/OVAdmin.gdb"));
    const QSqlDatabase db = site.db();

    EXPECT_EQ(count(db, "select count(*) from TB_SETUP where SETUP_ID = 1 and SITE_ID = 0"), 1);
    EXPECT_EQ(count(db, "select count(*) from TB_OPERATORS where OP_TYPE = 4 and OPNAME = 'Engineer' and OPTAG = 1"),
              1);
    EXPECT_EQ(count(db, "select count(*) from TB_OPERATORS where OP_TYPE = 5 and OPNAME = 'DISPLAY' and OPTAG = -1"),
              1);
    EXPECT_EQ(count(db, "select count(*) from TB_PRODUCTS where PID = 1 and DESCRIPTION = 'Sit In'"), 1);
    EXPECT_EQ(count(db, "select count(*) from TB_PRODUCTS where PID = 2 and DESCRIPTION = 'Take Out'"), 1);
    // A step of 0 reads the generator without advancing it. It must stand at 2 or higher, or the
    // next product drawn from it would collide with the two start-up products.
    EXPECT_GE(count(db, "select gen_id(GEN_PID, 0) from rdb$database"), 2);

    // The PIN is kept only as a salted hash.
    const QString stored = Sql::scalar(db, "select PASS from TB_OPERATORS where OP_TYPE = 4").toString();
    // The two checks belong together: the first shows that the column does not hold the PIN
    // itself, the second that it holds exactly what storedPinText builds from that PIN and the
    // salt of this site.
    EXPECT_NE(stored, EngineerPin::kept());
    EXPECT_EQ(stored, storedPinText(EngineerPin::kept(), site.dm().pinSalt()));

    // The connection is asked for again through site.db() after the restart, and the totals must
    // still be two operators, two products and one setup row.
    site.stop();
    site.start();
    EXPECT_EQ(count(site.db(), "select count(*) from TB_OPERATORS"), 2);
    EXPECT_EQ(count(site.db(), "select count(*) from TB_PRODUCTS"), 2);
    EXPECT_EQ(count(site.db(), "select count(*) from TB_SETUP"), 1);
}

// The start-up checks judge each table for itself. An empty setup table gets its row back, while a
// product table with any row in it, even one without keys 1 and 2, counts as filled.
TEST(SiteDatabase, EmptySetupRowIsRecreatedAndExistingProductsAreLeftAlone)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "delete from TB_SETUP");
    Sql::exec(db, "delete from TB_PRODUCTS");
    Sql::exec(db, "insert into TB_PRODUCTS (PID, SKU, DESCRIPTION) values (7, 1, 'Bagel')");
    // Setting the generator to 0 makes an unwanted repair visible: if the checks touched it, the
    // last expectation would no longer read 0.
    Sql::exec(db, "alter sequence GEN_PID restart with 0");
    ASSERT_TRUE(site.dm().PerformDBChecks());
    EXPECT_EQ(count(db, "select count(*) from TB_SETUP where SETUP_ID = 1 and SITE_ID = 0"), 1);
    EXPECT_EQ(count(db, "select count(*) from TB_PRODUCTS"), 1);
    EXPECT_EQ(count(db, "select gen_id(GEN_PID, 0) from rdb$database"), 0);
}

// A stored PIN carries its own salt in front of the hash, so losing the setup row must not lock
// out operators whose PINs were stored under the old salt.
TEST(SiteDatabase, OperatorsSignOnAfterTheSetupRowAndItsSaltAreRecreated)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (7, 'Anna', :P, 2, 'Y')",
              {{"P", site.dm().storedPin("1234")}});
    // The salt is read before the setup row goes, because it is compared with the new one after
    // the restart. Were the two equal, the sign-ons below would prove nothing.
    const QString oldSalt = site.dm().pinSalt();
    Sql::exec(db, "delete from TB_SETUP");
    site.stop();
    site.start(); // the start-up checks recreate the row, with a new salt
    ASSERT_NE(site.dm().pinSalt(), oldSalt);
    EXPECT_EQ(findOperatorByPin(site.db(), "1234").name, "Anna");
    EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kept()).type, ltEngineer);
    // An opId of 0 is how findOperatorByPin says that no operator matches.
    EXPECT_EQ(findOperatorByPin(site.db(), "4321").opId, 0);
    // An operator added now gets the new salt; both kinds sign on.
    Sql::exec(site.db(),
              "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (8, 'Ben', :P, 3, 'Y')",
              {{"P", site.dm().storedPin("5678")}});
    EXPECT_EQ(findOperatorByPin(site.db(), "5678").name, "Ben");
    EXPECT_EQ(findOperatorByPin(site.db(), "1234").name, "Anna");
}

// Stored PINs are PBKDF2-HMAC-SHA256 with 20,000 rounds, as any other implementation computes it
// (the values below are Python's hashlib.pbkdf2_hmac): stored PINs stay valid whatever library
// computes them.
TEST(PinHashing, IsStandardPbkdf2OfTheUtf8PinAndSalt)
{
    EXPECT_EQ(hashPin("2468", "a1b2c3"), "fac3baf0e4d80aacdbd2eb2dff3d2bc79bcff64aa119923f6afb889779b81074");
    // The salt contains a letter outside ASCII, which takes two bytes in UTF-8. Hashing it in
    // another encoding would give a different result, so this pins down the encoding as well as
    // the algorithm.
    EXPECT_EQ(hashPin("*7130#", QString::fromUtf8("Zürich")),
              "7901029a8fb373d3b042e9720721e8fa850b13cf1b988c4d97704793d2739815");
    // The stored form is the salt, a dollar sign and the hash, which is what lets a lookup
    // recompute the hash without the setup row.
    EXPECT_EQ(storedPinText("2468", "a1b2c3"),
              "a1b2c3$fac3baf0e4d80aacdbd2eb2dff3d2bc79bcff64aa119923f6afb889779b81074");
}

// Script 3 meets both forms at once: Anna's bare hash and the engineer's row, which this start has
// already written as salt, dollar sign and hash. Treating the second form like the first, on
// either run, would leave a PIN that no longer matches.
TEST(SiteDatabase, PinsStoredBeforeTheUpdateKeepWorking)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    // The form an older site stored: the bare hash, its salt only in the setup row.
    Sql::exec(db, "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (7, 'Anna', :P, 2, 'Y')",
              {{"P", hashPin("1234", site.dm().pinSalt())}});
    const QString update = shippedScript(3);
    ASSERT_FALSE(update.isEmpty());
    SiteDatabases::runScript(db, update);
    SiteDatabases::runScript(db, update); // a second run changes nothing
    EXPECT_EQ(findOperatorByPin(db, "1234").name, "Anna");
    EXPECT_EQ(findOperatorByPin(db, EngineerPin::kept()).type, ltEngineer);
}

// Settings written before the first start decide the PINs of the two start-up operators. The rows
// are found by recomputing the stored text with the salt of this site, so PIN, salt and operator
// type must all agree.
TEST(SiteDatabase, StartupPinsComeFromTheSettingsFile)
{
    TempSite site;
    site.writeSettings("[Setup]\nEngineerPin=4242\nDisplayPin=*99#\n");
    site.start();
    const QString salt = site.dm().pinSalt();
    EXPECT_EQ(count(site.db(), QStringLiteral("select count(*) from TB_OPERATORS where PASS = '%1' and OP_TYPE = 4")
                                   .arg(storedPinText("4242", salt))),
              1);
    EXPECT_EQ(count(site.db(), QStringLiteral("select count(*) from TB_OPERATORS where PASS = '%1' and OP_TYPE = 5")
                                   .arg(storedPinText("*99#", salt))),
              1);
}

// With the data folder out of reach, two messages are expected in order: the driver's own text
// first, then the report that the site is not connected.
TEST(SiteDatabase, WrongDatabasePathReportsTheDriverMessageAndChecksFail)
{
    TempSite site;
    // A folder below a plain file can never exist.
    QFile blocker(site.folder() + "blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    site.writeSettings("[Setup]\nRemoteDataFolder=" + site.folder() + "blocker/data/\n");
    // Created before the start, so that the count below takes in messages shown while starting as
    // well as those from the checks.
    ScriptedDialogs dialogs;
    Tdm& dm = site.start(false);
    EXPECT_FALSE(dm.PerformDBChecks());
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_FALSE(dialogs.errors.first().isEmpty());
    EXPECT_TRUE(dialogs.errors.last().contains("not connected"));
}

// The main database opens normally here. The case shows that the admin database alone is enough to
// fail the checks, with one message instead of two.
TEST(SiteDatabase, UnusableAdminDatabaseFailsTheChecksWithTheDriverMessage)
{
    TempSite site;
    // A folder where the admin database belongs: the engine cannot open it.
    ASSERT_TRUE(QDir().mkpath(site.folder() + "Data/OVAdmin.gdb"));
    ScriptedDialogs dialogs;
    Tdm& dm = site.start(false);
    EXPECT_TRUE(dm.conx().isOpen());
    EXPECT_FALSE(dm.PerformDBChecks());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_FALSE(dialogs.errors.first().isEmpty());
}

// A lost connection is told by the engine's error code, whatever the message of the statement
// that met it; any other error is just an error.
TEST(SiteDatabase, ALostConnectionIsToldByTheEnginesCodeNotByTheMessage)
{
    // The error numbers come from the Firebird header. The second list holds ordinary statement
    // errors, such as a duplicate key or a deadlock, and 0 for no engine code; mistaking those for
    // a lost connection would report one that is still alive.
    for (const long code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                            isc_lost_db_connection, isc_shutdown, isc_att_shutdown, isc_unavailable})
        EXPECT_TRUE(Sql::isLostConnectionCode(code)) << code;
    for (const long code : {isc_unique_key_violation, isc_update_conflict, isc_deadlock, isc_lock_conflict, 0L})
        EXPECT_FALSE(Sql::isLostConnectionCode(code)) << code;

    TempSite site;
    ScriptedDialogs dialogs;
    site.start();
    QStringList lost;
    // The handler refers to the local list, so it has to be cleared again before this test ends.
    Sql::setConnectionLostHandler([&](const QString& message) { lost << message; });
    // The clone copies the connection settings under a new name but is not open, hence the
    // explicit open. Two attachments are needed so that one can shut down the other.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(site.db(), "second-connection");
    ASSERT_TRUE(other.open());
    // An error on a live connection: not lost, whatever its words.
    try {
        // The start-up row already has SETUP_ID 1, so this insert breaks the key on a connection
        // that is otherwise fine.
        Sql::exec(other, "insert into TB_SETUP (SETUP_ID) values (1)");
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const DbError& error) {
        EXPECT_FALSE(error.connectionLost());
    }
    EXPECT_TRUE(lost.isEmpty());
    // The attachment is shut down from elsewhere, as a stopping server does.
    Sql::exec(site.db(), "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection");
    try {
        Sql::scalar(other, "select count(*) from TB_SETUP");
        ADD_FAILURE() << "a statement ran on a shut-down attachment";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.connectionLost()) << error.message().toStdString();
    }
    // One call in all: the duplicate key did not reach the handler, and the lost attachment was
    // reported once.
    EXPECT_EQ(lost.size(), 1);
    Sql::setConnectionLostHandler({});
    site.dm().conx(); // the site's own connection still works
    EXPECT_NO_THROW(Sql::scalar(site.db(), "select count(*) from TB_SETUP"));
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("second-connection");
}

// The open transaction must read what others have committed since it began. Under Firebird's
// snapshot isolation the second count would still equal the first, and a till holding a
// transaction open would miss new orders.
TEST(SiteDatabase, ATransactionKeptOpenSeesWhatAnotherConnectionCommits)
{
    TempSite site;
    ScriptedDialogs dialogs;
    QSqlDatabase db = site.start().conx();
    {
        // The second connection lives in its own block, so its handle is gone before
        // removeDatabase is called below.
        QSqlDatabase other =
            SiteDatabases::open(QStringLiteral("other-till"), db.databaseName(), db.userName(), db.password());
        ASSERT_TRUE(db.transaction());
        // Counting once before the other connection inserts makes sure that the transaction has
        // already read the table, so the second count really tests what it sees later.
        const int before = count(db, "select count(*) from TB_TRANSACTIONS");
        newOrder(other);
        EXPECT_EQ(count(db, "select count(*) from TB_TRANSACTIONS"), before + 1);
        db.rollback();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-till"));
}

// A cursor names its columns as the engine describes them: each name must give the column the
// driver's own record gives under that name, money and quantity columns (scaled numbers)
// included, aliases and names asked in small letters too.
TEST(SqlCursorNames, EachNameReadsTheColumnTheDriversRecordGivesIt)
{
    TempSite site;
    ScriptedDialogs dialogs;
    const QSqlDatabase db = site.start().conx();
    Sql::exec(db, "insert into TB_TRANSACTIONS (STATUS, PRICE, ORIGIN) values (10, 12.3456, 0)");
    // The statements cover plain columns, a computed value under an alias, a quoted alias that
    // keeps its small letters and space, aggregates without an alias, a null number and a whole
    // row with a constant added.
    const char* statements[] = {
        "select t.TAID, t.PRICE, t.COMMITTED, t.STATUS from TB_TRANSACTIONS t",
        "select t.PRICE * 2 as DOUBLED, 'kept' as \"lower case\", t.TAID as ORDER_KEY from TB_TRANSACTIONS t",
        "select count(*), max(t.PRICE), cast(null as numeric(18, 4)) as NOTHING from TB_TRANSACTIONS t",
        "select s.*, 1 as ONE from TB_SETUP s",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        SqlCursor cursor(Sql::exec(db, statement));
        const QSqlRecord record = cursor.query().record();
        // Without this check, a record with no fields would skip the loop below and the statement
        // would pass untested.
        ASSERT_GT(record.count(), 0);
        ASSERT_TRUE(cursor.next());
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(cursor.has(name.toLower()));
            // Reading by name is compared with reading by position i in the same row, so a name
            // mapped to the wrong column shows up as soon as the two values differ.
            EXPECT_EQ(cursor.value(name), cursor.query().value(i));
            EXPECT_EQ(cursor.value(name.toLower()), cursor.query().value(i));
        }
        EXPECT_FALSE(cursor.has("NO_SUCH_COLUMN"));
    }
    SqlCursor money(Sql::exec(db, "select first 1 t.PRICE from TB_TRANSACTIONS t order by t.TAID desc"));
    ASSERT_TRUE(money.next());
    // All four decimals must survive the reading of a scaled number; a result of 12.35 or 123456
    // would fail here.
    EXPECT_DOUBLE_EQ(money.number("PRICE"), 12.3456);
}

// Prices include VAT, so the VAT share is price × rate / (100 + rate). For 3.51 at 20 that is
// 70.20 / 120 = 0.585, which rounds up to 0.59 and leaves a net of 2.92.
TEST(OrderValues, LineVatIsExactAndRoundedHalfUpToTheCent)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    struct Case {
        double rate, price, vat;
    };
    const Case cases[] = {
        {20, 3.51, 0.59},   // 0.585 exactly: a binary fraction gave 0.58
        {20, 7.77, 1.30},   // 1.295
        {20, 4.50, 0.75},   // exact
        {17.5, 4.37, 0.65}, // 0.6509
        {5.5, 10.00, 0.52}, // 0.5213
        {0, 3.51, 0.00},
    };
    const int taid = newOrder(db);
    for (const Case& c : cases) {
        Sql::exec(db, "insert into TB_VAT_CODES (VCODE, VRATE, VTYPE) values (1, :R, 1)", {{"R", c.rate}});
        // Each case adds a VAT code of its own, and the highest VATID is the one just inserted, so
        // the product gets the rate of this case.
        const int product = addProduct(db, "Item", c.price, count(db, "select max(VATID) from TB_VAT_CODES"));
        const int line = addLine(db, taid, product, c.price);
        QSqlQuery l = Sql::exec(db, "select VAT, NET from TB_TRANSACTION_LINES where TALID = :L", {{"L", line}});
        ASSERT_TRUE(l.next());
        // Comparing text with four decimals hides the noise of binary fractions but still shows an
        // unrounded amount: 0.5850 is not 0.5900.
        EXPECT_EQ(QString::number(l.value(0).toDouble(), 'f', 4), QString::number(c.vat, 'f', 4))
            << c.price << " at " << c.rate;
        EXPECT_EQ(QString::number(l.value(1).toDouble(), 'f', 4), QString::number(c.price - c.vat, 'f', 4))
            << c.price << " at " << c.rate;
    }
}

// Follows one order through its life and checks after each step what the database has worked out.
// The steps build on each other, so changing a price or quantity early on shifts the totals
// expected later.
TEST(OrderValues, TotalsVatLocationAndJournalAreKeptByTheDatabase)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "insert into TB_VAT_CODES (VCODE, VRATE, VTYPE) values (1, 20, 1)");
    const int vatId = count(db, "select max(VATID) from TB_VAT_CODES");
    const int blt = addProduct(db, "BLT", 4.50, vatId);
    const int soup = addProduct(db, "Soup", 3.25);

    const int taid = newOrder(db);
    EXPECT_EQ(orderValue(db, taid, "STATUS"), 0);
    EXPECT_EQ(orderValue(db, taid, "DELIVERY_LOCATION"), 0);
    const int line = addLine(db, taid, blt, 4.50, 2);
    addLine(db, taid, soup, 3.25);
    // Two BLTs at 4.50 make 9.00, and one soup at 3.25 brings the order to 12.25.
    EXPECT_DOUBLE_EQ(orderValue(db, taid, "PRICE"), 12.25);

    QSqlQuery l =
        Sql::exec(db, "select LINE_TOTAL, VATID, VAT, NET from TB_TRANSACTION_LINES where TALID = :L", {{"L", line}});
    ASSERT_TRUE(l.next());
    EXPECT_DOUBLE_EQ(l.value(0).toDouble(), 9.00);
    EXPECT_EQ(l.value(1).toInt(), vatId);
    // The line total of 9.00 includes 20 percent, so the VAT is 9.00 × 20 / 120 = 1.50 and the net
    // 7.50.
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 1.50);
    EXPECT_DOUBLE_EQ(l.value(3).toDouble(), 7.50);

    // An extra portion adds its price per item; removing it takes it off again.
    Sql::exec(db, "insert into TB_INGREDIENTS (SID, DESCRIPTION) values (11, 'Cheese')");
    const int cheese = count(db, "select IID from TB_INGREDIENTS where SID = 11");
    Sql::exec(db, "insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE, MANDATORY) values (:P, :I, 0.60, 'N')",
              {{"P", blt}, {"I", cheese}});
    Sql::exec(db, "insert into TB_LINE_INGREDIENTS (TALID, IID, QDEF) values (:L, :I, 2)",
              {{"L", line}, {"I", cheese}});
    // The extra costs 0.60 for each of the two BLTs: 12.25 + 1.20 = 13.45.
    EXPECT_DOUBLE_EQ(orderValue(db, taid, "PRICE"), 13.45);
    Sql::exec(db, "update TB_TRANSACTION_LINES set QTY = 1 where TALID = :L", {{"L", line}});
    // With one BLT left the order is 4.50 + 0.60 + 3.25 = 8.35. The extra follows the quantity of
    // the line, not the QDEF of 2, which has not changed.
    EXPECT_DOUBLE_EQ(orderValue(db, taid, "PRICE"), 8.35);
    Sql::exec(db, "delete from TB_LINE_INGREDIENTS where TALID = :L", {{"L", line}});
    // Without the extra, 4.50 + 3.25 = 7.75 remains.
    EXPECT_DOUBLE_EQ(orderValue(db, taid, "PRICE"), 7.75);

    // The location line sets the service option.
    Sql::exec(db, "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS, QTY) values (:T, 2, 0, 5, 1)",
              {{"T", taid}});
    EXPECT_EQ(orderValue(db, taid, "DELIVERY_LOCATION"), 2);

    // Committing the order makes the database write its journal: one 'Ordered' row for the order
    // and two rows of type 20, although the order holds three lines by now, counting the location
    // line.
    Sql::exec(db, "update TB_TRANSACTIONS set STATUS = 10, COMMITTED = 'now' where TAID = :TAID", {{"TAID", taid}});
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from TB_JOURNAL where TAID = %1 and JTYPE = 10 and "
                                       "JSUBTYPE = 10 and DESCRIPTION = 'Ordered'")
                            .arg(taid)),
              1);
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from TB_JOURNAL where TAID = %1 and JTYPE = 20").arg(taid)), 2);
    // Swapping the product of a line after the order is committed leaves a row of type 21 that
    // carries the description of the new product.
    Sql::exec(db, "update TB_TRANSACTION_LINES set PID = :S where TALID = :L", {{"S", soup}, {"L", line}});
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from TB_JOURNAL where TAID = %1 and JTYPE = 21 and "
                                       "DESCRIPTION = 'Soup'")
                            .arg(taid)),
              1);

    // A line total written by the caller (till import) is kept.
    Sql::exec(db, "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY, LINE_TOTAL) values (:T, :P, 1, 1, 0.80)",
              {{"T", taid}, {"P", soup}});
    // Price times quantity would be 1.00, so finding 0.80 shows that the given total was not
    // recalculated.
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES where TAID = %1 and "
                                       "LINE_TOTAL = 0.80")
                            .arg(taid)),
              1);
}

// Day periods are rows with PTYPE 2, open while ENDED is null. The first order of a day opens one
// and later orders join it, so neither needs to be set up by the test.
TEST(OrderValues, DayNumbersBarcodesAndTheTradingDay)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    EXPECT_EQ(count(db, "select count(*) from TB_TRANSACTION_PERIODS"), 0);

    const int first = newOrder(db);
    const int second = newOrder(db);
    EXPECT_EQ(count(db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is null"), 1);
    EXPECT_EQ(orderValue(db, first, "DAY_ORDER_NUMBER"), 1);
    EXPECT_EQ(orderValue(db, second, "DAY_ORDER_NUMBER"), 2);

    const QString barcode =
        Sql::scalar(db, "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", first}}).toString();
    EXPECT_TRUE(validEan13(barcode)) << barcode.toStdString();
    EXPECT_TRUE(barcode.startsWith('2'));
    EXPECT_NE(barcode,
              Sql::scalar(db, "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", second}}).toString());

    // A till order keeps its own number; closing the day starts the count again.
    Sql::exec(
        db, "insert into TB_TRANSACTIONS (TAID, PRICE, DAY_ORDER_NUMBER) values (next value for GEN_TAID, 0, 1000042)");
    Sql::exec(db, "update TB_TRANSACTION_PERIODS set ENDED = 'now' where PTYPE = 2");
    const int nextDay = newOrder(db);
    EXPECT_EQ(orderValue(db, nextDay, "DAY_ORDER_NUMBER"), 1);
    EXPECT_EQ(count(db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2"), 2);
    // The new day is a second row numbered 2; the closed one stays.
    EXPECT_EQ(count(db, "select max(PNO) from TB_TRANSACTION_PERIODS where PTYPE = 2"), 2);
}

TEST(OrderValues, ASiteWithSeveralOpenDaysKeepsTheNewestAndItsCountAfterTheUpdate)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    // The state an older site can be in after tills raced on the first orders of a day: two
    // open days and the day's count in the old generator.
    for (const char* sql : {"drop index UX_PERIODS_OPEN_DAY", "alter trigger TB_TRANSACTION_PERIODS_BI inactive",
                            "alter trigger TB_TRANSACTION_PERIODS_BU inactive"})
        Sql::execDirect(db, sql);
    for (int key : {5, 6})
        Sql::exec(db, "insert into TB_TRANSACTION_PERIODS (TAPID, PNO, PTYPE, STARTED) values (:K, :K2, 2, 'now')",
                  {{"K", key}, {"K2", key}});
    // The generator now stands at 7, as if seven orders had been numbered today. The script has to
    // carry this over, so the next order gets 8.
    Sql::execDirect(db, "alter sequence GEN_DAY_ORDER_NO restart with 7");

    const QString update = shippedScript(2);
    ASSERT_FALSE(update.isEmpty());
    SiteDatabases::runScript(db, update);

    EXPECT_EQ(count(db, "select TAPID from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is null"), 6);
    EXPECT_EQ(count(db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is null"), 1);
    EXPECT_EQ(orderValue(db, newOrder(db), "DAY_ORDER_NUMBER"), 8);
    // Run again (a recreated setup row runs every script anew), the count is kept.
    SiteDatabases::runScript(db, update);
    // A second run must not fetch the old generator value again, which would hand out 8 twice.
    EXPECT_EQ(orderValue(db, newOrder(db), "DAY_ORDER_NUMBER"), 9);
}

TEST(OrderValues, CashCountTotalAndDefaults)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "insert into TB_CASH_BREAKDOWN (CBID, CBTYPE, OPID, DENQ00005, DENQ01000, DENQ50000) "
                  "values (next value for GEN_CBID, 2, 1, 3, 2, 1)");
    // The digits in the column names give the denomination in cents: 3 × 0.05 + 2 × 10.00 + 1 ×
    // 500.00 = 520.15.
    EXPECT_DOUBLE_EQ(Sql::scalar(db, "select DENVTOTAL from TB_CASH_BREAKDOWN").toDouble(), 520.15);
    EXPECT_FALSE(Sql::scalar(db, "select CREATED from TB_CASH_BREAKDOWN").isNull());
    Sql::exec(db, "insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (0, 4, 1, 'x')");
    EXPECT_FALSE(Sql::scalar(db, "select TS from TB_JOURNAL").isNull());
}

// Payments, voided lines and product ingredients are filled but missing from the list of deletes,
// so they still point at the order and the product when those go. The deletes must succeed all the
// same.
TEST(OrderValues, ClearDatabaseDeleteOrderSucceedsWithChildRowsLeft)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    const int pid = addProduct(db, "Wrap", 5);
    const int taid = newOrder(db);
    const int line = addLine(db, taid, pid, 5);
    Sql::exec(db, "insert into TB_LINE_INGREDIENTS (TALID, IID) values (:L, 1)", {{"L", line}});
    Sql::exec(db, "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, 5)", {{"T", taid}});
    Sql::exec(db, "insert into TB_LINE_VOIDS (TAID, TALID, OPID, PID, QTY, TTL) values (:T, :L, 1, :P, 1, 5)",
              {{"T", taid}, {"L", line}, {"P", pid}});
    Sql::exec(db, "insert into TB_PRODUCT_INGREDIENTS (PID, IID) values (:P, 1)", {{"P", pid}});
    for (const char* table :
         {"TB_JOURNAL", "TB_LINE_INGREDIENTS", "TB_TRANSACTION_LINES", "TB_TRANSACTIONS", "TB_INGREDIENTS",
          "TB_PRODUCTS", "TB_SUBGROUPS", "TB_GROUPS", "TB_DEPARTMENTS", "TB_OPERATORS"})
        EXPECT_NO_THROW(Sql::exec(db, QStringLiteral("delete from ") + QLatin1String(table))) << table;
}

// Both the threshold and the resulting status depend on where the order stands. Unfinished orders
// (0 and 5) end at 99, 10 and 15 at 20, 31 and 32 at 30, while young orders and those already at
// 20 stay as they are.
TEST(Cleanup, StaleOrdersAreCancelledOrClosedWhenDue)
{
    TempSite site;
    QDateTime now = QDateTime::currentDateTime();
    // The source reads the local variable each time it is asked, so moving the variable forward
    // moves the program's clock. It is set before the start, so the first due time is reckoned
    // from the same clock.
    Clock::setSource([&] { return now; });
    site.start();
    const QSqlDatabase db = site.db();
    auto orderWith = [&](int status, int ageSeconds) {
        const int taid = newOrder(db);
        // The status and start time are written after the insert, which lets an order appear to be
        // any age without waiting.
        Sql::exec(db, "update TB_TRANSACTIONS set STATUS = :S, STARTED = :T where TAID = :A",
                  {{"S", status}, {"T", makeSQLTime(now.addSecs(-ageSeconds))}, {"A", taid}});
        return taid;
    };
    struct Case {
        int status, age, expected;
    };
    const Case cases[] = {{0, 4000, 99}, {5, 4000, 99},  {0, 100, 0},    {10, 4000, 20}, {15, 4000, 20},
                          {19, 100, 19}, {31, 4000, 30}, {32, 4000, 30}, {32, 100, 32},  {20, 4000, 20}};
    QList<int> orders;
    for (const Case& c : cases)
        orders << orderWith(c.status, c.age);

    site.dm().Timer1Timer(); // not due yet: nothing changes
    EXPECT_EQ(orderValue(db, orders[0], "STATUS"), 0);

    // The first cleanup falls due within 61 seconds of the start. The added minute also ages the
    // young orders to 161 seconds, still short of the limit.
    now = now.addSecs(61);
    site.dm().Timer1Timer();
    for (int i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orderValue(db, orders[i], "STATUS"), cases[i].expected) << "case " << i;
    EXPECT_EQ(site.dm().nextCleanupDue(), now.addSecs(300));
    EXPECT_TRUE(site.dm().Timer1().isActive());
    // The source refers to a local variable that is destroyed before the site is, so it has to be
    // cleared here.
    Clock::setSource({});
}

// A setting of 0 switches the cancelling off instead of making every order stale at once. An order
// from 2001 would exceed any real limit, yet its status must stay 0 while the next run is still
// set 300 seconds ahead.
TEST(Cleanup, ZeroSecondsNeverCancelsButStillReschedules)
{
    TempSite site;
    site.writeSettings("[Setup]\nCancelTransactionAfterSeconds=0\n");
    QDateTime now = QDateTime::currentDateTime();
    Clock::setSource([&] { return now; });
    site.start();
    const int taid = newOrder(site.db());
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STARTED = '2001-01-01' where TAID = :A", {{"A", taid}});
    now = now.addSecs(61);
    site.dm().Timer1Timer();
    EXPECT_EQ(orderValue(site.db(), taid, "STATUS"), 0);
    EXPECT_EQ(site.dm().nextCleanupDue(), now.addSecs(300));
    Clock::setSource({});
}

TEST(Lookups, GenerateNextIdSkipsUsedKeysAndIdentifiersAreChecked)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    const int taid = newOrder(db);
    // Lines 1 and 2 exist already (inserted with explicit keys), so the generator's 1 and 2 are skipped.
    Sql::exec(db, "insert into TB_TRANSACTION_LINES (TALID, TAID, PID, PRICE) values (1, :T, 1, 0)", {{"T", taid}});
    Sql::exec(db, "insert into TB_TRANSACTION_LINES (TALID, TAID, PID, PRICE) values (2, :T, 1, 0)", {{"T", taid}});
    EXPECT_EQ(GenerateNextID(db, "GEN_TALID", "TB_TRANSACTION_LINES", "TALID"), 3);

    EXPECT_EQ(GetTableFieldByName(db, "TB_PRODUCTS", "PID", 2, "DESCRIPTION"), "Take Out");
    EXPECT_EQ(GetTableFieldByName(db, "TB_PRODUCTS", "PID", 999, "DESCRIPTION"), "");
    // Table and field names become part of the statement, so a name carrying further SQL must be
    // refused with a DbError instead of being run. An unknown generator ends in the same
    // exception.
    EXPECT_THROW(GetTableFieldByName(db, "TB_PRODUCTS", "PID", 1, "DESCRIPTION from TB_OPERATORS --"), DbError);
    EXPECT_THROW(GetTableFieldByName(db, "TB_PRODUCTS; drop table TB_SETUP", "PID", 1, "PID"), DbError);
    EXPECT_THROW(GenerateNextID(db, "GEN_NOPE", "TB_TRANSACTION_LINES", "TALID"), DbError);
}

TEST(EngineerPinOfASite, ANewSiteMakesItsOwnAndKeepsItForItsUserAlone)
{
    TempSite site;
    site.start();
    const QString pin = EngineerPin::kept();
    EXPECT_TRUE(QRegularExpression("^\\*\\d{6}#$").match(pin).hasMatch()) << pin.toStdString();
    // Qt reports owner bits as well as user, group and other bits; the mask leaves the owner bits
    // out, so the comparison is about the last three alone.
    EXPECT_EQ(QFileInfo(EngineerPin::keptFile()).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(findOperatorByPin(site.db(), pin).type, ltEngineer);
    EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kDocumented).opId, 0);
    // The log says where it is, never what it is.
    QString log;
    for (const QString& name : QDir(site.folder() + "logs").entryList({"*.log"})) {
        QFile file(site.folder() + "logs/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(file.readAll());
    }
    EXPECT_TRUE(log.contains("The engineer PIN of this site is in " + EngineerPin::keptFile())) << log.toStdString();
    EXPECT_FALSE(log.contains(pin));
    // Later starts keep it.
    site.stop();
    site.start();
    EXPECT_EQ(EngineerPin::kept(), pin);
    EXPECT_EQ(findOperatorByPin(site.db(), pin).type, ltEngineer);
}

// Whether the documented PIN is replaced depends on the settings: a site that names no PIN gets
// its own, one that names it explicitly keeps it and no PIN file is made.
TEST(EngineerPinOfASite, ASiteStillOnTheDocumentedPinGetsItsOwnAtTheNextStart)
{
    struct Case {
        const char* name;
        const char* settings;
        bool replaced;
    };
    const Case cases[] = {
        {"no PIN in the settings", "", true},
        {"the settings name the documented one", "[Setup]\nEngineerPin=*7130#\n", false},
    };
    for (const Case& c : cases) {
        TempSite site;
        site.writeSettings(c.settings);
        site.start();
        // What a site made before sites had their own PINs stored.
        Sql::exec(site.db(), "update TB_OPERATORS set PASS = :P where OP_TYPE = 4",
                  {{"P", site.dm().storedPin(EngineerPin::kDocumented)}});
        // The first start may already have made a PIN file. Removing it, together with the update
        // above, leaves the site as if it had never had a PIN of its own.
        QFile::remove(EngineerPin::keptFile());
        site.stop();
        site.start();
        EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kDocumented).opId == 0, c.replaced) << c.name;
        EXPECT_EQ(QFileInfo::exists(EngineerPin::keptFile()), c.replaced) << c.name;
        if (c.replaced) {
            EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kept()).type, ltEngineer) << c.name;
        }
    }
}

TEST(OperatorPinChange, APinIsChangedOnlyToOneNobodyElseHasAndTheChangeIsJournalledWithoutIt)
{
    TempSite site;
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (7, 'Anna', :P, 2, 'Y')",
              {{"P", site.dm().storedPin("2222")}});
    Sql::exec(db, "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (8, 'Gone', :P, 3, 'N')",
              {{"P", site.dm().storedPin("4444")}});
    // Both operators are looked up by their present PINs before the cases run, since those PINs
    // change along the way.
    const int anna = findOperatorByPin(db, "2222").opId;
    const int engineer = findOperatorByPin(db, EngineerPin::kept()).opId;
    struct Case {
        const char* name;
        int who;
        const char* pin;
        const char* refusal; // empty: changed
    };
    // The cases run in this order on the same database. The first three are refused and change
    // nothing, so Anna still has her first PIN when the fourth gives her the one held by an
    // inactive operator.
    const Case cases[] = {
        {"too short", anna, "123", "at least 4 keys"},
        {"a key the pad lacks", anna, "12a4", "at least 4 keys"},
        {"the engineer's", anna, "", "That PIN is Engineer's"}, // filled in below
        {"an inactive operator's is free", anna, "4444", ""},
        {"the engineer's own, new", engineer, "*2468#", ""},
    };
    for (const Case& c : cases) {
        // The engineer's PIN is made at the start and cannot stand in the table, so an empty text
        // means the PIN currently kept.
        const QString pin = QString(c.pin).isEmpty() ? EngineerPin::kept() : QString(c.pin);
        const QString refusal = OperatorPins::change(db, c.who, pin, site.dm().pinSalt(), "Till 3");
        if (QString(c.refusal).isEmpty()) {
            EXPECT_EQ(refusal, "") << c.name;
            EXPECT_EQ(findOperatorByPin(db, pin).opId, c.who) << c.name;
        } else {
            EXPECT_TRUE(refusal.contains(c.refusal)) << c.name << ": " << refusal.toStdString();
        }
    }
    EXPECT_EQ(findOperatorByPin(db, "2222").opId, 0); // Anna's old PIN is gone
    EXPECT_EQ(EngineerPin::kept(), "*2468#");          // the engineer's kept PIN follows
    const QStringList journalled = [&] {
        QStringList rows;
        for (QSqlQuery q = Sql::exec(db, "select DESCRIPTION from TB_JOURNAL where DESCRIPTION starting 'PIN of'");
             q.next();)
            rows << q.value(0).toString();
        return rows;
    }();
    // Five attempts leave two rows, one for each change that went through, and neither text
    // contains a PIN.
    EXPECT_EQ(journalled, QStringList({"PIN of Anna changed at the engineer screen of Till 3",
                                       "PIN of Engineer changed at the engineer screen of Till 3"}));
}

TEST(SiteDatabase, TheSitesDatabasesAreWrittenByItsUserAlone)
{
    TempSite site;
    site.start();
    const QStringList databases = {site.dm().settings().mainDatabase(), site.dm().settings().adminDatabase()};
    const auto modes = [&] {
        QList<int> found;
        for (const QString& file : databases)
            found << int(QFileInfo(file).permissions() & 0x0777);
        return found;
    };
    // Read and write for the user and read for the group, or 0640 in Unix terms; the check covers
    // both databases.
    const int private_ = int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_EQ(modes(), QList<int>({private_, private_})); // as made (the engine makes them 0660)
    // Left group-writable by an older version: the next start takes that away.
    site.stop();
    for (const QString& file : databases)
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    site.start();
    EXPECT_EQ(modes(), QList<int>({private_, private_}));
}
