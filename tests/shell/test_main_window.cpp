// The main window's logon loop, driven headless through the PIN pad and the screens it opens.
#include "../support/DemoSite.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "data/EngineerPin.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "ordering/PendingOutputs.h"
#include "platform/MessageBus.h"
#include "shell/fm_main.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs a real main window against a temporary site and checks which screens the logon loop opens,
// what it tells companion programs over the message bus, and what it leaves behind when it ends.
// Most tests queue their steps on a UiScript first and then call runToEnd, which shows the window
// and works through the steps until the window is hidden. The steps run while the screens they
// name are open, so checks of the logged-on state sit inside them. Ending the loop also closes the
// database, so a test that reads rows afterwards, or starts another window on the same site, has
// to open it again.
struct Received {
    QString name;
    qint64 w, l;
};

// Takes the site as an argument so that a test with its own DemoSite can use it as well as the
// fixture. The PIN goes in as storedPin gives it, because operators are looked up by that form and
// a clear PIN in PASS would match nobody.
void addOperator(TempSite& site, const QString& name, const QString& pin, int type)
{
    Sql::exec(site.db(),
              "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (5, :N, :P, :T, 'Y')",
              {{"N", name}, {"P", site.dm().storedPin(pin)}, {"T", type}});
}

// Shows the main window and runs the script until the window has closed.
void runToEnd(TfmMain& main, UiScript& script)
{
    // Both conditions are needed: a hidden window with steps left means the loop ended too early,
    // and a finished script with the window still in view means it has not ended yet. If the wait
    // fails, the message names the step that was still due.
    main.show();
    EXPECT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }))
        << "waiting for " << script.waitingFor().toStdString();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { site.start(); }

    // The leading :: is needed. Inside the class the plain name finds this three-argument member,
    // which hides the free function.
    void addOperator(const QString& name, const QString& pin, int type) { ::addOperator(site, name, pin, type); }

    // As a member of the fixture it outlives the windows and scripts the tests make as locals, so
    // the database is still there while those are destroyed.
    TempSite site;
};

} // namespace

TEST_F(MainWindowTest, BackOnTheFirstLogonEndsTheProgram)
{
    TfmMain main;
    UiScript script;
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
    // The closed connection shows that the loop went through its ending and did not merely hide
    // the window.
    EXPECT_FALSE(site.db().isOpen());
}

TEST_F(MainWindowTest, EngineerSignsOnReachesTheEngineerScreenAndComesBackToThePad)
{
    TfmMain main;
    UiScript script;
    QString progress;
    script.tapPin(EngineerPin::kept());
    script.with("fmEngineer", [&](QWidget* screen) {
        // Copied while the engineer screen is open, because the label belongs to the main window
        // and may show something else by the time the script has ended.
        progress = main.lb1->text();
        EXPECT_EQ(dm->LogonType(), ltEngineer);
        main.grab().save(artifactFolder() + "main-window.png");
        screen->grab().save(artifactFolder() + "engineer-screen.png");
    });
    script.click("fmEngineer", "cmClose");
    // Closing the engineer screen leaves the logon type as it was. The restart button of the staff
    // screen behaves differently: after it the type is ltNone at the pad.
    script.with("fmLogon", [&](QWidget*) { EXPECT_EQ(dm->LogonType(), ltEngineer); });
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
    EXPECT_EQ(progress, "Loading Operator Screen");
    QSqlDatabase db = site.db();
    ASSERT_TRUE(db.open()); // the loop disconnected when it ended
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_JOURNAL where DESCRIPTION = 'Sign On: Engineer'").toInt(), 1);
}

