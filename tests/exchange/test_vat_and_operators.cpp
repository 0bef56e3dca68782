// Head office's VAT codes and operator lists, imported into a real site database, with file
// text that must never reach SQL unchecked.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/EngineerPin.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/VatAndOperatorImport.h"
#include "shell/OperatorLogon.h"

#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QDomDocument xml(const QString& body)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent("<Root><Header><FileType>X</FileType></Header>" + body + "</Root>"));
    return doc;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { site.start(); }
    QVariant value(const QString& sql, SqlParams params = {}) { return Sql::scalar(site.db(), sql, params); }
    // Runs an import in its own transaction, as the update check does.
    template <typename F>
    void inTransaction(F import)
    {
        Transaction transaction(site.db());
        import();
        transaction.commit();
    }
    TempSite site;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ImportTest, VatCodesMatchByCodeThenByRateAndTypeElseAreAdded)
{
    Sql::exec(site.db(), "insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (1, 1, 20, 1)");
    Sql::exec(site.db(), "insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (2, 2, 5, 3)");
    inTransaction([&] {
        ImportVATCodesFile(site.db(), xml("<Body>"
                                          "<Code VCODE=\"1\"><VRATE>17.5</VRATE></Code>"              // by code
                                          "<Code VCODE=\"5\"><VRATE>5</VRATE><VTYPE>3</VTYPE></Code>" // rate+type
                                          "<Code VCODE=\"9\"><VRATE>0</VRATE><VTYPE>2</VTYPE></Code>" // new
                                          "<Code VCODE=\"0\"><VRATE>99</VRATE></Code>"                // skipped
                                          "<Code><VRATE>98</VRATE></Code>"                            // skipped
                                          "<Code VCODE=\"12\"/>"                                      // code only
                                          "</Body>"));
    });
    EXPECT_DOUBLE_EQ(value("select VRATE from TB_VAT_CODES where VATID = 1").toDouble(), 17.5);
    EXPECT_EQ(value("select VCODE from TB_VAT_CODES where VATID = 2").toInt(), 5); // took the code over
    EXPECT_EQ(value("select VTYPE from TB_VAT_CODES where VCODE = 9").toInt(), 2);
    EXPECT_EQ(value("select count(*) from TB_VAT_CODES where VCODE = 12").toInt(), 1);
    EXPECT_EQ(value("select count(*) from TB_VAT_CODES where VRATE in (98, 99)").toInt(), 0);
    EXPECT_EQ(value("select count(*) from TB_VAT_CODES").toInt(), 4);
}

