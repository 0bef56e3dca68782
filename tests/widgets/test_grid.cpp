// The data grid: column sources, typed display, image columns, the flexible column and
// column-aware selection, on a real query.
#include "../support/LocaleOfTheTill.h"
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "widgets/GridSearchForm.h"
#include "widgets/QN40StringGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
// The caption and the database name are the same text, so these tests look a column up by one name
// whichever of the two the grid compares. A width of 0 is used below for key columns that hold a
// value but take no room.
TAdvColumn column(const char* name, TAdvColumnType type = ctText, int width = 64)
{
    TAdvColumn c;
    c.DBColumn = c.Caption = QLatin1String(name);
    c.ColumnType = type;
    c.Width = width;
    return c;
}
} // namespace

TEST(DataGrid, ColumnSourcesFillTheRows)
{
    TempSite site;
    site.start();
    // PID is left to the database. The queries ask for PID > 2 in PID order, so Latte with its
    // null barcode becomes row 0 and Big Cake with barcode 99 row 1.
    Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, PRICE, BARCODE) values (1, 'Latte', 2.8, null)");
    Sql::exec(site.db(),
              "insert into TB_PRODUCTS (SKU, DESCRIPTION, PRICE, BARCODE) values (1, 'Big Cake', 1234.5, '99')");

    TQN40StringGrid grid;
    grid.setObjectName("sgTest");
    TAdvColumn image = column("ICON", ctImage);
    // Each entry reads cell value, image index, hint. The value 1 gives image 1 with the hint "Has
    // barcode", and 0 gives -1, which is no image.
    image.ImageAssgnments = QStringList{"1:1:Has barcode", "0:-1:"};
    grid.setColumns({column("DESCRIPTION"), column("PRICE", ctFloat), column("BARCODE"), column("ALT"), column("NEG"),
                     column("CALC"), column("LIT"), column("RAW"), image});
    QSqlQuery q = Sql::exec(site.db(), "select * from TB_PRODUCTS where PID > 2 order by PID");
    // Sources go to columns by position, nine for nine. "A@B" takes B where A is null, a leading
    // minus negates, "#C@" asks the callback, "#B@" leaves a null as empty text, and "#" before
    // other text puts in that text itself.
    const qint64 records =
        grid.FillFromDS(q,
                        {"DESCRIPTION", "PRICE", "BARCODE", "BARCODE@DESCRIPTION", "-PRICE", "#C@-DOUBLE", "#fixed",
                         "#B@BARCODE", "#C@HASBARCODE"},
                        [](const QSqlQuery& ds, const QSqlRecord& record, const QString& name, QString& value) {
                            // The callback gets the bare name, without "#C@" and without the
                            // minus. It returns 2.8 * 2 = 5.6 for Latte and the grid negates
                            // afterwards, so the CALC cell holds -5.6.
                            if (name == "DOUBLE")
                                value = QString::number(ds.value(record.indexOf("PRICE")).toDouble() * 2);
                            else if (name == "HASBARCODE")
                                value = ds.value(record.indexOf("BARCODE")).isNull() ? "0" : "1";
                        });
    EXPECT_EQ(records, 2);
    EXPECT_EQ(grid.RecordCount(), 2);
    EXPECT_EQ(grid.GetCell("DESCRIPTION", 0), "Latte");
    // A null is kept in the cell as a marker, distinct from empty text. Code that compares GetCell
    // with "" would therefore miss a null barcode.
    EXPECT_EQ(grid.GetCell("BARCODE", 0), TQN40StringGrid::NullText);
    EXPECT_EQ(grid.item(0, 2)->text(), ""); // the null marker displays empty
    // The last argument is the answer for a cell without a number, here the null barcode.
    EXPECT_EQ(grid.CellAsInt("BARCODE", 0, 7), 7);
    EXPECT_EQ(grid.GetCell("ALT", 0), "Latte");
    EXPECT_EQ(grid.GetCell("ALT", 1), "99");
    EXPECT_EQ(grid.GetCell("NEG", 0), "-2.8");
    EXPECT_EQ(grid.GetCell("CALC", 0), "-5.6");
    EXPECT_EQ(grid.GetCell("LIT", 1), "fixed");
    // This is the same null barcode as in column BARCODE, but read through "#B@" it gives empty
    // text and not the marker.
    EXPECT_EQ(grid.GetCell("RAW", 0), "");
    EXPECT_EQ(grid.item(1, 1)->text(), "1,234.50");
    // The sum is 2.8 + 1234.5 = 1237.3, so the thousands separator that the second price is
    // displayed with does not disturb it.
    EXPECT_DOUBLE_EQ(grid.GetColumnSum("PRICE"), 1237.3);
    // GetImageIndex takes a column number, not a name: ICON is the ninth column, so 8.
    EXPECT_EQ(grid.GetImageIndex(8, grid.GetCell("ICON", 1)), 1);
    EXPECT_EQ(grid.GetImageIndex(8, grid.GetCell("ICON", 0)), -1);
    EXPECT_EQ(grid.item(1, 8)->toolTip(), "Has barcode");
    EXPECT_EQ(grid.FindRow("DESCRIPTION", "Big Cake"), 1);
    EXPECT_EQ(grid.FindRow("DESCRIPTION", "nope"), -1);

    QSqlQuery none = Sql::exec(site.db(), "select * from TB_PRODUCTS where PID < 0");
    EXPECT_EQ(grid.FillFromDS(none, {"DESCRIPTION"}), 0);
    // An empty grid still has a row, so rowCount cannot tell whether there are records.
    // RecordCount can.
    EXPECT_EQ(grid.rowCount(), 1); // one empty data row
    EXPECT_EQ(grid.RecordCount(), 0);
}

