// The customer display and the manager menu.
#include "../support/EscPosPrinterSimulator.h"
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "operations/fm_deliStaff.h"
#include "shell/fm_customerDisplay.h"
#include "shell/fm_main.h"
#include "shell/fm_manager.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

// The checks run inside the with() handler, while the PIN pad is open over the main window. Both
// script steps are registered before main.show(), so they are in place when the pad appears: the
// handler first, then the tap on cmBack that ends the logon.
TEST(CustomerDisplay, OneInstanceMirroringTheMainWindow)
{
    TempSite site;
    site.start();
    TfmMain main;
    main.move(0, 0);
    UiScript script;
    // While the PIN pad waits, the display mirrors the main window with the pad on it.
    script.with("fmLogon", [&](QWidget* pad) {
        HideCustomerDisplay(); // none yet: nothing happens
        EXPECT_EQ(customerDisplay(), nullptr);
        ShowCustomerDisplay();
        TfmCustomerDisplay* first = customerDisplay();
        // A second call while the display is up must hand back the same window, so the pointer is
        // compared and not only tested for null.
        ShowCustomerDisplay();
        EXPECT_EQ(customerDisplay(), first);
        EXPECT_EQ(first->size(), main.size());
        EXPECT_EQ(first->pos(), QPoint(main.width(), 0)); // to the right of the main window
        UiScript().runUntil([] { return false; }, 300);   // a quarter of a second and more
        const QImage shown = first->Image1->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // The pad's geometry is in screen coordinates and the picture starts at the main window's
        // top left corner, so that corner is subtracted to find the pad's centre in the picture.
        const QPoint padCentre = pad->geometry().center() - main.geometry().topLeft();
        EXPECT_EQ(shown.pixelColor(padCentre), pad->grab().toImage().pixelColor(pad->rect().center()));
        EXPECT_NE(shown.pixelColor(padCentre), shown.pixelColor(5, 300)); // the pad, not the background
        shown.save(artifactFolder() + "customer-display.png");
        main.SetDisplayLeft(false);
        EXPECT_EQ(first->pos(), QPoint(0, 0));
        main.SetDisplayLeft(true);
        HideCustomerDisplay();
        EXPECT_EQ(customerDisplay(), nullptr);
    });
    script.click("fmLogon", "cmBack");
    main.show();
    // Waits for the script as well as the window: a step still waiting would mean that the pad,
    // and the checks in its handler, never came up.
    ASSERT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }));
}

TEST(CustomerDisplay, TheComposedPictureStacksWindowsAsTheyWereShown)
{
    // Comes before the first show(), because the order of the shows below is what the composed
    // picture has to follow.
    TrackWindowStacking();
    QWidget main;
    main.setGeometry(0, 0, 400, 300);
    main.show();
    auto coloured = [](QColor colour) {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, colour);
        window->setPalette(palette);
        // Both windows cover 100 to 199 on each axis, inside the main window's 400 x 300. Point
        // (150, 150) is therefore under both of them, and (50, 50) shows the main window alone.
        window->setGeometry(100, 100, 100, 100);
        return window;
    };
    // Two windows over the same spot: the one made first is shown last, so it is on top.
    const auto madeFirst = coloured(Qt::red);
    const auto madeSecond = coloured(Qt::blue);
    madeSecond->show();
    madeFirst->show();
    EXPECT_EQ(ComposeWindows(&main).pixelColor(150, 150), QColor(Qt::red));
    // Hidden first because show() on a window already visible changes nothing; only a new showing
    // puts blue over red.
    madeSecond->hide();
    madeSecond->show();
    EXPECT_EQ(ComposeWindows(&main).pixelColor(150, 150), QColor(Qt::blue));
    EXPECT_EQ(ComposeWindows(&main).pixelColor(50, 50), main.grab().toImage().pixelColor(50, 50));
}

TEST(ManagerMenu, EndsAreOnlyAllowedFromTheStaffBoard)
{
    TempSite site;
    site.start();
    ScriptedDialogs dialogs;
    struct Case {
        TLogonType type;
        bool dayEndEnabled;
    };
    QWidget mainWindow;
    // Away from the origin on purpose: the centre is (541, 403), where the same size at (0, 0)
    // would give (511, 383), so a menu that ignored the window's position would be noticed.
    mainWindow.setGeometry(30, 20, 1024, 768);
    mainWindow.show();
    for (const Case& c : {Case{ltManager, true}, Case{ltOperator, false}}) {
        // The recorded messages are shared by both cases; without this the operator's case would
        // still hold the manager's.
        dialogs.infos.clear();
        UiScript script;
        // Starts as the opposite of the expected value, so the comparison fails if the handler
        // never ran.
        bool dayEnd = !c.dayEndEnabled;
        QPoint centre;
        script.with("fmManager", [&](QWidget* menu) {
            dayEnd = menu->findChild<QPushButton*>("cmDayEnd")->isEnabled();
            centre = menu->geometry().center();
        });
        script.click("fmManager", "cmShiftEnd");
        script.click("fmManager", "cmDayEnd");
        script.click("fmManager", "cmClose");
        bool done = false;
        // Posted to the event loop because ShowManagerScreen returns only once the menu is closed;
        // the script's taps are made while it blocks, and done is set after that.
        QTimer::singleShot(0, [&] {
            ShowManagerScreen(c.type, &mainWindow);
            done = true;
        });
        ASSERT_TRUE(script.runUntil([&] { return done; }));
        EXPECT_EQ(dayEnd, c.dayEndEnabled);
        EXPECT_EQ(centre, mainWindow.geometry().center()); // centred on the main window
        // The operator's tap on the disabled cmDayEnd does nothing, so that case leaves the shift
        // end message alone, while the manager's leaves both, in the order of the taps.
        QStringList expected{"Shift End only allowed from Main Screen"};
        if (c.dayEndEnabled)
            expected << "Day End only allowed from Main Screen";
        EXPECT_EQ(dialogs.infos, expected);
    }
}

