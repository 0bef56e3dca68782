// Service option, line notes and ingredient choice, on the demo catalogue.
#include "../support/DemoSite.h"
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/IngredientChoices.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "ordering/ServiceOption.h"
#include "ordering/fm_EatInOrOut.h"
#include "ordering/fm_LineNotes.h"
#include "ordering/fm_selectIngredients.h"
#include "ordering/fm_startNewTransaction.h"
#include "widgets/fm_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

// EatInOrOut gives 1 for sitting in, 2 for taking out and 0 for cancelling, and writes the table
// through its last argument. Each block has its own script for one opening of the dialog.
TEST(ServiceOptionDialog, SitInTakeOutAndAnOrderAsksOnce)
{
    DemoSite site;
    int table = 0;
    {
        UiScript script;
        script.with("fmEatInOrOut", [](QWidget* d) {
            EXPECT_EQ(d->findChild<QPushButton*>("cmTakeOut")->text(), "Take Out");
            d->grab().save(artifactFolder() + "service-option.png");
        });
        script.click("fmEatInOrOut", "cmSitIn");
        EXPECT_EQ(runModal(script, [&] { return EatInOrOut(testArea(), 0, table); }), 1);
        EXPECT_EQ(table, -1); // a plain sit-in has no table...
        const int sitIn = OrderStorage::createOrder(site.db());
        OrderStorage::addProductLine(site.db(), sitIn, site.productKey(1001));
        OrderReview::confirmOrder(site.db(), sitIn, 1, table);
        EXPECT_EQ(
            Sql::scalar(site.db(), "select TABLE_NO from TB_TRANSACTIONS where TAID = :T", {{"T", sitIn}}).toInt(),
            -1); // ...and marks none in use
        // The service option given to confirmOrder is also 1, so an option taken for a table
        // number would show up here as table 1 in use.
        EXPECT_EQ(ServiceOption::tableUsageCount(site.db(), 1), 0);
    }
    {
        UiScript script;
        script.click("fmEatInOrOut", "cmTakeOut");
        EXPECT_EQ(runModal(script, [&] { return EatInOrOut(testArea(), 0, table); }), 2);
        EXPECT_EQ(table, -1);
    }
    {
        UiScript script;
        script.click("fmEatInOrOut", "cmCancel");
        EXPECT_EQ(runModal(script, [&] { return EatInOrOut(testArea(), 0, table); }), 0);
    }
    // An order with a location line is not asked again.
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addLocationLine(site.db(), taid, 2);
    // Called without runModal or a script: a dialog opened here would find nobody to press its
    // buttons. The result 2 is the value the location line was added with.
    EXPECT_EQ(EatInOrOut(testArea(), taid, table), 2);
}

// The second tap of a double tap on "New Order" lands where the dialog's Cancel stands: the
// dialog stays open for the order to be placed.
TEST(ServiceOptionDialog, TheSecondTapOfTheDoubleTapThatOpenedItIsNotTaken)
{
    DemoSite site;
    int table = 0;
    bool openAfterTheQuickTap = false;
    UiScript script;
    script.with("fmEatInOrOut", [&](QWidget* d) {
        auto* cancel = d->findChild<QPushButton*>("cmCancel");
        // The tap goes to the dialog at the point of Cancel's centre, mapped into dialog
        // coordinates. No wait comes before it, whereas the wizard test first waits longer than
        // TouchInput::kTapGuardMs; a wait here would turn the quick second tap into a deliberate
        // one.
        tapRepeatedly(d, cancel->mapTo(d, cancel->rect().center()), 1, 0);
        waitFor(50);
        openAfterTheQuickTap = d->isVisible();
    });
    script.click("fmEatInOrOut", "cmTakeOut");
    EXPECT_EQ(runModal(script, [&] { return EatInOrOut(testArea(), 0, table); }), 2);
    EXPECT_TRUE(openAfterTheQuickTap) << "the quick second tap cancelled the dialog";
}

TEST(ServiceOptionDialog, SiteDefaultIsUsedWithoutAsking)
{
    DemoSite site("[Setup]\nDefaultLocation=2\n");
    // Starts at a real table number, so the -1 below shows that the call resets it even when no
    // dialog opens.
    int table = 5;
    EXPECT_EQ(EatInOrOut(testArea(), 0, table), 2);
    EXPECT_EQ(table, -1);
}

