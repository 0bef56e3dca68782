#pragma once

#include "companion/StripLayout.h"
#include "widgets/TouchInput.h"

#include <QWidget>

class MessageBus;
class QPushButton;

// The companion's only visible window: a borderless strip that stays on top of the main
// program's window with the "Manager"/"Operator" and "Switch Displays" buttons. It never takes
// the keyboard focus from the main program.
class TfmsSwitchDisplays : public QWidget {
    Q_OBJECT
public:
    explicit TfmsSwitchDisplays(const MessageBus& bus);

    QPushButton* cmManager = nullptr;
    QPushButton* cmSwitchDisplays = nullptr;

    // Places the buttons and the strip; a strip without buttons is hidden.
    void applyLayout(const Companion::StripLayout& layout);
    bool hasButtons() const { return m_hasButtons; }
    // The type the left button was laid out for (its tag).
    int managerTag() const { return m_managerTag; }

    void cmManagerClick();
    void cmSwitchDisplaysClick();

private:
    const MessageBus& m_bus;
    int m_managerTag = Companion::otNobody;
    bool m_hasButtons = false;
    TouchInput::SingleTap m_managerTap;
    TouchInput::SingleTap m_switchTap;
};
