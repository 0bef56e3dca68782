/*
 * Builds a frameless message box of fixed width whose height follows its text. ShowDialog and
 * AskDialog each make one on the stack, call setMessage and then run it modally. setMessage
 * resizes the box and calls placeControls, so anything that depends on the final size comes after
 * it. Centring waits until the box is shown, for the same reason.
 */
#include "widgets/fm_dialog.h"

#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
const QSize kDesignedSize(512, 315);
constexpr int kMessageWidth = 393;
constexpr int kMessageTop = 24;
constexpr int kButtonBand = 100 + 30 + 16; // the buttons, their margin and a gap above them
} // namespace

// The Qt parent is the top-level window, while fParent keeps the area itself for centring in
// showEvent. With a null area the box has no parent and is not moved.
TfmDialog::TfmDialog(QWidget* parentArea) : QDialog(parentArea ? parentArea->window() : nullptr), fParent(parentArea)
{
    setObjectName(QStringLiteral("fmDialog"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kDesignedSize);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 19));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    lbMain = new QLabel(this);
    lbMain->setObjectName(QStringLiteral("lbMain"));
    lbMain->setAlignment(Qt::AlignCenter);
    lbMain->setWordWrap(true);
    lbMain->setTextFormat(Qt::PlainText);

    auto makeButton = [this](const char* name, const QString& caption, int left) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        button->setGeometry(left, 0, 200, 100);
        setFontPointSize(button, 27);
        button->setIconSize(QSize(48, 48));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        return button;
    };
    cmOk = makeButton("cmOk", QStringLiteral("Yes"), 40);
    cmOk->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmCancel = makeButton("cmCancel", QStringLiteral("No"), width() - 40 - 200);
    cmCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(cmOk, &QPushButton::clicked, this, &QDialog::accept);
    // Ends with 7 rather than Rejected (0); AskDialog turns whatever is not Accepted into 7
    // anyway.
    connect(cmCancel, &QPushButton::clicked, this, [this] { done(7); });
    placeControls();
}

void TfmDialog::setMessage(const QString& message)
{
    lbMain->setText(QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // The text must be set before it is measured. The designed height leaves 315 - 24 - 146 = 145
    // pixels for it; a text 200 pixels high makes the box 370 high.
    const int needed = kMessageTop + lbMain->heightForWidth(kMessageWidth) + kButtonBand;
    setFixedSize(kDesignedSize.width(), std::max(kDesignedSize.height(), needed));
    placeControls();
}

// The message fills the box above the buttons, which keep to the bottom edge.
void TfmDialog::placeControls()
{
    lbMain->setGeometry((width() - kMessageWidth) / 2, kMessageTop, kMessageWidth,
                        height() - kMessageTop - kButtonBand);
    // Only the vertical position changes, so each button keeps the x it was given.
    for (QPushButton* button : {cmOk, cmCancel})
        button->move(button->x(), height() - 100 - 30);
}

void TfmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fParent) {
        const QPoint origin = fParent->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (fParent->width() - width()) / 2, origin.y() + (fParent->height() - height()) / 2);
    }
}

void TfmDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    QPen pen(Branding::current(), 2);
    p.setPen(pen);
    // A 2-pixel pen straddles its path, so the 1-pixel inset keeps the whole stroke inside the
    // box.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void ShowDialog(QWidget* parentArea, const QString& message)
{
    TfmDialog dialog(parentArea);
    dialog.setMessage(message);
    dialog.cmCancel->hide();
    dialog.cmOk->setText(QStringLiteral("Ok"));
    dialog.cmOk->setAccessibleName(QStringLiteral("Ok"));
    // Comes after setMessage, which has already fixed y; x becomes (512 - 200) / 2 = 156.
    dialog.cmOk->move((dialog.width() - dialog.cmOk->width()) / 2, dialog.cmOk->y());
    dialog.exec();
}

int AskDialog(QWidget* parentArea, const QString& message)
{
    TfmDialog dialog(parentArea);
    dialog.setMessage(message);
    return dialog.exec() == QDialog::Accepted ? 6 : 7;
}