TEST(ServiceOptionDialog, TablesInUseAreRedAndAskBeforeSeating)
{
    DemoSite site("[Tables]\nScheme=1\nCount=10\n");
    const int busy = OrderStorage::createOrder(site.db());
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10, TABLE_NO = 3 where TAID = :T", {{"T", busy}});
    ScriptedDialogs dialogs;
    // Handed out in order, one for each question: 7 is No and 6 is Yes.
    dialogs.answers = {7, 6};
    int table = 0;
    UiScript script;
    script.with("fmEatInOrOut", [](QWidget* d) {
        EXPECT_EQ(d->findChild<QPushButton*>("cmTakeOut")->text(), "Pay Now");
        EXPECT_FALSE(d->findChild<QPushButton*>("cmSitIn")->isVisible());
        EXPECT_EQ(d->findChildren<QLabel*>(QRegularExpression("^table\\d+$")).size(), 10);
        auto* three = d->findChild<QLabel*>("table3");
        auto* four = d->findChild<QLabel*>("table4");
        // Compared with a free table, so the test holds for whatever two colours are used, as long
        // as they differ.
        EXPECT_NE(three->palette().color(QPalette::WindowText), four->palette().color(QPalette::WindowText));
        EXPECT_EQ(three->y(), d->findChild<QLabel*>("table1")->y());
        EXPECT_GT(d->findChild<QLabel*>("table8")->y(), three->y()); // seven to a row
        d->grab().save(artifactFolder() + "service-option-tables.png");
    });
    // Builds a script step that taps the named table. The name is captured by value because the
    // step runs after this lambda has returned; the pointer stays good since the names are string
    // literals.
    auto tap = [](const char* name) {
        return [name](QWidget* d) {
            QWidget* t = d->findChild<QWidget*>(name);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), t->mapToGlobal(QPointF(5, 5)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack. Only a release is sent, with no press before it.
            QApplication::sendEvent(t, &release);
        };
    };
    script.with("fmEatInOrOut", tap("table3")); // answered "No": the dialog stays
    script.with("fmEatInOrOut", [](QWidget* d) { EXPECT_TRUE(d->isVisible()); });
    script.with("fmEatInOrOut", tap("table3")); // answered "Yes"
    EXPECT_EQ(runModal(script, [&] { return EatInOrOut(testArea(), 0, table); }), 1);
    EXPECT_EQ(table, 3);
    // Two questions for two taps: the first No is not remembered, and table 3 asks again.
    ASSERT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(dialogs.questions.first(),
              "Table 3 is already in use.\r\nAre you sure you want to seat the customers here?");
}

// At 1024x768 the keys stand apart, the letters show what they type, and Ok and Cancel read at
// a glance.
TEST(LineNotesDialog, TheKeyboardShowsWhatItTypesWithoutOverlap)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    const int line = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    UiScript script;
    script.with("fmLineNotes", [](QWidget* notes) {
        auto* keyboard = notes->findChild<QWidget*>("OnScreenKeyboard");
        QList<QRect> keys;
        for (QPushButton* key : keyboard->findChildren<QPushButton*>()) {
            if (!key->isVisible())
                continue;
            // Key positions are relative to their parent widgets, so they are mapped into the
            // dialog to be comparable with each other, with the dialog's edges and with Ok.
            const QRect at(key->mapTo(notes, QPoint(0, 0)), key->size());
            EXPECT_TRUE(notes->rect().contains(at)) << key->objectName().toStdString();
            EXPECT_GE(key->height(), 48) << key->objectName().toStdString();
            for (const QRect& other : keys)
                EXPECT_FALSE(at.intersects(other)) << key->objectName().toStdString();
            // Added only after the comparison, or the key would intersect itself. Each pair is
            // therefore compared once, the later key against the earlier ones.
            keys << at;
        }
        const QRect ok(notes->findChild<QWidget*>("cmOk")->mapTo(notes, QPoint(0, 0)),
                       notes->findChild<QWidget*>("cmOk")->size());
        for (const QRect& key : keys)
            EXPECT_FALSE(ok.intersects(key));
        // QFont::pixelSize gives -1 for a font set in points, so this also requires these two
        // fonts to be set in pixels.
        for (const char* name : {"cmOk", "cmCancel"})
            EXPECT_GE(notes->findChild<QWidget*>(name)->font().pixelSize(), 18) << name;
        EXPECT_EQ(notes->findChild<QPushButton*>("keyA")->text(), "a");
        notes->grab().save(artifactFolder() + "line-notes.png");
    });
    script.clickAll("fmLineNotes", {"keyA", "keyShift"});
    script.with("fmLineNotes", [](QWidget* notes) { EXPECT_EQ(notes->findChild<QPushButton*>("keyA")->text(), "A"); });
    script.clickAll("fmLineNotes", {"keyA"});
    script.with("fmLineNotes", [](QWidget* notes) {
        EXPECT_EQ(notes->findChild<QPushButton*>("keyA")->text(), "a"); // Shift was for one letter
        EXPECT_EQ(notes->findChild<QPlainTextEdit*>("mmNotes")->toPlainText(), "aA");
    });
    script.click("fmLineNotes", "cmCancel");
    runModal(script, [&] {
        ShowLineNotes(line);
        return 0;
    });
}