// The database gives "8.7" whatever the machine's language: a German till shows it as 8,70, not
// as 87,00.
TEST(DataGrid, AGermanTillShowsAndSumsTheDatabasesNumbers)
{
    TempSite site;
    site.start();
    for (const char* price : {"8.7", "6.55", "1234.5"})
        Sql::exec(site.db(),
                  QString("insert into TB_PRODUCTS (SKU, DESCRIPTION, PRICE) values (1, 'x', %1)").arg(price));
    // The locale changes only after the products are stored, and before the grid is filled, so
    // both the display and the reading back of the numbers happen under German rules.
    const LocaleOfTheTill germanTill("de_DE");
    TQN40StringGrid grid;
    grid.setColumns({column("DESCRIPTION"), column("PRICE", ctFloat)});
    QSqlQuery q = Sql::exec(site.db(), "select * from TB_PRODUCTS where PID > 2 order by PID");
    grid.FillFromDS(q, {"DESCRIPTION", "PRICE"});
    QStringList shown;
    for (int r = 0; r < grid.rowCount(); ++r)
        shown << grid.item(r, 1)->text();
    // 8.7 + 6.55 + 1234.5 = 1249.75. The third price is displayed as 1.234,50, so the sum has to
    // come from the value and not from a misreading of that text.
    const double sum = grid.GetColumnSum("PRICE");
    // The -1 is the fallback, which would show up here if 6.55 could not be read as a number.
    const double second = grid.CellAsFloat("PRICE", 1, -1);
    EXPECT_EQ(shown, QStringList({"8,70", "6,55", "1.234,50"}));
    EXPECT_DOUBLE_EQ(sum, 1249.75);
    EXPECT_DOUBLE_EQ(second, 6.55);
}

