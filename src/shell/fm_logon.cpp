/*
 * Collects taps and typed keys into one PIN and, on Ok, turns it into an operator or a refusal.
 * The keyboard works by clicking the pad's own buttons, so both ways of typing meet in
 * cmButtonClick. The wait after wrong PINs is held by the data module's throttle, not by the pad,
 * and showWait brings the keys and the Ok caption in line with it. The logon functions run the pad
 * modally and read the operator from it once it is accepted.
 */
#include "shell/fm_logon.h"

#include "common/Clock.h"
#include "data/dm_main.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// Tags apart from those of the typing keys (0 to 9, 40 and 41): cmButtonClick adds the caption of
// a key with another tag to the PIN.
constexpr int kOk = 60;
constexpr int kBack = 61;

// Sets the caption at the pad's size (24 pt), smaller where that would not fit the button.
void setCaption(QPushButton* button, const QString& caption)
{
    button->setText(caption);
    button->setAccessibleName(caption);
    // Stops at the first size that leaves 12 pixels free, so a caption on the 97 wide Ok button
    // may take 85. One too wide even at 10 pt stays at 10.
    for (int size = 24; size >= 10; size -= 2) {
        setFontPointSize(button, size);
        if (QFontMetrics(button->font()).horizontalAdvance(caption) <= button->width() - 12)
            break;
    }
}
} // namespace

TfmLogon::TfmLogon(QWidget* parent, bool backNeedsStaffPin) : QDialog(parent), m_backNeedsStaffPin(backNeedsStaffPin)
{
    setObjectName(QStringLiteral("fmLogon"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(217, 394);
    setFont(QFont(QStringLiteral("Tahoma")));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    struct Key {
        const char* name;
        const char* caption;
        int tag;
    };
    const Key grid[4][3] = {
        {{"cm7", "7", 7}, {"cm8", "8", 8}, {"cm9", "9", 9}},
        {{"cm4", "4", 4}, {"cm5", "5", 5}, {"cm6", "6", 6}},
        {{"cm1", "1", 1}, {"cm2", "2", 2}, {"cm3", "3", 3}},
        {{"cmStar", "*", 40}, {"cm0", "0", 0}, {"cmHash", "#", 41}},
    };
    auto makeButton = [this](const char* name, const QString& caption, int tag, QRect geometry) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        button->setGeometry(geometry);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        // With no button holding the focus, typed keys reach the pad's keyPressEvent; a focused
        // button would take Space as a click.
        button->setFocusPolicy(Qt::NoFocus);
        setFontPointSize(button, 24);
        // The caption is captured as first made. A later "Cancel" or "Wait 5 s" changes only the
        // look, since Ok and Back are told apart by tag.
        connect(button, &QPushButton::clicked, this, [this, tag, caption] { cmButtonClick(tag, caption); });
        return button;
    };
    // A dot for each key typed, so a missed tap shows; the digits themselves never show.
    lbTyped = new QLabel(this);
    lbTyped->setObjectName(QStringLiteral("lbTyped"));
    lbTyped->setGeometry(8, 4, 201, 32);
    lbTyped->setAlignment(Qt::AlignCenter);
    setFontPointSize(lbTyped, 18);
    setColours(lbTyped, {{QPalette::WindowText, QColor(0x1a, 0x1a, 0x1a)}});
    constexpr int top = 40;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            const Key& k = grid[row][col];
            // Keys of 64 in steps of 68 leave gaps of 4; the last column runs from 144 to 208 in a
            // pad 217 wide.
            makeButton(k.name, QLatin1String(k.caption), k.tag, QRect(8 + col * 68, top + row * 68, 64, 64));
        }
    m_ok = makeButton("cmOk", QStringLiteral("Ok"), kOk, QRect(8, top + 278, 97, 64));
    m_back = makeButton("cmBack", QStringLiteral("Back"), kBack, QRect(112, top + 278, 97, 64));
    auto* wait = new QTimer(this);
    connect(wait, &QTimer::timeout, this, &TfmLogon::showWait);
    // Four looks a second keep the countdown current and free the keys soon after the wait ends.
    wait->start(250);
    showWait();
}

void TfmLogon::showWait()
{
    const int seconds = dm->pinThrottle().secondsLeft(Clock::now());
    for (QPushButton* key : findChildren<QPushButton*>())
        if (key != m_back)
            key->setEnabled(seconds == 0);
    setCaption(m_ok, seconds > 0 ? QStringLiteral("Wait %1 s").arg(seconds)
                     : m_closing ? QStringLiteral("Close")
                                 : QStringLiteral("Ok"));
}

