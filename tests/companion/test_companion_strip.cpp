// The companion's strip in this process: how it follows the main program's answers, what its
// buttons ask for, and how it goes when the answers stop.
#include "../support/Taps.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "companion/fms_main.h"
#include "companion/fms_switchDisplays.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "platform/MessageBus.h"
#include "shell/fm_main.h"

#include <QApplication>
#include <QLockFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct Received {
    QString name;
    qint64 w, l;
};

// A stand-in for the main program: answers every question with its window's top and width
// while `answering`, and keeps what it was sent.
struct FakeMain {
    MessageBus bus;
    QList<Received> inbox;
    bool answering = true;
    int top = 0, width = 1024;

    FakeMain()
    {
        QObject::connect(&bus, &MessageBus::received, [this](const QString& n, qint64 w, qint64 l) {
            inbox << Received{n, w, l};
            if (n == "WM_OVWHEREAREYOU" && answering)
                bus.post(w, "WM_OVIAMHERE", top, width);
        });
    }
    int count(const QString& name) const
    {
        return int(std::count_if(inbox.begin(), inbox.end(), [&](const Received& r) { return r.name == name; }));
    }
};

QString settingsWithSwitch(const TempSite& site, int allow)
{
    site.writeSettings(QStringLiteral("[Setup]\nAllowDisplaySwitch=%1\n").arg(allow));
    return site.settingsFile();
}

bool wait(const std::function<bool()>& done, int timeoutMs) { return UiScript().runUntil(done, timeoutMs); }

} // namespace

