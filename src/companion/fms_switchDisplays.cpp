/*
 * Shows the strip of buttons and turns clicks into broadcasts on the message bus. It works out no
 * positions itself: applyLayout takes a finished layout, applies it to the window and both
 * buttons, and remembers the operator type. A later click on the left button picks its message
 * from that remembered type, so the two must be kept in step.
 */
#include "companion/fms_switchDisplays.h"

#include "data/u_const.h"
#include "platform/MessageBus.h"
#include "widgets/WidgetLook.h"

#include <QPushButton>

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Taken from the one-line caption, so it stays "Switch Displays" when the visible text is
    // later split over two lines.
    button->setAccessibleName(caption);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setFontPointSize(button, 16);
    button->setAutoFillBackground(true);
    return button;
}
} // namespace

TfmsSwitchDisplays::TfmsSwitchDisplays(const MessageBus& bus)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::WindowDoesNotAcceptFocus),
      m_bus(bus)
{
    setObjectName(QStringLiteral("fmsSwitchDisplays"));
    setWindowTitle(QStringLiteral("Orvanta"));
    // Without this, showing the strip would activate it and take the keyboard from the main
    // program.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, QColor(240, 240, 240)}, {QPalette::Button, QColor(240, 240, 240)}});
    cmManager = makeButton(this, "cmManager", QStringLiteral("Manager"));
    cmSwitchDisplays = makeButton(this, "cmSwitchDisplays", QStringLiteral("Switch Displays"));
    // On two lines: in one, the caption is wider than the button at this size.
    cmSwitchDisplays->setText(QStringLiteral("Switch\nDisplays"));
    connect(cmManager, &QPushButton::clicked, this, &TfmsSwitchDisplays::cmManagerClick);
    connect(cmSwitchDisplays, &QPushButton::clicked, this, &TfmsSwitchDisplays::cmSwitchDisplaysClick);
}

void TfmsSwitchDisplays::applyLayout(const Companion::StripLayout& layout)
{
    // While the button is hidden the old tag stays; it can't be clicked then, and the next layout
    // that shows it sets the tag anew.
    m_managerTag = layout.managerVisible ? layout.operatorType : m_managerTag;
    cmManager->setVisible(layout.managerVisible);
    if (layout.managerVisible) {
        cmManager->setText(layout.managerCaption);
        cmManager->setAccessibleName(layout.managerCaption);
    }
    cmSwitchDisplays->setVisible(layout.switchVisible);
    cmManager->setGeometry(layout.managerButton);
    cmSwitchDisplays->setGeometry(layout.switchButton);
    setGeometry(layout.strip);
    // With neither button the layout has zero width, which QRect counts as empty. Showing the
    // strip again is left to the caller.
    m_hasButtons = !layout.strip.isEmpty();
    if (!m_hasButtons)
        hide();
}

void TfmsSwitchDisplays::cmManagerClick()
{
    // Two quick taps would open the manager menu twice over.
    if (!m_managerTap.accept())
        return;
    // Any tag other than otManager sends OperatorScreen; layoutStrip shows this button only for
    // those two types.
    const char* message = m_managerTag == Companion::otManager ? OvMessages::ManagerScreen : OvMessages::OperatorScreen;
    m_bus.broadcast(QLatin1String(message), m_bus.handle(), 0);
}

void TfmsSwitchDisplays::cmSwitchDisplaysClick()
{
    // Two quick taps would swap the displays and back again.
    if (!m_switchTap.accept())
        return;
    m_bus.broadcast(QLatin1String(OvMessages::SwitchDisplay), m_bus.handle(), 0);
}