TEST(MainWindow, WhatTheLastRunLeftIsFinishedOnceTheFirstPadIsInView)
{
    // An order confirmed just before the program ended, its order file never written.
    DemoSite site;
    const int order = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), order, site.productKey(1007));
    // Confirming with OrderFile in the list records that file as owed by this till, and nothing in
    // the test writes it. That is the state of a run that stopped right after the confirmation;
    // the assertion below makes sure one output is really owed before the window is made.
    OrderReview::confirmOrder(site.db(), order, 2, 0, {PendingOutputs::OrderFile}, site.dm().settings().tillName);
    const auto owed = [&] { return PendingOutputs::owedBy(site.db(), site.dm().settings().tillName); };
    ASSERT_EQ(owed().size(), 1);

    // What is still owed when the pad is first drawn.
    int owedWhenPadDrawn = -1;
    // Watches paint events before they are delivered. The painted widget may be a child of the
    // pad, so its window() is asked for the name. std::exchange empties the callback before
    // calling it, so only the first paint of the pad is recorded, and returning false lets the
    // painting go on.
    struct FirstPaint : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && seen && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window()->objectName() == "fmLogon")
                std::exchange(seen, {})();
            return false;
        }
    } firstPaint;
    // Counts the debt at the moment of the first paint. If the pad were not painted at all, the
    // value would stay -1 and the check for 1 would fail too.
    firstPaint.seen = [&] { owedWhenPadDrawn = int(owed().size()); };
    // A filter on the application object sees the events of all widgets, which is needed because
    // the pad does not exist yet. Qt drops the filter when firstPaint is destroyed.
    qApp->installEventFilter(&firstPaint);

    TfmMain main;
    UiScript script;
    // This step has to come before the click on Back, which would otherwise end the loop while the
    // file might still be owed.
    script.waitUntil([&] { return owed().isEmpty(); }, "the order file written behind the pad");
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
    EXPECT_EQ(owedWhenPadDrawn, 1) << "the pad is drawn before the work it waits for";
    QSqlDatabase db = site.db();
    ASSERT_TRUE(db.open()); // the loop disconnected when it ended
    // The file is named after the barcode of the order, so that is read from the transaction row
    // first.
    const QString barcode =
        Sql::scalar(db, "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toString();
    EXPECT_TRUE(QFile::exists(site.dm().settings().localDataFolder + "Export/" + barcode + ".xml"));
}

// The first pad is made while the databases open, before the count of wrong PINs is known: it
// shows the wait due when it comes into view, not the "Ok" it was made with.
TEST_F(MainWindowTest, ThePadMadeWhileTheDatabasesOpenShowsTheWaitDueWhenItAppears)
{
    QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    // The lambda refers to the local variable now, so time stands still except where the test
    // moves it. The source has to be reset before the test returns, or the clock would read a
    // variable that is gone.
    Clock::setSource([&] { return now; });
    TfmMain main;
    // Makes the pad before the refusals below are counted. With the two the other way round, the
    // pad would know the wait from the start and the test would prove nothing.
    main.showConnecting();
    for (int i = 0; i < 5; ++i)
        site.dm().pinThrottle().refused(now); // as read from the journal once the databases are open
    bool seen = false;
    UiScript script;
    script.with("fmLogon", [&](QWidget* pad) {
        seen = true;
        auto* ok = pad->findChild<QPushButton*>("cmOk");
        // Three wrong PINs are free, the fourth costs 1 second and the fifth doubles that, so five
        // refusals at the same instant give 2.
        EXPECT_EQ(ok->text(), "Wait 2 s");
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(pad->findChild<QPushButton*>("cm7")->isEnabled());
        // Three seconds pass the wait of two. The keys come back only when the pad next looks at
        // the clock, hence the separate waiting step before Back is clicked.
        now = now.addSecs(3);
    });
    script.waitUntil(
        [] {
            QWidget* pad = UiScript::visibleWindow("fmLogon");
            return pad && pad->findChild<QPushButton*>("cmOk")->isEnabled();
        },
        "the wait to end");
    script.click("fmLogon", "cmBack");
    // Starts the loop directly, with the refusals already counted, and then waits for the same end
    // as runToEnd.
    main.startLogonLoop();
    EXPECT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }))
        << "waiting for " << script.waitingFor().toStdString();
    Clock::setSource({});
    EXPECT_TRUE(seen);
}

TEST_F(MainWindowTest, EachLogonTypeOpensItsScreen)
{
    addOperator("Cust", "11", ltCustomer);
    addOperator("Olga", "22", ltOperator);
    TfmMain main;
    UiScript script;
    // The ordering loop: the idle prompt's staff exit ends it at once.
    script.type("fmLogon", "11\n").doubleClick("fmStartNewTransaction", "pnExit");
    script.type("fmLogon", "22\n").with("fmDeliStaff", [](QWidget*) { EXPECT_EQ(dm->LogonType(), ltOperator); });
    script.click("fmDeliStaff", "cmRestart");
    script.with("fmLogon", [](QWidget*) { EXPECT_EQ(dm->LogonType(), ltNone); });
    // No operator is added for this PIN: the site comes with a row of type ltPrepScreen that it
    // belongs to.
    script.type("fmLogon", "*5869#\n").click("fmPrepScreen", "cmClose");
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
}