TEST_F(ImportTest, AnElementThatNamesNoColumnFailsTheFileBeforeAnySqlIsBuiltFromIt)
{
    struct Case {
        const char* name;
        QString body;
        QString message;
    };
    const Case cases[] = {
        {"an unknown column", "<Body><Code VCODE=\"3\"><RATE>5</RATE></Code></Body>",
         "The element RATE names no column of TB_VAT_CODES."},
        {"a name carrying SQL", "<Body><Code VCODE=\"3\"><VRATE_x002C_VCODE>1</VRATE_x002C_VCODE></Code></Body>",
         "The element VRATE_x002C_VCODE names no column of TB_VAT_CODES."},
    };
    for (const Case& c : cases) {
        try {
            ImportVATCodesFile(site.db(), xml(c.body));
            ADD_FAILURE() << c.name << ": imported";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
        EXPECT_EQ(value("select count(*) from TB_VAT_CODES").toInt(), 0) << c.name;
    }
    // Text that is not a name at all cannot even be an element: the file is not XML.
    QDomDocument doc;
    EXPECT_FALSE(doc.setContent(QStringLiteral("<Root><Body><Code VCODE=\"3\"><VRATE=1;drop table X>1</VRATE=1;drop "
                                               "table X></Code></Body></Root>")));
    // A value is a parameter: quotes and statements in it are stored as text.
    Transaction transaction(site.db());
    ImportOperatorFile(site.db(),
                       xml("<Body><Operator OPTAG=\"7\"><OPNAME>x', OP_TYPE = 3 where 1=1 --</OPNAME>"
                           "<PASS>7777</PASS></Operator></Body>"),
                       site.dm().pinSalt());
    transaction.commit();
    EXPECT_EQ(value("select OPNAME from TB_OPERATORS where OPTAG = 7").toString(), "x', OP_TYPE = 3 where 1=1 --");
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where OP_TYPE = 3").toInt(), 0);
}

TEST_F(ImportTest, AnOperatorFileIsTheWholeListWithPinsStoredHashed)
{
    // The start-up rows include the built-in engineer and preparation display operators.
    const int builtIn = value("select count(*) from TB_OPERATORS").toInt();
    ASSERT_GT(builtIn, 0);
    inTransaction([&] {
        ImportOperatorFile(site.db(),
                           xml("<Body><Operator OPTAG=\"21\"><OPNAME>Olga</OPNAME><PASS>2468</PASS>"
                               "<OP_TYPE>2</OP_TYPE></Operator><Operator OPTAG=\"0\"><OPNAME>Nobody</OPNAME>"
                               "</Operator></Body>"),
                           site.dm().pinSalt());
    });
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where IS_ACTIVE = 'Y' and OP_TYPE not in (4, 5)").toInt(), 1);
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where OPNAME = 'Nobody'").toInt(), 0);
    const QString stored = value("select PASS from TB_OPERATORS where OPTAG = 21").toString();
    EXPECT_FALSE(stored.contains("2468"));
    const LogonResult olga = findOperatorByPin(site.db(), "2468");
    EXPECT_EQ(olga.name, "Olga");
    EXPECT_EQ(olga.type, ltOperator);
    const int olgaKey = olga.opId;

    // The next list renames her: the same OPTAG keeps her OPID (and her past orders).
    inTransaction([&] {
        ImportOperatorFile(site.db(), xml("<Body><Operator OPTAG=\"21\"><OPNAME>Olga B</OPNAME></Operator></Body>"),
                           site.dm().pinSalt());
    });
    EXPECT_EQ(value("select OPID from TB_OPERATORS where OPNAME = 'Olga B'").toInt(), olgaKey);
    EXPECT_EQ(findOperatorByPin(site.db(), "2468").opId, olgaKey);

    // A new list gives her PIN to an operator of another number: the active one signs on.
    inTransaction([&] {
        ImportOperatorFile(site.db(),
                           xml("<Body><Operator OPTAG=\"22\"><OPNAME>Olga C</OPNAME><PASS>2468</PASS>"
                               "<OP_TYPE>2</OP_TYPE></Operator></Body>"),
                           site.dm().pinSalt());
    });
    EXPECT_EQ(findOperatorByPin(site.db(), "2468").name, "Olga C");

    // A file without a body leaves none of head office's operators active; the built-in
    // engineer still signs on.
    inTransaction([&] { ImportOperatorFile(site.db(), xml(QString()), site.dm().pinSalt()); });
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where IS_ACTIVE = 'Y' and OP_TYPE not in (4, 5)").toInt(), 0);
    EXPECT_EQ(findOperatorByPin(site.db(), "2468").opId, 0);
    EXPECT_FALSE(EngineerPin::kept().isEmpty());
    EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kept()).type, ltEngineer);
}

