// The companion's rules: its settings file's name, its poll of the main program and where its
// strip and buttons go.
#include "../support/TempSite.h"

#include "companion/CompanionPoll.h"
#include "companion/StripLayout.h"

#include <gtest/gtest.h>

TEST(CompanionRules, SettingsFileIsNamedAfterTheProgramWithoutService)
{
    const struct {
        const char* program;
        const char* settings;
    } cases[] = {
        {"OrvantaService", "Orvanta.dat"},
        {"OrvantaServiceService", "OrvantaService.dat"}, // only the first goes
        {"Orvantaservice", "Orvantaservice.dat"},        // the case must match
        {"ServiceDesk", "Desk.dat"},
        {"Companion", "Companion.dat"}, // no "Service": a file named after itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(Companion::settingsFileName(c.program), c.settings) << c.program;
}

TEST(CompanionRules, PollAsksWaitsDropsTheStripThenEnds)
{
    using Action = Companion::Poll::Action;
    Companion::Poll poll;
    EXPECT_EQ(poll.tick(1000), Action::Ask);
    EXPECT_EQ(poll.tick(1100), Action::Wait);
    poll.answered();
    EXPECT_EQ(poll.tick(1200), Action::Ask);  // answered: ask again at once
    EXPECT_EQ(poll.tick(1700), Action::Wait); // 500 ms is not yet "more than" 500
    EXPECT_EQ(poll.tick(1701), Action::HideStrip);
    EXPECT_EQ(poll.tick(3200), Action::HideStrip);
    EXPECT_EQ(poll.tick(3201), Action::End);
    poll.answered(); // a late answer starts over
    EXPECT_FALSE(poll.asking());
    EXPECT_EQ(poll.tick(3300), Action::Ask);
}

TEST(CompanionRules, StripWidthAndCaptionsFollowOperatorTypeAndSetting)
{
    const struct {
        int type;
        bool allowSwitch;
        int width;
        bool manager;
        const char* caption;
    } cases[] = {
        {0, false, 0, false, ""}, // nobody and no switching: an empty strip
        {0, true, 142, false, ""},        {1, false, 142, true, "Operator"}, {2, false, 142, true, "Manager"},
        {1, true, 284, true, "Operator"}, {2, true, 284, true, "Manager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " switch " << c.allowSwitch);
        const Companion::StripLayout layout = Companion::layoutStrip(c.type, c.allowSwitch, 0, 1024);
        EXPECT_EQ(layout.strip.width(), c.width);
        EXPECT_EQ(layout.strip.height(), 67);
        EXPECT_EQ(layout.managerVisible, c.manager);
        EXPECT_EQ(layout.switchVisible, c.allowSwitch);
        EXPECT_EQ(layout.managerCaption, c.caption);
        // 2 pixels inside the top-right corner of the main window.
        EXPECT_EQ(layout.strip.top(), 2);
        EXPECT_EQ(layout.strip.left() + layout.strip.width(), 1024 - 2);
        // The buttons share the strip, the switch button on the right.
        EXPECT_EQ(layout.switchButton.width() + layout.managerButton.width(), c.width);
        EXPECT_EQ(layout.switchButton.left() + layout.switchButton.width(), c.width);
        EXPECT_EQ(layout.managerButton.left() + layout.managerButton.width(), layout.switchButton.left());
    }
    EXPECT_EQ(Companion::layoutStrip(2, true, 40, 1280).strip, QRect(1280 - 284 - 2, 42, 284, 67));
}
