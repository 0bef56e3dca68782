/*
 * Builds the shared look of the payment dialogs: the window itself, its painted frame, and the
 * labels and buttons inside it. A dialog calls setUpWindow once while it is being constructed,
 * then creates its children through label and button, and calls paintFrame from its own paint
 * event. Nothing is kept here between calls. Each widget is created with a parent, which owns and
 * deletes it.
 */
#include "payment/PaymentLook.h"

#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

void PaymentLook::setUpWindow(QDialog& window, const QString& name, int width, int height)
{
    // The order matters: setFont replaces the whole font, so the 19-pixel size is set after it,
    // and the placement reads window.size(), so the fixed size has to be in force by then.
    window.setObjectName(name);
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window.setFixedSize(width, height);
    window.setAutoFillBackground(true);
    setColours(&window, {{QPalette::Window, Qt::white}, {QPalette::WindowText, Qt::black}});
    window.setFont(QFont(QStringLiteral("Segoe UI"), 1));
    setFontPixelSize(&window, 19);
    TouchInput::closeOnlyThroughButtons(window);
    window.move(placeOverMainWindow(window.size()));
}

void PaymentLook::paintFrame(QWidget& window)
{
    QPainter painter(&window);
    painter.setPen(QPen(kFrame, kFrameWidth));
    // A pen is centred on the line it draws. Insetting the rectangle by half of the 6-pixel pen, 3
    // pixels a side, keeps the full width of the frame inside the window.
    painter.drawRect(window.rect().adjusted(kFrameWidth / 2, kFrameWidth / 2, -kFrameWidth / 2, -kFrameWidth / 2));
}

QLabel* PaymentLook::label(QWidget* parent, const QString& name, const QString& text, int x, int y, int width,
                           int height, Qt::Alignment alignment, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps Qt from reading markup into a text that happens to contain it.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setGeometry(x, y, width, height);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* PaymentLook::button(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width,
                                 int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Read out as it reads on the button ("Chip & Pin"), not as the caption is written.
    button->setAccessibleName(
        QString(caption).replace(QLatin1String("&&"), QLatin1String("&")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    button->setGeometry(x, y, width, height);
    // Without auto-default and focus, the Enter and Space keys cannot press a button by accident.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Arial Rounded MT Bold"));
    f.setPixelSize(19);
    f.setBold(true);
    button->setFont(f);
    return button;
}
