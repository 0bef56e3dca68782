/*
 * Plays a queue of steps against the program's windows while the event loop runs. The public step
 * methods only append to the queue; a 15 ms timer calls tick(), which takes steps from the front
 * in order and starts each action from a separate single-shot call. Nothing happens until events
 * are processed, by runUntil() or by a modal window's own loop. m_busy covers the gap between
 * scheduling an action and its start, m_acting the time it runs.
 */
#include "UiScript.h"

#include "Taps.h"
#include "widgets/TouchInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

UiScript::UiScript()
{
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &UiScript::tick);
    m_timer.start();
}

QWidget* UiScript::visibleWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

UiScript& UiScript::click(const QString& window, const QString& control)
{
    // The control is looked up when the step runs, so it need not exist yet when the step is
    // queued. A disabled button ignores click(), and the step still counts as done.
    return with(window, [control](QWidget* w) {
        auto* button = w->findChild<QAbstractButton*>(control);
        if (!button)
            qFatal("No control %s", qPrintable(control));
        button->click();
    });
}

UiScript& UiScript::clickAll(const QString& window, const QStringList& controls)
{
    for (const QString& control : controls)
        click(window, control);
    return *this;
}

UiScript& UiScript::tapPin(const QString& pin)
{
    QStringList keys;
    // "12#" becomes cm1, cm2, cmHash and then cmOk. A character without a key on the pad ends the
    // test program when its step runs.
    for (const QChar c : pin)
        keys << (c == QLatin1Char('*')   ? QStringLiteral("cmStar")
                 : c == QLatin1Char('#') ? QStringLiteral("cmHash")
                                         : QStringLiteral("cm") + c);
    return clickAll(QStringLiteral("fmLogon"), keys << QStringLiteral("cmOk"));
}

UiScript& UiScript::type(const QString& window, const QString& keys)
{
    return with(window, [keys](QWidget* w) {
        for (const QChar c : keys) {
            // Qt's key codes for letters and digits are their upper-case character codes, so 'a'
            // is sent as key 0x41 with the text "a".
            const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
            const QString text = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(w, &press);
        }
    });
}

UiScript& UiScript::doubleClick(const QString& window, const QString& control)
{
    return with(window, [control](QWidget* w) {
        QWidget* target = w->findChild<QWidget*>(control);
        if (!target)
            qFatal("No control %s", qPrintable(control));
        // As a person does it: a while after the screen appeared, past the tap guard.
        waitFor(TouchInput::kTapGuardMs + 150);
        const QPointF centre = QRectF(target->rect()).center();
        QMouseEvent event(QEvent::MouseButtonDblClick, centre, target->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    });
}

UiScript& UiScript::with(const QString& window, std::function<void(QWidget*)> action)
{
    // An empty condition marks a step that waits for a window.
    m_steps.push_back({window, std::move(action), {}});
    return *this;
}

UiScript& UiScript::waitUntil(std::function<bool()> condition, const QString& what)
{
    // The description takes the place of the window name, so waitingFor() and the time-out report
    // can show it.
    m_steps.push_back({what, {}, std::move(condition)});
    return *this;
}

void UiScript::tick()
{
    if (m_busy || m_steps.empty())
        return;
    if (m_steps.front().condition && m_steps.front().condition()) {
        m_waiting.invalidate();
        m_steps.pop_front();
        return;
    }
    // A condition that does not hold yet gives no window either, so both kinds of step share the
    // time-out below.
    QWidget* w = m_steps.front().condition ? nullptr : visibleWindow(m_steps.front().window);
    if (!w) {
        // A modal window that never gets its answer would hang the test: stop with a report.
        if (!m_waiting.isValid())
            m_waiting.start();
        // The clock restarts with each step, so the limit is for one step and not for the whole
        // script.
        if (m_waiting.elapsed() > 15000) {
            QStringList shown;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    shown << top->objectName();
            qFatal("UI script waited 15 s for %s; visible: %s", qPrintable(m_steps.front().window),
                   qPrintable(shown.join(QStringLiteral(", "))));
        }
        return;
    }
    // Stopped before the check below, so time spent behind a window's own running action does not
    // count towards the 15 s.
    m_waiting.invalidate();
    // A window that is still busy with an earlier action (which keeps events flowing while it
    // works) gets its next action only when that one has finished.
    if (m_acting.contains(w))
        return;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // The action runs from its own single-shot call, not inside this timer's slot: an action
    // that opens a modal window then still lets this timer drive the steps for that window.
    m_busy = true;
    // The window may be destroyed before the call runs; the action is then skipped, though its
    // step is already used up.
    QPointer<QWidget> target(w);
    QTimer::singleShot(0, this, [this, target, action = std::move(step.action)] {
        m_busy = false;
        if (!target)
            return;
        // While the action runs, steps for other windows go on, such as those for a modal box it
        // opened. A next step for this same window waits and holds up the ones behind it.
        m_acting.append(target.data());
        action(target);
        m_acting.removeOne(target.data());
    });
}

bool UiScript::runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // If an event opens a modal window, this call does not return until that window closes,
        // and timeoutMs is not checked meanwhile. The limit in tick() covers that case while steps
        // remain.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A step leaves the queue before its action starts, so an empty result, like finished(), does not
// prove that the last action has ended.
QString UiScript::waitingFor() const { return m_steps.empty() ? QString() : m_steps.front().window; }

QWidget* testArea()
{
    // Made on the first call, which needs the application object, and then shared by the whole
    // test program: what one test leaves in it is there for the next.
    static QWidget* area = [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("testArea"));
        w->resize(1024, 697);
        w->show();
        return w;
    }();
    return area;
}

void makeActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // Activation arrives through the event loop, which a script without steps simply keeps
    // running. The wait ends after 2 s even if the window is not active.
    UiScript().runUntil([&] { return QApplication::activeWindow() == &window; }, 2000);
}

ScreenOverMainWindow::ScreenOverMainWindow(const QRect& geometry)
{
    // main is placed and shown before its child screen. It is also declared first, so screen is
    // destroyed before the parent that would otherwise delete it.
    main.setGeometry(geometry);
    main.show();
    makeActive(screen);
}