TEST_F(MainWindowTest, CompanionHandshakeAndOperatorReports)
{
    addOperator("Mona", "33", ltManager);
    TfmMain main;
    MessageBus companion;
    ASSERT_TRUE(companion.isListening());
    QList<Received> inbox;
    QObject::connect(&companion, &MessageBus::received, [&](const QString& n, qint64 w, qint64 l) {
        inbox << Received{n, w, l};
    });

    UiScript script;
    // The first parameter of the question is the handle the answers go to. It is asked at the pad,
    // so the first report says that nobody is logged on.
    script.with("fmLogon",
                [&](QWidget*) { companion.post(main.bus()->handle(), "WM_OVWHEREAREYOU", companion.handle(), 0); });
    script.type("fmLogon", "33\n");
    // A companion started after the logon asks: it is told a manager is logged on.
    MessageBus lateCompanion;
    QList<Received> lateInbox;
    QObject::connect(&lateCompanion, &MessageBus::received, [&](const QString& n, qint64 w, qint64 l) {
        lateInbox << Received{n, w, l};
    });
    script.with("fmDeliStaff", [&](QWidget*) {
        lateCompanion.post(main.bus()->handle(), "WM_OVWHEREAREYOU", lateCompanion.handle(), 0);
        // Waits inside the step until both answers are in, so that they describe the manager's
        // logon. Without it the script could click the restart button before the question was
        // answered.
        UiScript().runUntil([&] { return lateInbox.size() >= 2; }, 2000);
    });
    script.click("fmDeliStaff", "cmRestart");
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
    // The report of the logoff may still be on its way when the window has closed, so events are
    // processed a little longer, for at most 2 seconds.
    UiScript().runUntil([&] { return lateInbox.size() >= 3; }, 2000);

    // Exactly three: the two answers to the question and the report of the logon. The logoff is
    // missing because by then the late companion had taken over as the receiver.
    ASSERT_EQ(inbox.size(), 3);
    EXPECT_EQ(inbox[0].name, "WM_OVIAMHERE");
    EXPECT_EQ(inbox[0].l, main.width());
    EXPECT_EQ(inbox[1].name, "WM_OVISOPERATOR");
    EXPECT_EQ(inbox[1].w, 0); // a new companion learns who is logged on: nobody yet
    EXPECT_EQ(inbox[2].name, "WM_OVISOPERATOR");
    EXPECT_EQ(inbox[2].w, 2); // a manager
    // The companion that asked last is the one the main program talks to.
    EXPECT_EQ(main.serviceHandle(), lateCompanion.handle());
    ASSERT_EQ(lateInbox.size(), 3);
    EXPECT_EQ(lateInbox[0].name, "WM_OVIAMHERE");
    EXPECT_EQ(lateInbox[1].name, "WM_OVISOPERATOR");
    EXPECT_EQ(lateInbox[1].w, 2); // started after the logon, it is told a manager is logged on
    EXPECT_EQ(lateInbox[2].name, "WM_OVISOPERATOR");
    EXPECT_EQ(lateInbox[2].w, 0); // the board was closed
}

