// Head office's catalogue file imported into a real site database.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/CatalogueImport.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs head office catalogue files through ImportProductFile against a temporary site database and
// reads the outcome back from the tables and the picture folders. A test passes record XML to
// import(), which wraps it in a header and body, or raw bytes to importFile(), which commits only
// after the importer returns. The value() and count() helpers then query what was stored. Several
// tests import more than once, and each later file builds on the rows the earlier ones left.
class CatalogueTest : public ::testing::Test {
protected:
    // Both folder paths end in a slash because file names are appended to them by plain
    // concatenation. The import folder has to exist before a test can put a picture in it.
    void SetUp() override
    {
        site.start();
        importFolder = site.folder() + "IMPORT/";
        glyphFolder = site.folder() + "Res/Glyphs/";
        QDir().mkpath(importFolder);
        // The key (4) differs from the code (20), so a test can tell whether a product stored the
        // code from the file or the key it stands for.
        Sql::exec(site.db(), "insert into TB_VAT_CODES (VATID, VCODE, VRATE) values (4, 20, 20)");
    }
    void import(const QString& contents, const QString& body)
    {
        importFile(("<Catalogue><Header><FileType>Products</FileType><Contents>" + contents +
                    "</Contents></Header><Body>" + body + "</Body></Catalogue>")
                       .toUtf8());
    }
    // An exception from the importer skips the commit, and the tests on failed files rely on this
    // to find the database unchanged. Whole files come in here as bytes, so a test can also pass
    // one that is not well-formed.
    void importFile(const QByteArray& file)
    {
        Transaction transaction(site.db());
        ImportProductFile(site.db(), file, importFolder, glyphFolder);
        transaction.commit();
    }
    QVariant value(const QString& sql) { return Sql::scalar(site.db(), sql); }
    int count(const QString& sql) { return value(sql).toInt(); }

    TempSite site;
    ScriptedDialogs dialogs;
    QString importFolder, glyphFolder;
};

// The length exceeds both cuts checked below, 30 and 32, so each cut gives a different text and
// the uncut department name differs from both.
const QString kLongName = "Chicken, Bacon and Avocado Club Sandwich"; // 40 characters

} // namespace

