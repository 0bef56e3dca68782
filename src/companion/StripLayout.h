#pragma once

#include <QRect>
#include <QString>

namespace Companion {

// Who is logged on to the main program, as it reports it.
enum OperatorType { otNobody = 0, otOperator = 1, otManager = 2 };

// Where the strip and its two buttons go: the left button ("Manager" or "Operator") only while
// an operator or manager is logged on, the "Switch Displays" button only when the site allows
// it, both 142 pixels wide, right-aligned in a strip placed 2 pixels inside the top-right
// corner of the main window (its top and right edge, as the main program reports them).
struct StripLayout {
    static constexpr int kButtonWidth = 142;
    static constexpr int kHeight = 67;

    bool managerVisible = false;
    bool switchVisible = false;
    QString managerCaption;
    int operatorType = otNobody;
    QRect strip;         // screen coordinates; zero width when no button shows
    QRect managerButton; // within the strip
    QRect switchButton;  // within the strip
};

StripLayout layoutStrip(int operatorType, bool showSwitchButton, int top, int rightEdge);

} // namespace Companion