void TfmLogon::showTyped()
{
    // At most what the pad's width holds: a longer PIN still shows that keys were taken.
    const qsizetype shown = std::min<qsizetype>(fPass.size(), 8);
    lbTyped->setText(QStringList(shown, QString(QChar(0x25CF))).join(QLatin1Char(' ')));
}

void TfmLogon::setClosing(bool closing)
{
    m_closing = closing;
    // Keys typed for a logon must not count towards the staff PIN, nor the other way round.
    fPass.clear();
    showTyped();
    showWait(); // a pad made beforehand learns the wait due now
    setCaption(m_back, closing ? QStringLiteral("Cancel") : QStringLiteral("Back"));
    showWait();
}

void TfmLogon::refuse()
{
    QApplication::beep();
    fPass.clear();
    showTyped();
    showWait(); // a pad made beforehand learns the wait due now
    // The throttle is told before the last showWait, so a wait that starts here shows at once and
    // not at the next timer tick.
    dm->pinThrottle().refused(Clock::now());
    recordWrongPin(dm->conx());
    showWait();
    Q_EMIT pinRefused();
}

void TfmLogon::cmButtonClick(int tag, const QString& caption)
{
    if (tag == kBack) {
        if (!m_backNeedsStaffPin)
            reject();
        else
            setClosing(!m_closing);
        return;
    }
    if (tag != kOk) {
        // The star and hash keys add to the PIN just as digits do.
        fPass += caption;
        showTyped();
        return;
    }
    if (dm->pinThrottle().secondsLeft(Clock::now()) > 0)
        return; // still waiting after wrong PINs (a key typed on the keyboard)
    const LogonResult who = findOperatorByPin(dm->conx(), fPass);
    const bool staff = who.type == ltOperator || who.type == ltManager || who.type == ltEngineer;
    // While closing, a valid PIN of a customer or a preparation display is refused like a wrong
    // one, journal entry and throttle included.
    if (who.opId <= 0 || (m_closing && !staff)) {
        refuse();
        return;
    }
    if (m_closing) {
        reject(); // a member of staff closes the program
        return;
    }
    // Set before accept(), because logon reads both fields as soon as exec() returns.
    fOpID = who.opId;
    fLogonType = who.type;
    recordSignOn(dm->conx(), who);
    accept();
}

void TfmLogon::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    QString target;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = QStringLiteral("cmOk");
    else if (text == QLatin1String("#"))
        target = QStringLiteral("cmHash");
    else if (text == QLatin1String("*"))
        target = QStringLiteral("cmStar");
    else if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
        target = QStringLiteral("cm") + text;
    if (target.isEmpty())
        return; // other keys (Escape included) are ignored
    // click() does nothing on a disabled button, so the keyboard is held back during a wait as
    // well. A typed 5 finds "cm5".
    if (auto* button = findChild<QPushButton*>(target))
        button->click();
}

void TfmLogon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fPass.clear();
    showTyped();
    showWait(); // a pad made beforehand learns the wait due now
    if (parentWidget()) {
        // The pad is a window of its own and is placed in screen coordinates, hence the geometry
        // of the parent's top-level window.
        const QRect area = parentWidget()->window()->geometry();
        move(area.center() - rect().center());
    }
    // Posted, because WMBringToForeground handles events itself and should not do so inside this
    // show event.
    QTimer::singleShot(0, this, &TfmLogon::WMBringToForeground);
}

void TfmLogon::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_onceShown)
        QTimer::singleShot(0, this, std::exchange(m_onceShown, {}));
}

void TfmLogon::WMBringToForeground()
{
    // Let pending screens close first, then pull the pad in front of everything else. Pending
    // events are handled before each pause, so the pad itself is drawn at once.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    raise();
    activateWindow();
}

TLogonType logon(int& operatorKey, QWidget* parent, bool backNeedsStaffPin, std::function<void()> onceShown)
{
    TfmLogon pad(parent, backNeedsStaffPin);
    return logon(pad, operatorKey, std::move(onceShown));
}

TLogonType logon(TfmLogon& pad, int& operatorKey, std::function<void()> onceShown)
{
    // Handed over before exec(), which shows the pad and so brings the first paint.
    pad.runOnceShown(std::move(onceShown));
    if (pad.exec() == QDialog::Accepted) {
        operatorKey = pad.fOpID;
        return pad.fLogonType;
    }
    // Reached by Back and by a staff PIN given to close; the caller cannot tell them apart.
    operatorKey = -1;
    return ltNone;
}