TEST(LineNotesDialog, TypedNoteIsStoredWithItsLineBreaks)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    const int line = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    UiScript script;
    // Shift holds for N alone, so the letters after it are lower case, and Enter puts the line
    // break between No and mayo.
    script.clickAll("fmLineNotes", {"keyShift", "keyN", "keyO", "keyEnter", "keyM", "keyA", "keyY", "keyO"});
    script.click("fmLineNotes", "cmOk");
    runModal(script, [&] {
        ShowLineNotes(line);
        return 0;
    });
    EXPECT_EQ(OrderStorage::lineNotes(site.db(), line), "No\nmayo");

    UiScript cancel;
    // The x is typed into the note and then dropped by Cancel, so the stored text must be the same
    // as after Ok.
    cancel.clickAll("fmLineNotes", {"keyX", "cmCancel"});
    runModal(cancel, [&] {
        ShowLineNotes(line);
        return 0;
    });
    EXPECT_EQ(OrderStorage::lineNotes(site.db(), line), "No\nmayo");
}

TEST(IngredientChoice, ClickRulesPriceAndResult)
{
    DemoSite site;
    IngredientChoices c = IngredientChoices::load(site.db(), site.productKey(1001)); // BLT
    EXPECT_EQ(c.productDescription, "BLT");
    ASSERT_EQ(c.rows.size(), 4);
    // Indexes into rows count from 0, while the ingredients in the dialog's grid start at row 1,
    // so lettuce is 1 here and grid row 2 there.
    const int bacon = 0, lettuce = 1;
    EXPECT_EQ(c.rows[bacon].include, ""); // mandatory
    EXPECT_EQ(c.rows[lettuce].include, "Y");

    // Without changes: one record per ingredient, neither extra nor removed.
    for (const TCompoundRecord& r : c.result()) {
        EXPECT_EQ(r.PID, 0);
        EXPECT_FALSE(r.Extra || r.Remove);
    }
    c.clickInclude(bacon); // a mandatory ingredient cannot be left out
    EXPECT_EQ(c.rows[bacon].include, "");
    c.clickExtra(bacon); // but it can be doubled, after which it reads included
    EXPECT_EQ(c.rows[bacon].include, "Y");
    c.clickExtra(lettuce);
    // Bacon's extra costs 0.80 and lettuce's 0.20, together 1.00; once lettuce is left out only
    // the 0.80 remains.
    EXPECT_EQ(c.additionalPrice(), Currency::fromDouble(1.00));
    c.clickInclude(lettuce); // leaving it out clears its extra portion
    EXPECT_EQ(c.rows[lettuce].extra, "N");
    EXPECT_EQ(c.additionalPrice(), Currency::fromDouble(0.80));
    const TCompoundArray result = c.result();
    EXPECT_TRUE(result[bacon].Extra);
    EXPECT_TRUE(result[lettuce].Remove);

    const IngredientChoices plain = IngredientChoices::load(site.db(), site.productKey(1501));
    EXPECT_TRUE(plain.rows.isEmpty());
    EXPECT_EQ(plain.productDescription, "Still Water 500ml");
}

