/*
 * Computes the rectangles of the strip and its two buttons from plain values, without touching a
 * widget.
 */
#include "companion/StripLayout.h"

Companion::StripLayout Companion::layoutStrip(int operatorType, bool showSwitchButton, int top, int rightEdge)
{
    StripLayout layout;
    layout.operatorType = operatorType;
    layout.switchVisible = showSwitchButton;
    layout.managerVisible = operatorType == otOperator || operatorType == otManager;
    if (layout.managerVisible)
        layout.managerCaption = operatorType == otManager ? QStringLiteral("Manager") : QStringLiteral("Operator");

    const int switchWidth = layout.switchVisible ? StripLayout::kButtonWidth : 0;
    const int managerWidth = layout.managerVisible ? StripLayout::kButtonWidth : 0;
    const int width = managerWidth + switchWidth;
    // With both buttons, top 0 and right edge 1000, the width is 284 and the strip starts at x
    // 714, y 2.
    layout.strip = QRect(rightEdge - width - 2, top + 2, width, StripLayout::kHeight);
    layout.switchButton = QRect(width - switchWidth, 0, switchWidth, StripLayout::kHeight);
    // A hidden switch button has zero width at the right end, so the manager button then starts at
    // 0.
    layout.managerButton = QRect(layout.switchButton.left() - managerWidth, 0, managerWidth, StripLayout::kHeight);
    return layout;
}
