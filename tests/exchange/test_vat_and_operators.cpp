// Head office's VAT codes and operator lists, imported into a real site database, with file
// text that must never reach SQL unchecked.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/VatAndOperatorImport.h"
#include "shell/OperatorLogon.h"

#include <QDomDocument>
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
                       xml("<Body><Operator OPTAG=\"7\"><OPNAME>x', OP_TYPE = 3 where 1=1 --</OPNAME></Operator>"
                           "</Body>"),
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
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where IS_ACTIVE = 'Y'").toInt(), 1);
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

    // A file without a body leaves nobody active; the built-in engineer still signs on.
    inTransaction([&] { ImportOperatorFile(site.db(), xml(QString()), site.dm().pinSalt()); });
    EXPECT_EQ(value("select count(*) from TB_OPERATORS where IS_ACTIVE = 'Y'").toInt(), 0);
    EXPECT_EQ(findOperatorByPin(site.db(), "2468").opId, 0);
    EXPECT_EQ(site.dm().settings().engineerPin.isEmpty(), false);
    EXPECT_EQ(findOperatorByPin(site.db(), site.dm().settings().engineerPin).type, ltEngineer);
}