TEST(IngredientChoice, DialogConfirmsOrClosesWithNothing)
{
    DemoSite site;
    const int blt = site.productKey(1001);
    // Starts with a record in it, so the empty array after cmClose shows that closing clears old
    // choices and does not merely leave them.
    TCompoundArray choices{TCompoundRecord{1, 2, true, false}};
    UiScript script;
    script.with("fmSelectIngredients", [](QWidget* d) {
        auto* dialog = static_cast<TfmSelectIngredients*>(d);
        // Grid row 2 is lettuce and column 4 its extra mark; column 3, tapped further down, is the
        // include mark.
        dialog->tapCell(2, 4); // extra lettuce
        EXPECT_EQ(dialog->findChild<QLabel*>("lbLinePrice")->text(), "Additional Price: 0.20");
        EXPECT_EQ(tooSmallToTouch(d), QStringList());
        // Every mark in the include and extra columns is drawn as large as the others.
        for (int row = 1; row < dialog->sg->rowCount(); ++row)
            for (int column : {3, 4})
                if (const QTableWidgetItem* item = dialog->sg->item(row, column); item && !item->icon().isNull()) {
                    // Measures the painted pixels and not the icon size, since transparent margins
                    // could make a small mark pass.
                    const QImage mark = item->icon().pixmap(dialog->sg->iconSize()).toImage();
                    // Begins as a null rectangle; uniting it with the 1 by 1 rectangle of each
                    // pixel that is not fully transparent grows it into the bounding box of the
                    // drawing. Painted pixels at x 4 and x 30 alone would give a width of 27.
                    QRect drawn;
                    for (int y = 0; y < mark.height(); ++y)
                        for (int x = 0; x < mark.width(); ++x)
                            if (qAlpha(mark.pixel(x, y)) > 0)
                                drawn |= QRect(x, y, 1, 1);
                    EXPECT_GE(drawn.width(), 24) << "row " << row << " column " << column;
                }
        d->grab().save(artifactFolder() + "ingredients.png");
    });
    script.click("fmSelectIngredients", "cmClose");
    EXPECT_FALSE(runModal(script, [&] { return SelectIngredients(blt, choices); }));
    EXPECT_TRUE(choices.isEmpty());

    UiScript confirm;
    confirm.with("fmSelectIngredients", [](QWidget* d) { static_cast<TfmSelectIngredients*>(d)->tapCell(2, 3); });
    confirm.click("fmSelectIngredients", "cmConfirm");
    EXPECT_TRUE(runModal(confirm, [&] { return SelectIngredients(blt, choices); }));
    // One record per ingredient comes back, changed or not, so the lettuce left out in grid row 2
    // is at index 1.
    ASSERT_EQ(choices.size(), 4);
    EXPECT_TRUE(choices[1].Remove);
}

TEST(TouchDialogs, CloseOnlyThroughTheirButtons)
{
    DemoSite site;
    int table = 0;
    // One dialog to try: its object name, the call that opens it, the button that closes it and
    // the value the call must then return.
    struct Case {
        const char* window;
        std::function<int()> open;
        const char* button;
        int expected;
    };
    const Case cases[] = {
        {"fmStartNewTransaction", [] { return ShowStartNewTransaction(testArea(), nullptr); }, "cmNewOrder", 1},
        {"fmEatInOrOut", [&] { return EatInOrOut(testArea(), 0, table); }, "cmTakeOut", 2},
        {"fmDialog", [] { return AskDialog(testArea(), "Remove BLT from the order?"); }, "cmCancel", 7},
    };
    for (const Case& c : cases) {
        UiScript script;
        script.with(c.window, [](QWidget* w) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &escape);
            closeFromWindowSystem(w); // Alt+F4
        });
        script.with(c.window, [&](QWidget* w) { EXPECT_TRUE(w->isVisible()) << c.window; });
        script.click(c.window, c.button);
        // The value must come from the button: a dialog closed by Escape or the window system
        // would have ended before the click could decide it.
        EXPECT_EQ(runModal(script, c.open), c.expected) << c.window;
    }
}