TEST_F(MainWindowTest, TheManagerMenuFollowsWhoIsLoggedOnWhateverTheMessageAsks)
{
    addOperator("Olga", "22", ltOperator);
    TfmMain main;
    MessageBus sender; // any program of this user at this site
    // Starts with the value that fails the test, so the check passes only if the menu was opened
    // and its button found disabled.
    bool dayEnd = true;
    int menusAtThePad = -1;
    UiScript script;
    script.type("fmLogon", "22\n").with("fmDeliStaff", [&](QWidget*) {
        sender.broadcast("WM_OVMANAGERSCREEN", sender.handle(), 0);
    });
    script.with("fmManager", [&](QWidget* menu) { dayEnd = menu->findChild<QPushButton*>("cmDayEnd")->isEnabled(); });
    script.click("fmManager", "cmClose");
    script.click("fmDeliStaff", "cmRestart");
    script.with("fmLogon", [&](QWidget*) {
        sender.broadcast("WM_OVMANAGERSCREEN", sender.handle(), 0);
        // The condition is never true, so this simply processes events for 300 ms, time for the
        // message to arrive and for a menu to open if one were going to.
        UiScript().runUntil([] { return false; }, 300);
        // Moves from -1 to 0 only here, so a step that was not reached cannot pass for a pad
        // without menus.
        menusAtThePad = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "fmManager") {
                ++menusAtThePad;
                w->close(); // so the pad can still be left
            }
    });
    script.click("fmLogon", "cmBack");
    runToEnd(main, script);
    EXPECT_FALSE(dayEnd) << "an operator was offered the Day End";
    EXPECT_EQ(menusAtThePad, 0) << "a menu opened with nobody logged on";
}

TEST_F(MainWindowTest, TheCompanionIsToldTheWindowsRightEdgeWhereverItStands)
{
    TfmMain main;
    main.move(0, 0);
    MessageBus companion;
    QList<Received> inbox;
    QObject::connect(&companion, &MessageBus::received, [&](const QString& n, qint64 w, qint64 l) {
        inbox << Received{n, w, l};
    });
    main.DefaultHandler("WM_OVWHEREAREYOU", companion.handle(), 0);
    // The window moves right by its own width, so its right edge doubles: a window 1280 wide
    // reports 1280 first and 2560 now.
    main.SetDisplayLeft(false); // the main window moves to the right-hand monitor
    main.DefaultHandler("WM_OVWHEREAREYOU", companion.handle(), 0);
    // Each question brings WM_OVIAMHERE followed by WM_OVISOPERATOR, so the third message is the
    // second WM_OVIAMHERE, and both edges are in by then.
    UiScript().runUntil([&] { return inbox.size() >= 3; }, 2000);
    QList<qint64> rightEdges;
    for (const Received& r : inbox)
        if (r.name == "WM_OVIAMHERE")
            rightEdges << r.l;
    EXPECT_EQ(rightEdges, (QList<qint64>{main.width(), 2 * main.width()}));
}

TEST_F(MainWindowTest, SwitchingDisplaysTwiceReturnsEveryWindow)
{
    // The settings are written between stop and start so that the new run reads them.
    site.stop();
    site.writeSettings("[Setup]\nAllowDisplaySwitch=1\n");
    site.start();
    TfmMain main;
    main.move(0, 0);
    // A window without a parent that the main window was not told about. It stands for whatever
    // else is open, which has to move along with the main window and keep its offset: with a width
    // of 1280, x goes from 100 to 1380 and back to 100.
    QWidget dialog;
    dialog.setObjectName("someDialog");
    dialog.move(100, 50);
    dialog.show();
    main.DefaultHandler("WM_OVSWITCHDISPLAY", 0, 0);
    EXPECT_FALSE(main.DisplayLeft());
    EXPECT_EQ(main.x(), main.width());
    EXPECT_EQ(dialog.x(), 100 + main.width());
    main.DefaultHandler("WM_OVSWITCHDISPLAY", 0, 0);
    EXPECT_TRUE(main.DisplayLeft());
    EXPECT_EQ(main.x(), 0);
    EXPECT_EQ(dialog.pos(), QPoint(100, 50));
}

TEST_F(MainWindowTest, WindowTakesTheSiteScreenSizeAndBranding)
{
    site.stop();
    site.writeSettings("[Setup]\nScreenSize=1280x1024\nBranding=3\n");
    site.start();
    TfmMain main;
    EXPECT_EQ(main.size(), QSize(1280, 1024));
    main.DoBranding();
    EXPECT_FALSE(main.imgBranding->pixmap().isNull());
    // Compares the header with a pixel of the picture itself and not with a fixed colour. The
    // picture has to be at least 220 by 72 pixels for that point to exist.
    EXPECT_EQ(main.pnHeader->palette().color(QPalette::Window),
              main.imgBranding->pixmap().toImage().pixelColor(219, 71));
}