// The steps run in order on one database: an update sets up the old catalogue, a full file
// replaces it, and two more updates change the ingredient list of product 1001. Moving a step
// changes what the later checks find.
TEST_F(CatalogueTest, AFullFileIsTheWholeCatalogue)
{
    // What the site had: a department on button 101 with a product, and an ingredient.
    import("Update", "<Departments><Department DID=\"1\"><DESCRIPTION>Old</DESCRIPTION><BUTTON>101</BUTTON>"
                     "<Product SID=\"900\"><DESCRIPTION>Old product</DESCRIPTION></Product></Department>"
                     "</Departments><Ingredients><Ingredient SID=\"50\" Description=\"Old salt\"/></Ingredients>");
    // Product 900 must be active here, otherwise finding it inactive after the full file would
    // prove nothing.
    ASSERT_EQ(count("select count(*) from TB_PRODUCTS where SID = 900 and IS_ACTIVE = 'Y'"), 1);

    // An empty file is enough, since the checks look only at which folder holds it. It must be in
    // place before the import that names it in GLYPH.
    QFile picture(importFolder + "club.bmp");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    import("Full File",
           "<Departments>"
           "<Department DID=\"10\"><DESCRIPTION>" +
               kLongName +
               "</DESCRIPTION><BUTTON>3</BUTTON>"
               "<Product SID=\"1001\"><DESCRIPTION>" +
               kLongName +
               "</DESCRIPTION><PRICE>4.5</PRICE>"
               "<VATID>20</VATID><GLYPH>club.bmp</GLYPH><BARCODE></BARCODE>"
               "<Ingredients><Item SID=\"301\" Mandatory=\"1\"/><Item SID=\"302\"><ExtraPrice>0.5</ExtraPrice></Item>"
               "<Item SID=\"999\"/></Ingredients></Product>"
               "<Product SID=\"1002\"><DESCRIPTION>Tea</DESCRIPTION><VATID>77</VATID></Product>"
               "<Product SID=\"0\"><DESCRIPTION>Skipped</DESCRIPTION></Product>"
               "</Department>"
               "<Department DID=\"11\"><DESCRIPTION>Drinks</DESCRIPTION><BUTTON>4</BUTTON><DREQ1>3</DREQ1>"
               "<DREQ2>5</DREQ2></Department>"
               "<Department DID=\"0\"><DESCRIPTION>Skipped</DESCRIPTION><Product SID=\"1003\"/></Department>"
               "</Departments>"
               "<Ingredients><Ingredient SID=\"301\" SKU=\"7\"><Description>" +
               kLongName +
               "</Description></Ingredient><Ingredient SID=\"302\" Description=\"Mayo\"/></Ingredients>"
               "<BuildYourOwn><Group GID=\"1\"><DESCRIPTION>Bread</DESCRIPTION><MIN_ITEMS>1</MIN_ITEMS>"
               "<Subgroup SGID=\"11\"><DESCRIPTION>Loaves</DESCRIPTION><Product SID=\"401\"><DESCRIPTION>Rye"
               "</DESCRIPTION></Product></Subgroup></Group></BuildYourOwn>");

    // Everything not in the file is inactive; departments hold only the buttons it gives.
    EXPECT_EQ(value("select IS_ACTIVE from TB_DEPARTMENTS where DID = 1").toString(), "N");
    EXPECT_TRUE(value("select BUTTON from TB_DEPARTMENTS where DID = 1").isNull());
    EXPECT_EQ(value("select IS_ACTIVE from TB_PRODUCTS where SID = 900").toString(), "N");
    EXPECT_EQ(value("select IS_ACTIVE from TB_INGREDIENTS where SID = 50").toString(), "N");
    // The two are 1001 and 1002: 900 is no longer listed, and 0 and 1003 are never written.
    EXPECT_EQ(count("select count(*) from TB_PRODUCTS where IS_ACTIVE = 'Y'"), 2);
    // Cuts: products to 30 characters, plain ingredients to 32, departments whole.
    EXPECT_EQ(value("select DESCRIPTION from TB_PRODUCTS where SID = 1001").toString(), kLongName.left(30));
    // The cut is not trimmed: the 32nd character is the space after "Club", so the stored text is
    // expected to end in a space.
    EXPECT_EQ(value("select DESCRIPTION from TB_INGREDIENTS where SID = 301").toString(), kLongName.left(32));
    EXPECT_EQ(value("select DESCRIPTION from TB_DEPARTMENTS where DID = 10").toString(), kLongName);
    // VAT codes become keys (an unknown code 0); an empty field stores NULL.
    EXPECT_EQ(value("select VATID from TB_PRODUCTS where SID = 1001").toInt(), 4);
    // Product 1002 sends code 77, which has no row in TB_VAT_CODES. The product is still imported,
    // with 0 as its key.
    EXPECT_EQ(value("select VATID from TB_PRODUCTS where SID = 1002").toInt(), 0);
    EXPECT_TRUE(value("select BARCODE from TB_PRODUCTS where SID = 1001").isNull());
    // Button numbers become departments as they stand at that point of the file.
    EXPECT_EQ(value("select DREQ1 from TB_DEPARTMENTS where DID = 11").toInt(), 10);
    // DREQ1 names button 3, which department 10 took earlier in the same file, so it becomes 10.
    // DREQ2 names button 5, which no department holds, so it stays NULL.
    EXPECT_TRUE(value("select DREQ2 from TB_DEPARTMENTS where DID = 11").isNull());
    // Records with key 0 are skipped with everything below them.
    EXPECT_EQ(count("select count(*) from TB_PRODUCTS where SID in (0, 1003)"), 0);
    // Product 1003 has a valid key of its own and is missing only because it sits under department
    // 0.
    EXPECT_EQ(count("select count(*) from TB_DEPARTMENTS where DID = 0"), 0);
    // Plain ingredients hang under the inactive holder; the build-your-own tree is written.
    EXPECT_EQ(value("select SGID from TB_INGREDIENTS where SID = 301").toInt(), 80000);
    // Ingredients 301 and 302 come from the plain list and have no subgroup in the file, so they
    // need a parent row. Rye (401) is given under subgroup 11 and keeps it.
    EXPECT_EQ(value("select IS_ACTIVE from TB_SUBGROUPS where SGID = 80000").toString(), "N");
    EXPECT_EQ(value("select SGID from TB_INGREDIENTS where SID = 401").toInt(), 11);
    EXPECT_EQ(value("select GID from TB_SUBGROUPS where SGID = 11").toInt(), 1);
    // The product's ingredient list, with Mandatory and ExtraPrice as attribute or child.
    EXPECT_EQ(count("select count(*) from TB_PRODUCT_INGREDIENTS pi join TB_PRODUCTS p on p.PID = pi.PID "
                    "where p.SID = 1001"),
              2);
    // Item 302 gives its price as a child element, while item 301 gives Mandatory as an attribute.
    // Item 999 matches no ingredient, which is why the list above has two rows for three items.
    EXPECT_DOUBLE_EQ(value("select pi.EXTRA_PRICE from TB_PRODUCT_INGREDIENTS pi join TB_INGREDIENTS i "
                           "on i.IID = pi.IID where i.SID = 302")
                         .toDouble(),
                     0.5);
    EXPECT_EQ(value("select pi.MANDATORY from TB_PRODUCT_INGREDIENTS pi join TB_INGREDIENTS i "
                    "on i.IID = pi.IID where i.SID = 301")
                  .toString(),
              "1");
    // The picture moved from the import folder to the glyph folder.
    EXPECT_TRUE(QFileInfo::exists(glyphFolder + "club.bmp"));
    // The source must be gone as well, which tells a move from a copy.
    EXPECT_FALSE(QFileInfo::exists(importFolder + "club.bmp"));

    // An update file: the list is replaced (here by none), the VAT key kept when not sent.
    import("Update", "<Departments><Department DID=\"10\"><Product SID=\"1001\"><PRICE>4.75</PRICE>"
                     "<Ingredients/></Product></Department></Departments>");
    // The count needs no product filter, because 1001 was the only product with a list. The empty
    // Ingredients element is what clears it.
    EXPECT_EQ(count("select count(*) from TB_PRODUCT_INGREDIENTS"), 0);
    EXPECT_EQ(value("select VATID from TB_PRODUCTS where SID = 1001").toInt(), 4);
    // Product 1002 is absent from this file too, but only a full file makes absent products
    // inactive.
    EXPECT_EQ(value("select IS_ACTIVE from TB_PRODUCTS where SID = 1002").toString(), "Y"); // untouched

    // A file with no ingredients of its own links those the site has from earlier files.
    import("Update", "<Departments><Department DID=\"10\"><Product SID=\"1001\"><Ingredients><Item SID=\"302\"/>"
                     "<Item SID=\"401\"/><Item SID=\"999\"/></Ingredients></Product></Department></Departments>");
    // Item 302 came from the plain list and 401 from the build-your-own tree, and both can be
    // linked; 999 is still unknown and is left out. The inner query sorts by SID so that the
    // joined text has a fixed order.
    EXPECT_EQ(value("select list(i.SID, ',') from (select i.SID from TB_PRODUCT_INGREDIENTS pi join TB_INGREDIENTS i "
                    "on i.IID = pi.IID order by i.SID) i")
                  .toString(),
              "302,401");
}

