#include "widgets/AdvDialogs.h"

#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kIconSize = 32;
constexpr int kButtonStrip = 64;
// A finger's height at the least, whatever height the caller asks for.
constexpr int kLeastButtonHeight = 48;
constexpr int kFrameWidth = 2;

QIcon iconFor(DialogIcon icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case DialogIcon::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case DialogIcon::Question: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case DialogIcon::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case DialogIcon::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case DialogIcon::None: break;
    }
    return {};
}

// Without a primary screen the width is taken as 1024, so the wrapping limit is still defined.
int screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// Captions carry '&' for the shortcut key; it must not count in the width or end up in names, so
// "&Yes" gives the object name "cmYes".
QString plainCaption(const QString& caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

} // namespace

TMessageForm::TMessageForm(const QString& messageIn, const QStringList& captions, DialogIcon icon,
                           const QString& caption, int buttonHeight, bool allowEscape, bool allowAltF4)
    : m_allowEscape(allowEscape), m_allowAltF4(allowAltF4)
{
    buttonHeight = std::max(buttonHeight, kLeastButtonHeight);
    setObjectName(QStringLiteral("MessageForm"));
    // The second tap of the double tap that opened a question must not answer it unseen.
    setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setModal(true);
    QFont font(QStringLiteral("Segoe UI"), 13);
    setFont(font);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    // A trailing line break is dropped.
    QString message = messageIn;
    if (message.size() >= 2 && message.at(message.size() - 2) == QLatin1Char('\r'))
        message.chop(2);

    QLabel* image = nullptr;
    int iconWidth = 0;
    if (icon != DialogIcon::None) {
        image = new QLabel(this);
        image->setObjectName(QStringLiteral("image"));
        image->setPixmap(iconFor(icon).pixmap(kIconSize, kIconSize));
        image->resize(kIconSize, kIconSize);
        image->move(16, 0);
        iconWidth = kIconSize;
    }

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("MsgLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(message);
    QFont bold = font;
    bold.setBold(true);
    m_label->setFont(bold);
    setColours(m_label, {{QPalette::WindowText, QColor(0x00, 0x5A, 0xBF)}});
    m_label->setAccessibleName(message);

    // Auto-size the label, wrapping it when it grows wider than half the screen + 100.
    const QFontMetrics metrics(bold);
    QRect textRect = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, message);
    const int half = screenWidth() / 2;
    if (textRect.width() > half + 100) {
        m_label->setWordWrap(true);
        textRect = metrics.boundingRect(QRect(0, 0, half + 68, 100000), Qt::AlignLeft | Qt::TextWordWrap, message);
        textRect.setWidth(half + 68);
    }
    const int labelWidth = textRect.width() + 2;
    const int labelHeight = textRect.height();
    const int labelLeft = image ? iconWidth + 31 : 16;
    int labelTop = 0;
    if (labelHeight > 32) {
        labelTop = 18;
        if (image)
            image->move(16, labelTop);
    } else {
        labelTop = 34 - labelHeight / 2;
        if (image) {
            const bool singleLine = !message.contains(QLatin1Char('\n'));
            image->move(16, singleLine ? 34 - kIconSize / 2 : labelTop);
        }
    }
    m_label->setGeometry(labelLeft, labelTop, labelWidth, labelHeight);

    // Buttons: all the same width, the last caption rightmost.
    int widest = 0;
    for (const QString& c : captions)
        widest = std::max(widest, metrics.horizontalAdvance(plainCaption(c)));
    const int buttonWidth = std::max(100, widest + 8);
    const int count = int(captions.size());

    const int contentWidth = image ? iconWidth + labelWidth + 55 : labelWidth + 40;
    const int rowWidth = count * (buttonWidth + 7) + 31;
    const int clientWidth = (contentWidth <= 220 && rowWidth <= 220) ? 220 : std::max(contentWidth, rowWidth);
    const int clientHeight = std::max(140, labelHeight + buttonHeight + 67);
    setFixedSize(clientWidth, clientHeight);

    const int stripTop = clientHeight - kButtonStrip;
    for (int k = 0; k < count; ++k) {
        auto* button = new QPushButton(captions.at(k), this);
        button->setObjectName(QStringLiteral("cm") + plainCaption(captions.at(k)));
        button->setAccessibleName(plainCaption(captions.at(k)));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        const int fromRight = count - 1 - k;
        const int left = clientWidth - buttonWidth - (buttonWidth + 7) * fromRight - 16;
        button->setGeometry(left, stripTop + 10, buttonWidth, buttonHeight);
        connect(button, &QPushButton::clicked, this, [this, k] {
            m_closingByButton = true;
            done(100 + k);
        });
        m_buttons << button;
    }
    if (!m_buttons.isEmpty())
        m_buttons.last()->setFocus();

    // Dragging the message area or the button strip moves the window.
    installEventFilter(this);
    m_label->installEventFilter(this);
}

void TMessageForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A frame, so that the white box stands out from a white screen behind it.
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), kFrameWidth));
    painter.drawRect(
        QRectF(rect()).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0, -kFrameWidth / 2.0));
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    // Escape ends here even when it is not allowed, since QDialog's handler would reject the box.
    // A permitted Escape makes exec() return 0, which dlgAsk reports as no.
    if (event->key() == Qt::Key_Escape) {
        if (m_allowEscape) {
            m_closingByButton = true;
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::closeEvent(QCloseEvent* event)
{
    if (m_closingByButton || m_allowAltF4)
        event->accept();
    else
        event->ignore();
}

// Holds the pressed point under the finger: pressed at (500, 300) with the box at (400, 250), the
// offset is (100, 50), and moving to (520, 310) puts the box at (420, 260). The events still go on
// to their usual handlers.
bool TMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(mouse->globalPosition().toPoint() - m_dragOffset);
    }
    return QDialog::eventFilter(watched, event);
}

int CreateAdvMsgDialog(const QString& message, const QStringList& captions, DialogIcon icon, const QString& caption,
                       int buttonHeight, bool allowEscape, bool allowAltF4, const std::function<bool()>& withdrawn,
                       const std::function<void(QLabel&)>& refresh)
{
    QApplication::processEvents();
    if (icon != DialogIcon::None)
        QApplication::beep();
    TMessageForm form(message, captions, icon, caption, buttonHeight, allowEscape, allowAltF4);
    form.move(placeOverMainWindow(form.size()));
    QTimer watch;
    if (withdrawn) {
        QObject::connect(&watch, &QTimer::timeout, &form, [&form, &withdrawn, &refresh] {
            if (refresh)
                refresh(*form.MsgLabel());
            if (withdrawn())
                form.done(0);
        });
        watch.start(50);
    }
    const int result = form.exec();
    QApplication::processEvents();
    return result;
}

int AdvDialogService::dlgError(const QString& message)
{
    return CreateAdvMsgDialog(message, {QStringLiteral("&Ok")}, DialogIcon::Error, QString()) == 100 ? 1 : 0;
}

int AdvDialogService::dlgWarning(const QString& message)
{
    return CreateAdvMsgDialog(message, {QStringLiteral("&Ok")}, DialogIcon::Warning, QString()) == 100 ? 1 : 0;
}

int AdvDialogService::dlgInfo(const QString& message)
{
    return CreateAdvMsgDialog(message, {QStringLiteral("&Ok")}, DialogIcon::Information, QString()) == 100 ? 1 : 0;
}

int AdvDialogService::dlgAsk(const QString& message)
{
    const int r =
        CreateAdvMsgDialog(message, {QStringLiteral("&Yes"), QStringLiteral("&No")}, DialogIcon::Question, QString());
    // Only the first caption counts as yes (6); every other way of closing gives 7.
    return r == 100 ? 6 : 7;
}

int AdvDialogService::dlgAskUntil(const QString& message, const std::function<bool()>& withdrawn)
{
    if (withdrawn())
        return 0;
    const int r = CreateAdvMsgDialog(message, {QStringLiteral("&Yes"), QStringLiteral("&No")}, DialogIcon::Question,
                                     QString(), 40, false, false, withdrawn);
    return r == 100 ? 6 : r == 0 ? 0 : 7;
}

namespace {

// A box that counts down the seconds it stays open under its message; 100 for its first
// caption, 101 for the next, 0 when the time ran out.
int countdownBox(const QString& message, const QStringList& captions, DialogIcon icon, int seconds,
                 const QString& countdownText)
{
    QElapsedTimer open;
    open.start();
    const auto left = [&] { return std::max<qint64>(0, seconds - open.elapsed() / 1000); };
    const auto text = [&](qint64 secondsLeft) {
        return message + QStringLiteral("\n\n") + countdownText.arg(secondsLeft);
    };
    return CreateAdvMsgDialog(
        text(seconds), captions, icon, QString(), 40, false, false, [&] { return left() == 0; },
        [&](QLabel& label) { label.setText(text(left())); });
}

} // namespace

int AdvDialogService::dlgAskCountdown(const QString& message, int seconds)
{
    const int r = countdownBox(message, {QStringLiteral("&Yes"), QStringLiteral("&No")}, DialogIcon::Question, seconds,
                               QStringLiteral("%1 s"));
    return r == 100 ? 6 : r == 0 ? 0 : 7;
}

int AdvDialogService::dlgErrorFor(const QString& message, int seconds)
{
    countdownBox(message, {QStringLiteral("&Ok")}, DialogIcon::Error, seconds, QStringLiteral("Closing in %1 s"));
    return 1;
}

// Uses a plain QMessageBox, so the placement, frame and closing rules of TMessageForm do not
// apply.
void AdvDialogService::showPlainMessage(const QString& caption, const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, caption, message, QMessageBox::Ok);
    box.exec();
}
