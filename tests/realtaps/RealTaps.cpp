/*
 * Finds a window's pressable controls through the accessibility tree, taps them with real X server
 * input and reports what the program then shows and has written. tapAndLook ties this together: it
 * opens a screen from a queued call, lets it settle, reads the control's centre, sends the taps,
 * looks 900 ms later and then has the screens closed so that the opening call can return.
 * Positions are screen coordinates, so a window must not move between lookup and tap.
 */
#include "RealTaps.h"

#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "operations/fm_deliStaff.h"
#include "widgets/ScreenCloser.h"
#include "widgets/TouchInput.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Whether a tap at the control's centre reaches it. (A menu entry is not a widget of its own.)
bool reachable(QAccessibleInterface* node)
{
    auto* widget = qobject_cast<QWidget*>(node->object());
    if (!widget)
        return true;
    // A label inside the button counts as a hit, because the button is its ancestor; another
    // window lying over the button does not.
    QWidget* there = QApplication::widgetAt(node->rect().center());
    return there && (there == widget || widget->isAncestorOf(there));
}

void collect(QAccessibleInterface* node, QList<Control>& found)
{
    if (!node)
        return;
    const QAccessible::State state = node->state();
    const QAccessible::Role role = node->role();
    const bool pressable = role == QAccessible::Button || role == QAccessible::CheckBox ||
                           role == QAccessible::RadioButton || role == QAccessible::MenuItem;
    if (pressable && !state.invisible && !state.disabled && !node->text(QAccessible::Name).isEmpty() && reachable(node))
        found << Control{node->text(QAccessible::Name), node->rect().center()};
    // Children are searched even when the node itself was not added, as with a plain container.
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), found);
}

} // namespace

QList<Control> controlsOf(QWidget* window)
{
    QList<Control> found;
    collect(QAccessible::queryAccessibleInterface(window), found);
    return found;
}

void waitUntilSettled() { waitFor(std::max(TouchInput::kDoubleTapMs, TouchInput::kTapGuardMs) + 100); }

QPoint whereIs(QWidget* window, const QString& name)
{
    for (const Control& control : controlsOf(window))
        if (control.name == name)
            return control.centre;
    return {};
}

void tapThroughTheXServer(QPoint at, int taps, int apartMs)
{
    // On the heap because the function returns before the taps are sent, and destroying a running
    // QProcess kills it.
    auto* xdotool = new QProcess(qApp);
    QObject::connect(xdotool, &QProcess::finished, xdotool, &QObject::deleteLater);
    xdotool->start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(taps),
                    QStringLiteral("--delay"), QString::number(apartMs), QStringLiteral("1")});
}

void tapAndLook(const QString& window, const QString& control, int taps, int apartMs, const std::function<void()>& open,
                const std::function<void()>& look, const std::function<void(QWidget*)>& prepare)
{
    bool looked = false;
    ScreenCloser closer;
    UiScript script;
    script.with(window, [&](QWidget* screen) {
        // Done before the wait, so that controls it brings up are laid out when their centres are
        // read.
        if (prepare)
            prepare(screen);
        waitUntilSettled();
        const QPoint at = whereIs(screen, control);
        if (at.isNull()) {
            ADD_FAILURE() << "No \"" << control.toStdString() << "\" on " << window.toStdString();
            looked = true;
            closer.start();
            return;
        }
        // Looked at from a timer: a tap may have opened a screen with a loop of its own.
        QTimer::singleShot(900, &closer, [&] {
            looked = true;
            look();
            closer.start();
        });
        tapThroughTheXServer(at, taps, apartMs);
    });
    // Both flags are needed: a tap that closes the screen sets this one before the 900 ms look,
    // and leaving then would destroy closer, the timer's context, and drop the look.
    bool closed = false;
    QTimer::singleShot(0, [&] {
        open();
        closed = true;
    });
    // (A tap that ends the screen's work may close it before the look.)
    EXPECT_TRUE(script.runUntil([&] { return looked && closed; }, 8000)) << control.toStdString();
    closer.stop();
}

QStringList visibleWindows()
{
    QStringList windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                       : window->objectName());
    // Qt promises no order for top-level widgets; sorted lists from two tries can be compared.
    // Windows of the same name stay separate entries, so the size is the window count.
    windows.sort();
    return windows;
}

QStringList orderLines(const QSqlDatabase& db, int firstOrder, int lastOrder)
{
    QStringList rows;
    QSqlQuery q = Sql::exec(db,
                            "select PID, PRODUCT_OPTION, STATUS from TB_TRANSACTION_LINES "
                            "where TAID between :FIRST and :LAST order by TALID",
                            {{"FIRST", firstOrder}, {"LAST", lastOrder}});
    // Product 2 with a null option and status 10 gives "2/0/10", as toInt turns a null into 0.
    while (q.next())
        rows << QString("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
    return rows;
}

std::unique_ptr<TfmDeliStaff> staffBoardBeneath(const QSqlDatabase& db, int firstOrder)
{
    // The keys are given, not generated: from 1000 this writes orders 1000 to 1007, which must be
    // free.
    for (int order = firstOrder; order < firstOrder + 8; ++order) {
        Sql::exec(db,
                  "insert into TB_TRANSACTIONS (TAID, PRICE, STATUS, ORIGIN, COMMITTED, DAY_ORDER_NUMBER) "
                  "values (:T, 2.5, 10, 4, 'now', :T)",
                  {{"T", order}});
        Sql::exec(db, "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, 2, 0, 1)", {{"T", order}});
    }
    auto board = std::make_unique<TfmDeliStaff>(testArea(), 1, [](int, int) { return 0; });
    board->show();
    board->Timer1Timer();
    return board;
}