TEST_F(MainWindowTest, AskedToEndItClosesTheOpenScreensAndTheDatabaseLikeBack)
{
    addOperator("Cust", "11", ltCustomer);
    addOperator("Olga", "22", ltOperator);
    // A place to end the program from: reach queues the steps that lead to a screen and then calls
    // endSession while that screen is open. It runs nothing itself; runToEnd does.
    struct Case {
        const char* name;
        std::function<void(UiScript&, TfmMain&)> reach;
    };
    const Case cases[] = {
        {"at the PIN pad", [](UiScript& s, TfmMain& m) { s.with("fmLogon", [&](QWidget*) { m.endSession(); }); }},
        {"customer choosing a department",
         [](UiScript& s, TfmMain& m) {
             s.type("fmLogon", "11\n").click("fmStartNewTransaction", "cmNewOrder");
             s.with("fmProductType", [&](QWidget*) { m.endSession(); });
         }},
        {"operator on the staff screen",
         [](UiScript& s, TfmMain& m) {
             s.type("fmLogon", "22\n").with("fmDeliStaff", [&](QWidget*) { m.endSession(); });
         }},
    };
    for (const Case& c : cases) {
        // All cases share one site, and the case before ended by closing the database.
        if (!site.db().isOpen())
            site.db().open();
        TfmMain main;
        UiScript script;
        c.reach(script, main);
        runToEnd(main, script);
        EXPECT_FALSE(site.db().isOpen()) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}

// The kiosk shows the customer display once an order starts; asked to end there, the program
// leaves no window open behind it (a window left open kept the program running).
TEST(MainWindowEnd, AKioskAskedToEndWithinAnOrderLeavesNoWindowOpen)
{
    DemoSite site;
    addOperator(site, "Cust", "11", ltCustomer);
    // The product type screen names its buttons after the department key, so key 3 is opened with
    // "cmItem3". Taking the first active department from the table keeps the test free of a fixed
    // key.
    const int department =
        Sql::scalar(site.db(), "select first 1 DID from TB_DEPARTMENTS where IS_ACTIVE = 'Y' order by BUTTON").toInt();
    for (const char* where : {"fmProductType", "fmShowDepartment"}) {
        if (!site.db().isOpen())
            site.db().open();
        TfmMain main;
        bool ended = false;
        QObject::connect(&main, &TfmMain::ended, [&] { ended = true; });
        UiScript script;
        // Both passes start the same way. Ending within a department takes one more click, so that
        // a further screen is open when endSession is called.
        script.type("fmLogon", "11\n").click("fmStartNewTransaction", "cmNewOrder");
        if (QLatin1String(where) == QLatin1String("fmShowDepartment"))
            script.click("fmProductType", QString("cmItem%1").arg(department));
        script.with(where, [&](QWidget*) { main.endSession(); });
        runToEnd(main, script);
        EXPECT_TRUE(ended) << where;
        // Collects names instead of a count, so a failure tells which window was left open.
        QStringList open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << w->objectName();
        EXPECT_TRUE(open.isEmpty()) << where << ": " << open.join(", ").toStdString();
    }
}

// The companion's "Switch Displays" only swaps the displays where the site allows it, whoever
// sends the message.
TEST_F(MainWindowTest, SwitchDisplaysIsRefusedUnlessTheSiteAllowsIt)
{
    for (const int allowed : {0, 1}) {
        site.writeSettings(QString("[Setup]\nAllowDisplaySwitch=%1\n").arg(allowed));
        site.stop(); // a program run of its own, with these settings
        site.start();
        TfmMain main;
        MessageBus sender;
        bool leftBefore = false, leftAfter = false;
        UiScript script;
        script.with("fmLogon", [&](QWidget*) {
            leftBefore = main.DisplayLeft();
            sender.broadcast("WM_OVSWITCHDISPLAY", sender.handle(), 0);
            // A refused switch gives nothing to wait for, so both passes process events for the
            // same fixed time and then look.
            UiScript().runUntil([] { return false; }, 300);
            leftAfter = main.DisplayLeft();
        });
        script.click("fmLogon", "cmBack");
        runToEnd(main, script);
        // Checks for a change and not for a side, so it holds whichever display the window starts
        // on.
        EXPECT_EQ(leftAfter != leftBefore, allowed == 1) << "AllowDisplaySwitch=" << allowed;
    }
}
