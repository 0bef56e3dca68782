// The touch button's caption stays readable whatever colours the catalogue gives the button.
#include "../support/Contrast.h"

#include "widgets/TouchButton.h"

#include <gtest/gtest.h>

// Builds a fresh button for each pairing of background and caption colour, applies both through
// setColours, and requires the contrast measured on the finished widget to reach 4.5.
TEST(TouchButton, CaptionsStandOutFromTheButtonsColour)
{
    struct Case {
        const char* name;
        QColor background;
        // Empty means no caption colour was chosen, leaving the button to supply its own.
        std::optional<QColor> font;
    };
    const Case cases[] = {
        {"black on navy", QColor(0, 0, 128), QColor(Qt::black)},
        {"white on yellow", QColor(255, 230, 0), QColor(Qt::white)},
        {"the standard caption on dark green", QColor(0, 90, 0), std::nullopt},
        {"grey on grey", QColor(128, 128, 128), QColor(110, 110, 110)},
        {"a readable choice is kept: white on navy", QColor(0, 0, 128), QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        TouchButton button(QStringLiteral("Hot Drinks"));
        button.resize(150, 90);
        button.setColours(c.background, c.font);
        // A failed expectation doesn't end the loop, so the name tells which pairings fell short.
        EXPECT_GE(captionContrast(&button), 4.5) << c.name;
    }
}