TEST(DataGrid, ColumnNamesRowsAndTheFlexibleColumn)
{
    ScriptedDialogs dialogs;
    TQN40StringGrid grid;
    grid.setObjectName("sgLines");
    TAdvColumn flexible = column("Product", ctText, 100);
    flexible.MinSize = 100;
    flexible.CanSelect = true;
    TAdvColumn qty = column("Qty", ctNumber, 60);
    TAdvColumn price = column("Price", ctFloat, 80);
    price.CanSelect = true;
    // The column numbers used below follow from this order: ID 0, Product 1, Qty 2, Price 3. Only
    // Product and Price may hold the cursor.
    grid.setColumns({column("ID", ctText, 0), flexible, qty, price});
    grid.setFlexibleColumn(1);

    // Names are matched without regard to case: "PRICE" finds the caption "Price".
    EXPECT_EQ(grid.ColumnID("PRICE"), 3);
    // With true as second argument a missing column is answered by -1 alone. Without it the error
    // dialog appears as well, naming the grid by its object name.
    EXPECT_EQ(grid.ColumnID("missing", true), -1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(grid.ColumnID("missing"), -1);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors.first(), "Column name missing: no such column in grid sgLines.");

    grid.resize(600, 300);
    grid.Adjust();
    // Qty and Price take 60 + 80 = 140 of the 600, which leaves Product about 460 less whatever
    // the grid needs for its own edges.
    EXPECT_GT(grid.columnWidth(1), 300);
    grid.resize(150, 300);
    grid.Adjust();
    // Only 10 of the 150 would be left beside the 140 of the fixed columns, so MinSize holds the
    // column at 100.
    EXPECT_EQ(grid.columnWidth(1), 100);

    grid.AddDataRow({"#1", "Soup", "2", "3.5"});
    grid.AddDataRow({"#2", "Cake", "1", "2"});
    // The true puts the row at the top: Tea becomes row 0, Soup 1 and Cake 2. The leading # of a
    // value is not stored, so "#0" reads back as "0".
    grid.AddDataRow({"#0", "Tea", "x", "1.5"}, true);
    EXPECT_EQ(grid.GetCell("ID", 0), "0");
    EXPECT_EQ(grid.GetCell("Product", 2), "Cake");
    EXPECT_EQ(grid.item(0, 2)->text(), "0"); // a number column shows 0 for text
    grid.RemoveDataRow(0);
    EXPECT_EQ(grid.RecordCount(), 2);
    // With Tea removed, Soup is row 0 and Cake, whose ID is 2, is row 1.
    EXPECT_TRUE(grid.ScrollToRow("ID", "2"));
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_FALSE(grid.ScrollToRow("ID", "9"));
    // A key that is not found moves the cursor to the first row. It does not stay on row 1.
    EXPECT_EQ(grid.currentRow(), 0);

    // The quantity column may not hold the cursor: moving right skips it, moving left too.
    grid.setCurrentCell(0, 1);
    grid.setCurrentCell(0, 2);
    EXPECT_EQ(grid.currentColumn(), 3);
    // The same call as before ends elsewhere, because the direction is taken from where the cursor
    // stood: from 1 it went on to 3, from 3 it goes on to 1.
    grid.setCurrentCell(0, 2);
    EXPECT_EQ(grid.currentColumn(), 1);
}

TEST(DataGrid, FindWindowKeyWalkAndLocatedRow)
{
    TempSite site;
    site.start();
    ScriptedDialogs dialogs;
    for (const char* name : {"Latte", "Tea", "Iced Latte"})
        Sql::exec(site.db(), "insert into TB_PRODUCTS (SKU, DESCRIPTION, PRICE) values (1, :D, 2)",
                  {{"D", QString(name)}});
    TQN40StringGrid grid;
    TAdvColumn id = column("PID", ctText, 0);
    TAdvColumn name = column("DESCRIPTION", ctText, 200);
    name.CanSelect = true;
    grid.setColumns({id, name});
    grid.resize(400, 300);
    grid.show();
    QSqlQuery q = Sql::exec(site.db(), "select PID, DESCRIPTION from TB_PRODUCTS where PID > 2 order by PID");
    ASSERT_EQ(grid.FillFromDS(q, {"PID", "DESCRIPTION"}), 3);

    grid.InvokeSearch();
    auto* form = grid.window()->findChild<TSearchForm*>();
    ASSERT_TRUE(form);
    // Setting the text is enough to start the search, no button is needed. Case is ignored.
    form->ebFindText->setText("LATTE"); // a new search finds the first match
    EXPECT_EQ(grid.currentRow(), 0);
    form->cmFindNext->click();
    // Row 2 is "Iced Latte": the text may stand anywhere in the cell. Tea in row 1 is passed over.
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_TRUE(dialogs.infos.isEmpty());
    // The search does not wrap round to row 0. It says that nothing more was found.
    form->cmFindNext->click();
    EXPECT_EQ(dialogs.infos, QStringList{"No further occurrences found."});
    form->cmOptions->click();
    EXPECT_EQ(form->height(), 218);
    EXPECT_EQ(form->cmOptions->text(), "<< Options");

    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Multiple selection is needed for the key walk: in single selection the second selectRow
    // would replace the first. Clearing then removes whatever the search left selected.
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.clearSelection();
    grid.selectRow(0);
    grid.selectRow(2);
    QString key;
    EXPECT_EQ(grid.GetFirstKey("PID", key), 0);
    EXPECT_EQ(key, grid.GetCell("PID", 0));
    // No column is named here, so the walk depends on the GetFirstKey call before it. Each call
    // returns the row and puts its key into the argument, and -1 ends the walk.
    EXPECT_EQ(grid.GetNextKey(key), 2);
    EXPECT_EQ(grid.GetNextKey(key), -1);

    // A renamed product is read back into its row.
    const QString tea = grid.GetCell("PID", 1);
    Sql::exec(site.db(), "update TB_PRODUCTS set DESCRIPTION = 'Green Tea' where PID = :P", {{"P", tea}});
    // The refresh below is given -1 and works on the current row, so the cursor must be on the
    // renamed product first.
    grid.setCurrentCell(1, 1);
    // The query is handed over as a function so that it runs after the update. The result set
    // opened earlier was read before the name changed.
    const auto reopen = [&] {
        return Sql::exec(site.db(), "select PID, DESCRIPTION from TB_PRODUCTS where PID > 2 order by PID");
    };
    EXPECT_TRUE(grid.FillSingleRowLocated(reopen, {"PID", "DESCRIPTION"}, {}, "PID", -1));
    EXPECT_EQ(grid.GetCell("DESCRIPTION", 1), "Green Tea");
    EXPECT_FALSE(grid.FillSingleRowLocated(reopen, {"PID", "DESCRIPTION"}, {}, "PID", 99999));
}