// The first part feeds in one bad record at a time and compares the whole error message. The
// second part imports a good record whose picture name points outside the import folder.
TEST_F(CatalogueTest, BadRecordsFailTheFileAndFileNamesStayInTheImportFolder)
{
    // The name only labels a failure. The body is placed inside department 1, and the message must
    // match the error text exactly.
    struct Case {
        const char* name;
        QString body;
        QString message;
    };
    // Text that does not parse is quoted as sent, while a parsed number outside the range is
    // printed as a number: 1e308 appears as 1e+308 and -0.50 as -0.5. A single comma is a valid
    // decimal separator, so "2,9x" fails on its letter and "1.002,90" on having two separators.
    const Case cases[] = {
        {"an empty VAT code", "<Product SID=\"5\"><VATID></VATID></Product>",
         "Product 5: The VAT code \"\" is not a number."},
        {"a VAT code that is no number", "<Product SID=\"5\"><VATID>abc</VATID></Product>",
         "Product 5: The VAT code \"abc\" is not a number."},
        {"an element naming no column", "<Product SID=\"5\"><COLOUR>red</COLOUR></Product>",
         "The element COLOUR names no column of TB_PRODUCTS."},
        {"a price that is no number", "<Product SID=\"5\"><PRICE>2,9x</PRICE></Product>",
         "Product 5: The element PRICE \"2,9x\" is not a number."},
        {"a price with two separators", "<Product SID=\"5\"><PRICE>1.002,90</PRICE></Product>",
         "Product 5: The element PRICE \"1.002,90\" is not a number."},
        {"a price too large for money", "<Product SID=\"5\"><PRICE>1e308</PRICE></Product>",
         "Product 5: The element PRICE is 1e+308, outside 0.00 to 9999.99."},
        {"a negative price", "<Product SID=\"5\"><PRICE>-0.50</PRICE></Product>",
         "Product 5: The element PRICE is -0.5, outside 0.00 to 9999.99."},
        {"an element name carrying SQL",
         "<Product SID=\"5\"><PRICE_x0029__x003B_DROP>1</PRICE_x0029__x003B_DROP>"
         "</Product>",
         "The element PRICE_x0029__x003B_DROP names no column of TB_PRODUCTS."},
    };
    for (const Case& c : cases) {
        const QByteArray file =
            ("<C><Body><Departments><Department DID=\"1\">" + c.body + "</Department></Departments></Body></C>")
                .toUtf8();
        // Each case has its own transaction, which is never committed, so no case starts from rows
        // left by the one before.
        Transaction transaction(site.db());
        try {
            ImportProductFile(site.db(), file, importFolder, glyphFolder);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": imported";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
    }

    // A picture name with a folder in it is not followed out of the import folder.
    QDir().mkpath(site.folder() + "elsewhere");
    // The file must really exist where "../elsewhere/secret.bmp" leads from the import folder;
    // otherwise the checks below would pass with nothing there to move.
    QFile outside(site.folder() + "elsewhere/secret.bmp");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    import("Update", "<Departments><Department DID=\"1\"><Product SID=\"5\"><GLYPH>../elsewhere/secret.bmp</GLYPH>"
                     "</Product></Department></Departments>");
    EXPECT_TRUE(QFileInfo::exists(site.folder() + "elsewhere/secret.bmp"));
    EXPECT_FALSE(QFileInfo::exists(glyphFolder + "secret.bmp"));
    // The record itself is accepted and keeps the name as sent; only the picture is left where it
    // was.
    EXPECT_EQ(value("select GLYPH from TB_PRODUCTS where SID = 5").toString(), "../elsewhere/secret.bmp");
}

// A price written with a comma before its decimals is the same price as with a point.
TEST_F(CatalogueTest, AFileThatBreaksOffChangesNothing)
{
    import("Update", "<Departments><Department DID=\"1\"><Product SID=\"900\"/></Department></Departments>");
    // The break comes after product 901 is complete, and the header asks for a full file. An
    // import that kept its partial work would therefore show up twice: 901 would exist, or 900
    // would be inactive.
    const QByteArray cutOff = "<Catalogue><Header><Contents>Full File</Contents></Header><Body><Departments>"
                              "<Department DID=\"2\"><Product SID=\"901\"/></Department><Department DID=\"3\">";
    // This calls importFile() directly, because import() would add the closing tags.
    EXPECT_THROW(importFile(cutOff), DbError);
    EXPECT_EQ(count("select count(*) from TB_PRODUCTS where SID = 900 and IS_ACTIVE = 'Y'"), 1);
    EXPECT_EQ(count("select count(*) from TB_PRODUCTS where SID = 901"), 0);
}

TEST_F(CatalogueTest, APriceIsReadWithEitherDecimalSeparator)
{
    // Each spelling goes to its own product, so the second import cannot hide a wrong result of
    // the first.
    for (const auto& [text, sid] : {std::pair{"2,90", 7}, std::pair{"2.90", 8}})
        import("Update", QString("<Departments><Department DID=\"1\"><Product SID=\"%1\"><DESCRIPTION>Tea"
                                 "</DESCRIPTION><PRICE>%2</PRICE></Product></Department></Departments>")
                             .arg(sid)
                             .arg(text));
    EXPECT_DOUBLE_EQ(value("select PRICE from TB_PRODUCTS where SID = 7").toDouble(), 2.90);
    EXPECT_DOUBLE_EQ(value("select PRICE from TB_PRODUCTS where SID = 8").toDouble(), 2.90);
}
