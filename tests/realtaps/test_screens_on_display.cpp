// The main screens shown on this X display at its own size, as the till shows them with
// [Setup] ScreenSize set to it: a picture of each from the X server, and nothing a person must
// touch stands outside the monitor. The test script runs this on its 1024x768 display;
// scripts/screenshots.sh runs it on a display of each size the till allows.
#include "RealTaps.h"

#include "../support/DemoSite.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "maintenance/fm_engineer.h"
#include "operations/fm_deliStaff.h"
#include "operations/fm_prepScreen.h"
#include "ordering/SetMenuOrder.h"
#include "ordering/fm_productType.h"
#include "ordering/fm_setMenu.h"
#include "ordering/fm_showDepartment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

constexpr int kSandwiches = 10, kBurger = 15, kClassicBurger = 2201;
constexpr int kHeaderHeight = 71, kStatusBarHeight = 20; // the main window's, around its screen area

QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

QString sizeName() { return QString("%1x%2").arg(screenSize().width()).arg(screenSize().height()); }

// The buttons of the visible windows that stand, wholly or partly, outside the monitor, by
// caption. (What a list has scrolled out of its own area is clipped by it, so not counted.)
QStringList outsideTheMonitor()
{
    const QRect monitor(QPoint(0, 0), screenSize());
    QStringList outside;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window) || !button->isEnabled())
                continue;
            const QRect seen = button->visibleRegion().boundingRect();
            if (seen.isEmpty())
                continue;
            const QRect onScreen(button->mapToGlobal(seen.topLeft()), seen.size());
            if (!monitor.contains(onScreen))
                outside << (button->accessibleName().isEmpty() ? button->objectName() : button->accessibleName());
        }
    }
    return outside;
}

// Leaves a screen as if cancelled (the customer's screens take no window-close).
void leave(QWidget* screen) { static_cast<QDialog*>(screen)->done(QDialog::Rejected); }

class ScreensOnThisDisplay : public ::testing::Test {
protected:
    ScreensOnThisDisplay()
        : site(QString("[Setup]\nScreenSize=%1x%2\nScreenPortraitMode=%3\n")
                   .arg(std::max(screenSize().width(), screenSize().height()))
                   .arg(std::min(screenSize().width(), screenSize().height()))
                   .arg(screenSize().height() > screenSize().width() ? "Y" : "N"))
    {}

    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORVANTA_TEST_DISPLAY"))
            << "No private X display for the tests (scripts/xvfb-display.sh start, then "
               "ORVANTA_TEST_DISPLAY=its display)";
        ASSERT_EQ(QSize(site.dm().settings().screenWidth, site.dm().settings().screenHeight), screenSize());
        // Where the till's screens stand: the main window's area between its header and status bar.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(QRect(QPoint(0, 0), screenSize()));
        window.setAutoFillBackground(true);
        window.setPalette(QColor(0x23, 0x39, 0x5d));
        area = new QWidget(&window);
        area->setGeometry(0, kHeaderHeight, screenSize().width(),
                          screenSize().height() - kHeaderHeight - kStatusBarHeight);
        window.show();
        waitFor(200);
    }

    // A picture of the whole display, from the X server, and what stands outside it.
    void photograph(const QString& name)
    {
        waitFor(600); // drawn, and the window manager-less display settled
        const QString folder = artifactFolder() + "screens-" + sizeName() + "/";
        QDir().mkpath(folder);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(folder + name + ".png")) << name.toStdString();
        EXPECT_EQ(outsideTheMonitor(), QStringList()) << name.toStdString() << " at " << sizeName().toStdString();
        photographed << name;
    }

    DemoSite site;
    QWidget window;
    QWidget* area = nullptr;
    QStringList photographed;
};

} // namespace