TEST(DataGrid, DateAndTimeColumnsShowTheirValues)
{
    TempSite site;
    site.start();
    TQN40StringGrid grid;
    grid.setColumns({column("STAMP", ctDate), column("SOLD_ON", ctDate), column("CLOCK")});
    // rdb$database is Firebird's system table with a single row, which makes it a source for one
    // record of constants.
    QSqlQuery q = Sql::exec(site.db(), "select timestamp '2026-12-14 10:30:05' as STAMP, date '2026-03-01' as SOLD_ON, "
                                       "time '07:45:00' as CLOCK from rdb$database");
    ASSERT_EQ(grid.FillFromDS(q, {"STAMP", "SOLD_ON", "CLOCK"}), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "14/12/2026");
    EXPECT_EQ(grid.item(0, 1)->text(), "01/03/2026");
    EXPECT_EQ(grid.item(0, 2)->text(), "07:45:00");
    // A date column drops the time of day: the stamp of 10:30:05 reads back as midnight.
    EXPECT_EQ(grid.CellAsDate("STAMP", 0, {}), QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
}

TEST(DataGrid, AFillThatFailsIsReportedAndLeavesTheGridUsable)
{
    TempSite site;
    site.start();
    TQN40StringGrid grid;
    grid.setColumns({column("DESCRIPTION"), column("CALC")});
    {
        // The query is prepared but not executed, and the outcome of prepare is not looked at, so
        // the failure has to surface from FillFromDS as a DbError.
        QSqlQuery unrunnable(site.db());
        unrunnable.prepare("select DESCRIPTION from NO_SUCH_TABLE");
        EXPECT_THROW(grid.FillFromDS(unrunnable, {"DESCRIPTION"}), DbError);
        // Override cursors belong to the whole application and stay until restored. One left
        // behind by the exception would show over every window, and a grid with updates off would
        // no longer repaint.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(grid.updatesEnabled());
    }
    {
        QSqlQuery q = Sql::exec(site.db(), "select 'Latte' as DESCRIPTION from rdb$database");
        // Here the query itself works and the failure comes while a row is being filled. The
        // callback's exception reaches the caller, and the cursor and updates must be restored on
        // this path too.
        EXPECT_THROW(grid.FillFromDS(q, {"DESCRIPTION", "#C@CALC"},
                                     [](const QSqlQuery&, const QSqlRecord&, const QString&, QString&) {
                                         throw std::runtime_error("a value cannot be worked out");
                                     }),
                     std::runtime_error);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(grid.updatesEnabled());
    }
}