TEST(ManagerMenu, DayEndAndShiftEndOnTheStaffBoardAskTheBoardsQuestionsNamingTheOrdersNotPaid)
{
    TempSite site;
    site.start();
    // Two orders still to pay: a finished one and a suspended one, 8.62 between them.
    for (const auto& [status, price] : {std::pair{20, 5.12}, std::pair{15, 3.50}}) {
        const int order =
            Sql::scalar(site.db(), "insert into TB_TRANSACTIONS (STATUS) values (:S) returning TAID", {{"S", status}})
                .toInt();
        // With a quantity of 1 the price is also the line total, so the lines add up to 5.12 +
        // 3.50 = 8.62, the sum both questions name.
        Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PRICE, QTY, LINE_TOTAL) values (:T, :P, 1, :P)",
                  {{"T", order}, {"P", price}});
    }
    UiScript script;
    // The loop only queues steps; they are played in this order once runModal opens the board.
    // Each round starts and ends on the board, so the second can open the menu again.
    for (const auto& [button, question] :
         {std::pair{"cmDayEnd", "2 orders are not paid (8.62).\nDo you wish to start the Day End procedure now?"},
          std::pair{"cmShiftEnd", "2 orders are not paid (8.62).\nDo you wish to start the close the shift now?"}}) {
        // The manager menu opened over the board, as the display companion's button opens it.
        script.with("fmDeliStaff",
                    [](QWidget*) { QTimer::singleShot(0, [] { ShowManagerScreen(ltManager, nullptr); }); });
        script.click("fmManager", button);
        // The text is copied into the handler, which runs after the loop is over and its variables
        // are gone.
        script.with("fmDialog", [question = QString(question)](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lbMain")->text(), question);
        });
        script.click("fmDialog", "cmCancel"); // "No": the board stays
    }
    script.click("fmDeliStaff", "cmRestart");
    runModal(script, [] {
        ShowOperatorScreen(testArea(), 1, [](int, int) { return 0; });
        return 0;
    });
    // Each question is compared inside a handler, so an unfinished script would mean that one of
    // them was never asked.
    EXPECT_TRUE(script.finished());
}

TEST(ManagerMenu, OpenDrawerOpensItWithoutASaleAndJournalsWhoDidIt)
{
    EscPosPrinterSimulator printer;
    TempSite site;
    site.writeSettings("[ReceiptPrinter]\nProtocol=ESC/POS\nDevice=" + printer.device() + "\n");
    site.start();
    ScriptedDialogs dialogs;
    const int maria = Sql::scalar(site.db(), "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                                             "values (33, 'Maria', '3333', 3, 'Y') returning OPID")
                          .toInt();
    QWidget board; // the screen the menu is opened over, with who is signed on there
    // This property ties the menu to Maria: the journal line expected below carries her name and
    // her key, though nobody logs on in this test.
    board.setProperty("operatorKey", maria);
    for (const auto& [type, enabled] : {std::pair{ltOperator, false}, std::pair{ltManager, true}}) {
        TfmManager menu(type, &board, nullptr);
        const QStringList cut = cutCaptions(&menu); // "Open Drawer" whole beside its picture
        EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
        EXPECT_EQ(menu.cmOpenDrawer->isEnabled(), enabled);
        if (enabled) {
            menu.cmOpenDrawer->click();
            menu.cmOpenDrawer->click(); // the second tap of a double tap opens nothing more
        }
    }
    // Waits for the first pulse to reach the simulator before counting. The operator's pass makes
    // no tap and the manager's makes two, so exactly one pulse shows that the second tap was
    // ignored.
    printer.waitForPulses(1);
    EXPECT_EQ(printer.drawerPulses(), 1);
    EXPECT_EQ(
        Sql::scalar(site.db(), "select DESCRIPTION from TB_JOURNAL where DESCRIPTION like 'Cash drawer%'").toString(),
        QString("Cash drawer opened: no sale, by Maria (operator %1)").arg(maria));
    EXPECT_TRUE(dialogs.infos.isEmpty());
}
