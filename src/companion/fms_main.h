#pragma once

#include "companion/CompanionPoll.h"
#include "companion/fms_switchDisplays.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class MessageBus;

// The companion's hidden side: it asks the main program ten times a second where its window
// is, shows the strip of buttons there while the answers come, drops the strip after half a
// second of silence and ends the companion after two.
class TfmsMain : public QObject {
    Q_OBJECT
public:
    // `settingsFile`: the main program's settings file, read for AllowDisplaySwitch.
    TfmsMain(MessageBus& bus, const QString& settingsFile);
    ~TfmsMain() override;

    QString fDataFile;
    bool fShowSwitchButton = false;
    int fOperatorType = 0;

    TfmsSwitchDisplays* strip() const { return m_strip; }
    QTimer& Timer1() { return m_timer1; }

    void DefaultHandler(const QString& name, qint64 wParam, qint64 lParam);
    void Timer1Timer();
    void LayoutStrip(int operatorType, int top, int rightEdge);

Q_SIGNALS:
    // The main program has been silent too long: the companion ends.
    void finished();

private:
    void freeStrip();

    MessageBus& m_bus;
    Companion::Poll m_poll;
    QElapsedTimer m_clock;
    QTimer m_timer1;
    QPointer<TfmsSwitchDisplays> m_strip;
    int m_top = 0; // where the main program last said its window is
    int m_rightEdge = 0;
};
