/*
 * Drives the companion from two sides: timer ticks ask the main program for its position or act on
 * its silence, and replies from the message bus end that silence and place the strip. Both sides
 * meet in the poll state. The strip is made on the first position reply and deleted after silence,
 * so code outside the position reply must expect it to be absent.
 */
#include "companion/fms_main.h"

#include "common/IniFile.h"
#include "companion/StripLayout.h"
#include "companion/fms_switchDisplays.h"
#include "data/u_const.h"
#include "platform/MessageBus.h"

TfmsMain::TfmsMain(MessageBus& bus, const QString& settingsFile) : m_bus(bus)
{
    setObjectName(QStringLiteral("fmsMain"));
    fDataFile = settingsFile;
    fShowSwitchButton =
        IniFile(fDataFile).readString(QStringLiteral("Setup"), QStringLiteral("AllowDisplaySwitch")).toInt() > 0;
    connect(&m_bus, &MessageBus::received, this, &TfmsMain::DefaultHandler);
    m_clock.start();
    m_timer1.setInterval(Companion::Poll::kIntervalMs);
    // Each tick restarts the timer as its last step, so the End case stops the polling simply by
    // returning early.
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &TfmsMain::Timer1Timer);
    m_timer1.start();
}

TfmsMain::~TfmsMain() { freeStrip(); }

void TfmsMain::Timer1Timer()
{
    switch (m_poll.tick(m_clock.elapsed())) {
    case Companion::Poll::Action::Ask:
        m_bus.broadcast(QLatin1String(OvMessages::WhereAreYou), m_bus.handle(), 0);
        break;
    case Companion::Poll::Action::HideStrip: freeStrip(); break;
    case Companion::Poll::Action::End:
        freeStrip();
        Q_EMIT finished();
        return; // the timer stays off
    case Companion::Poll::Action::Wait: break;
    }
    m_timer1.start();
}

void TfmsMain::DefaultHandler(const QString& name, qint64 wParam, qint64 lParam)
{
    if (name == QLatin1String(OvMessages::IAmHere)) {
        m_poll.answered();
        LayoutStrip(fOperatorType, int(wParam), int(lParam));
        if (m_strip->hasButtons() && !m_strip->isVisible()) {
            m_strip->show();
            m_strip->raise();
        }
    } else if (name == QLatin1String(OvMessages::IsOperator)) {
        m_poll.answered();
        fOperatorType = int(wParam);
        // This reply carries no position, so the last one is used again. Without a strip, the
        // stored type waits for the next position reply.
        if (m_strip)
            LayoutStrip(fOperatorType, m_top, m_rightEdge);
    }
}

void TfmsMain::LayoutStrip(int operatorType, int top, int rightEdge)
{
    m_top = top;
    m_rightEdge = rightEdge;
    if (!m_strip)
        m_strip = new TfmsSwitchDisplays(m_bus);
    m_strip->applyLayout(Companion::layoutStrip(operatorType, fShowSwitchButton, top, rightEdge));
}

void TfmsMain::freeStrip()
{
    if (!m_strip)
        return;
    m_strip->hide();
    // The QPointer becomes null here, which lets the next position reply build a new strip.
    delete m_strip;
}