// The shipped example file gives tag 1 (the engineer's) to a kiosk operator: the engineer stays
// the engineer, on every import and after a restart, and no second engineer appears.
TEST_F(ImportTest, AnOperatorFileNeverTouchesTheBuiltInOperators)
{
    QFile example(QStringLiteral(ORVANTA_SOURCE_DIR) + "/db/demo/exchange/OPERATORS.XML");
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&example));
    const QString engineerPin = EngineerPin::kept(); // the site's own
    const auto engineers = [&] { return value("select count(*) from TB_OPERATORS where OP_TYPE = 4").toInt(); };
    for (int round = 0; round < 2; ++round) {
        inTransaction([&] { ImportOperatorFile(site.db(), doc, site.dm().pinSalt()); });
        EXPECT_TRUE(site.dm().PerformDBChecks()); // as at the next start
        EXPECT_EQ(findOperatorByPin(site.db(), engineerPin).type, ltEngineer) << round;
        EXPECT_EQ(findOperatorByPin(site.db(), "1111").type, ltCustomer) << round;
        EXPECT_EQ(findOperatorByPin(site.db(), "1111").name, "Kiosk") << round;
        EXPECT_EQ(engineers(), 1) << round;
        EXPECT_EQ(value("select count(*) from TB_OPERATORS where OP_TYPE = 5").toInt(), 1) << round;
    }
    // An operator of the engineer's type brought in some other way does not stand in for the
    // built-in one: a missing built-in engineer is made again.
    Sql::exec(site.db(), "delete from TB_OPERATORS where OP_TYPE = 4");
    Sql::exec(site.db(), "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                         "values (99, 'Planted', 'x', 4, 'Y')");
    EXPECT_TRUE(site.dm().PerformDBChecks());
    // made again with a new PIN of the site's own, kept as the first was
    EXPECT_NE(EngineerPin::kept(), engineerPin);
    EXPECT_EQ(findOperatorByPin(site.db(), EngineerPin::kept()).name, "Engineer");
}

// A record that would make an engineer or a display operator, or gives a PIN too short to keep
// anyone out, is left out; the rest of the file applies, so staff missing from it are switched
// off, and the site's built-in engineer and display operators stay as they are.
TEST_F(ImportTest, AnOperatorRecordThatCannotBeAppliedIsSkippedAndTheRestOfTheFileApplies)
{
    const std::pair<const char*, int> cases[] = {
        {"<Operator OPTAG=\"31\"><OPNAME>Pat</OPNAME><PASS></PASS><OP_TYPE>3</OP_TYPE></Operator>", 31},
        {"<Operator OPTAG=\"32\"><OPNAME>Pat</OPNAME><PASS>12</PASS><OP_TYPE>2</OP_TYPE></Operator>", 32},
        {"<Operator OPTAG=\"33\"><OPNAME>Pat</OPNAME><OP_TYPE>2</OP_TYPE></Operator>", 33},
        {"<Operator OPTAG=\"34\"><OPNAME>Pat</OPNAME><PASS>9999</PASS><OP_TYPE>4</OP_TYPE></Operator>", 34},
        {"<Operator OPTAG=\"1\"><OPNAME>Engineer</OPNAME><PASS>9999</PASS><OP_TYPE>4</OP_TYPE></Operator>", 1},
    };
    const QString engineerPin = EngineerPin::kept(); // the site's own
    for (const auto& [record, tag] : cases) {
        // Someone head office dismissed: in the site's list, not in the file.
        Sql::exec(site.db(), "delete from TB_OPERATORS where OPTAG = 40");
        Sql::exec(site.db(), "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                             "values (40, 'Gone', 'x', 2, 'Y')");
        inTransaction([&] {
            ImportOperatorFile(site.db(),
                               xml(QString("<Body><Operator OPTAG=\"30\"><OPNAME>Ok</OPNAME><PASS>5555</PASS>"
                                           "<OP_TYPE>2</OP_TYPE></Operator>") +
                                   record + "</Body>"),
                               site.dm().pinSalt());
        });
        EXPECT_EQ(findOperatorByPin(site.db(), "5555").name, "Ok") << record;
        EXPECT_EQ(value("select IS_ACTIVE from TB_OPERATORS where OPTAG = 40").toString(), "N") << record;
        if (tag != 1) {
            EXPECT_EQ(value(QString("select count(*) from TB_OPERATORS where OPTAG = %1").arg(tag)).toInt(), 0)
                << record;
        }
        EXPECT_EQ(findOperatorByPin(site.db(), "9999").opId, 0) << record;
        EXPECT_EQ(findOperatorByPin(site.db(), "").opId, 0) << record;
        EXPECT_EQ(findOperatorByPin(site.db(), engineerPin).name, "Engineer") << record;
        EXPECT_EQ(value("select count(*) from TB_OPERATORS where OP_TYPE = 5 and IS_ACTIVE = 'Y'").toInt(), 1)
            << record;
    }
}