TEST_F(ScreensOnThisDisplay, TheKioskDepartmentsAndProducts)
{
    site.dm().SetLogonType(ltCustomer);
    UiScript script;
    script.with("fmProductType", [&](QWidget*) { photograph("kiosk-departments"); });
    script.click("fmProductType", QString("cmItem%1").arg(kSandwiches));
    int orderKey = SetMenuOrder::createOrder(site.db(), 20, -1, soTakeaway); // (without, the idle prompt first)
    runModal(script, [&] { return ShowProductTypes(area, orderKey, nullptr); });
    script.with("fmShowDepartment", [&](QWidget* screen) {
        photograph("kiosk-products");
        leave(screen);
    });
    runModal(script, [&] { return ShowDepartment(area, kSandwiches, orderKey); });
    EXPECT_EQ(photographed, (QStringList{"kiosk-departments", "kiosk-products"}));
}

TEST_F(ScreensOnThisDisplay, TheCounterWithItsThirteenDepartmentsAndAMealDialog)
{
    ASSERT_EQ(Sql::scalar(site.db(), "select count(*) from TB_DEPARTMENTS where IS_ACTIVE = 'Y'").toInt(), 13);
    const int order = SetMenuOrder::createOrder(site.db(), 5, -1, soTakeaway);
    UiScript script;
    script.with("fmSetMenu", [&](QWidget* screen) {
        auto* counter = static_cast<TfmSetMenu*>(screen);
        counter->SelectDepartmentClick(kBurger);
        photograph("counter");
        counter->SelectProductClick(site.productKey(kClassicBurger), psMenuOption);
    });
    script.with("fmSelectMenu", [&](QWidget* dialog) {
        photograph("counter-meal-dialog");
        leave(dialog);
    });
    script.with("fmSetMenu", [](QWidget* screen) { leave(screen); });
    runModal(script, [&] {
        TfmSetMenu screen(area, 5, order, soTakeaway, -1);
        return screen.exec();
    });
    EXPECT_EQ(photographed, (QStringList{"counter", "counter-meal-dialog"}));
}

TEST_F(ScreensOnThisDisplay, TheDisplayWithTwentyTiles)
{
    for (int order = 1; order <= 20; ++order) {
        Sql::exec(site.db(),
                  "insert into TB_TRANSACTIONS (TAID, STATUS, COMMITTED, PRICE, ORIGIN, DAY_ORDER_NUMBER) "
                  "values (:T, 10, dateadd(:T second to current_timestamp), 3.2, 0, :T)",
                  {{"T", order}});
        Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 3.2, 1)",
                  {{"T", order}, {"P", site.productKey(order % 2 ? kClassicBurger : 1001)}});
    }
    TfmPrepScreen display(area);
    display.show();
    display.refresh();
    photograph("display-20-tiles");
}

TEST_F(ScreensOnThisDisplay, TheBoardWithThirtyOrders)
{
    for (int order = 1; order <= 30; ++order) {
        Sql::exec(site.db(),
                  "insert into TB_TRANSACTIONS (TAID, PRICE, STATUS, ORIGIN, COMMITTED, DAY_ORDER_NUMBER) "
                  "values (:T, 2.5, :S, :O, 'now', :T)",
                  {{"T", order}, {"S", order % 4 ? 10 : 15}, {"O", order % 3 ? 4 : 0}});
        for (const int product : {2, site.productKey(1001)}) // take out, and a BLT
            Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 2.5, 1)",
                      {{"T", order}, {"P", product}});
    }
    TfmDeliStaff board(area, 1, [](int, int) { return 0; });
    board.show();
    board.Timer1Timer();
    photograph("board-30-orders");
}

TEST_F(ScreensOnThisDisplay, TheEngineerScreen)
{
    UiScript script;
    script.with("fmEngineer", [&](QWidget* screen) {
        photograph("engineer");
        leave(screen);
    });
    runModal(script, [&] {
        TfmEngineer screen(&window);
        return screen.exec();
    });
    EXPECT_EQ(photographed, QStringList{"engineer"});
}