TEST(CompanionStrip, FollowsTheMainWindowAndGoesWhenItFallsSilent)
{
    TempSite site;
    FakeMain main;
    MessageBus bus;
    TfmsMain companion(bus, settingsWithSwitch(site, 1));
    EXPECT_TRUE(companion.fShowSwitchButton);
    bool ended = false;
    QObject::connect(&companion, &TfmsMain::finished, [&] { ended = true; });

    // Nobody logged on, switching allowed: the switch button alone, in the corner.
    ASSERT_TRUE(wait([&] { return companion.strip() && companion.strip()->isVisible(); }, 2000));
    TfmsSwitchDisplays* strip = companion.strip();
    EXPECT_EQ(strip->geometry(), QRect(1024 - 142 - 2, 2, 142, 67));
    EXPECT_FALSE(strip->cmManager->isVisible());
    EXPECT_TRUE(strip->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(strip->windowFlags() & Qt::WindowStaysOnTopHint);

    // An operator logs on: "Operator" beside "Switch Displays".
    main.bus.post(bus.handle(), "WM_OVISOPERATOR", 1, 0);
    ASSERT_TRUE(wait([&] { return strip->cmManager->isVisible(); }, 1000));
    EXPECT_EQ(strip->cmManager->text(), "Operator");
    EXPECT_EQ(strip->width(), 284);
    EXPECT_EQ(strip->cmManager->geometry(), QRect(0, 0, 142, 67));
    EXPECT_EQ(strip->cmSwitchDisplays->geometry(), QRect(142, 0, 142, 67));

    // The main window moves down and narrows: the strip follows.
    main.top = 30;
    main.width = 800;
    ASSERT_TRUE(wait([&] { return strip->geometry() == QRect(800 - 284 - 2, 32, 284, 67); }, 1000));

    // About ten questions a second while the answers come.
    const int before = main.count("WM_OVWHEREAREYOU");
    wait([] { return false; }, 1000);
    const int asked = main.count("WM_OVWHEREAREYOU") - before;
    EXPECT_GE(asked, 6);
    EXPECT_LE(asked, 11);

    // The buttons ask the main program; a manager's button asks for the menu with day end.
    const QPoint centre(71, 33);
    tapRepeatedly(strip->cmSwitchDisplays, centre, 2, 150); // a double tap: only one goes
    main.bus.post(bus.handle(), "WM_OVISOPERATOR", 2, 0);
    ASSERT_TRUE(wait([&] { return strip->cmManager->text() == "Manager"; }, 1000));
    tapRepeatedly(strip->cmManager, centre, 1, 0);
    ASSERT_TRUE(wait([&] { return main.count("WM_OVMANAGERSCREEN") == 1; }, 1000));
    EXPECT_EQ(main.count("WM_OVSWITCHDISPLAY"), 1);
    EXPECT_EQ(main.count("WM_OVOPERATORSCREEN"), 0);

    // The main program stops answering: the strip goes after half a second, the companion
    // after two.
    main.answering = false;
    QElapsedTimer silence;
    silence.start();
    ASSERT_TRUE(wait([&] { return companion.strip() == nullptr; }, 2000));
    EXPECT_GE(silence.elapsed(), 400);
    EXPECT_FALSE(ended);
    ASSERT_TRUE(wait([&] { return ended; }, 3000));
    EXPECT_GE(silence.elapsed(), 1900);
}

TEST(CompanionStrip, WithoutSwitchingAndNobodyLoggedOnNothingShows)
{
    TempSite site;
    FakeMain main;
    MessageBus bus;
    TfmsMain companion(bus, settingsWithSwitch(site, 0));
    ASSERT_TRUE(wait([&] { return main.count("WM_OVWHEREAREYOU") >= 3; }, 2000));
    ASSERT_NE(companion.strip(), nullptr);
    EXPECT_FALSE(companion.strip()->isVisible());
    EXPECT_FALSE(companion.strip()->hasButtons());

    main.bus.post(bus.handle(), "WM_OVISOPERATOR", 2, 0);
    ASSERT_TRUE(wait([&] { return companion.strip()->isVisible(); }, 1000));
    EXPECT_EQ(companion.strip()->width(), 142);
    EXPECT_EQ(companion.strip()->cmManager->text(), "Manager");
    EXPECT_FALSE(companion.strip()->cmSwitchDisplays->isVisible());

    main.bus.post(bus.handle(), "WM_OVISOPERATOR", 0, 0); // signed off
    ASSERT_TRUE(wait([&] { return !companion.strip()->isVisible(); }, 1000));
}

TEST(CompanionStrip, MissingSettingsFileAllowsNoSwitching)
{
    TempSite site;
    MessageBus bus;
    TfmsMain companion(bus, site.folder() + "NoSuchFile.dat");
    EXPECT_FALSE(companion.fShowSwitchButton);
}

// The real main window answers the companion: its strip opens the manager menu, with "Day End"
// only for a manager.
TEST(CompanionStrip, ManagerButtonOpensTheMainProgramsManagerMenu)
{
    const struct {
        int type;
        const char* pin;
        const char* caption;
        bool dayEnd;
    } cases[] = {{ltManager, "33", "Manager", true}, {ltOperator, "44", "Operator", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TempSite site;
        site.start();
        Sql::exec(site.db(),
                  "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (5, 'Mona', :P, :T, 'Y')",
                  {{"P", site.dm().storedPin(c.pin)}, {"T", c.type}});
        MessageBus bus;
        // This companion is the only one: the program the main window starts gives way.
        QLockFile onlyCompanion(Companion::lockFile());
        ASSERT_TRUE(onlyCompanion.tryLock(0));
        TfmsMain companion(bus, site.settingsFile());
        TfmMain main;
        main.move(0, 0);

        UiScript script;
        script.type("fmLogon", QString(c.pin) + "\n");
        script.with("fmDeliStaff", [&](QWidget*) {
            ASSERT_TRUE(wait(
                [&] {
                    return companion.strip() && companion.strip()->isVisible() &&
                           companion.strip()->cmManager->text() == c.caption;
                },
                3000))
                << (companion.strip() ? companion.strip()->isVisible() : -1) << " "
                << (companion.strip() ? companion.strip()->cmManager->text().toStdString() : "none");
            EXPECT_EQ(companion.strip()->geometry().topRight(), QPoint(main.width() - 3, main.y() + 2));
            // In this one process the board's modality would block a tap on the strip; in the
            // real companion the strip is another program's window.
            companion.strip()->cmManager->click();
        });
        script.with("fmManager", [&](QWidget* menu) {
            EXPECT_EQ(menu->findChild<QPushButton*>("cmDayEnd")->isEnabled(), c.dayEnd);
            // A second request while the menu is open opens no second menu.
            bus.broadcast(c.dayEnd ? "WM_OVMANAGERSCREEN" : "WM_OVOPERATORSCREEN", bus.handle(), 0);
            waitFor(300);
            int menus = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                menus += w->isVisible() && w->objectName() == "fmManager";
            EXPECT_EQ(menus, 1);
        });
        script.click("fmManager", "cmClose");
        script.click("fmDeliStaff", "cmRestart");
        script.click("fmLogon", "cmBack");
        main.show();
        EXPECT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }))
            << "waiting for " << script.waitingFor().toStdString();
    }
}
