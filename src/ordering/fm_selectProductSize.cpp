/*
 * Asks for one of two sizes of a product and returns it as the dialog's own result code. Each
 * button ends the dialog through done with its code, and SelectProductSize maps that code to a
 * size or to psNone. The prices read when the dialog is built decide whether the large size is
 * offered, and that in turn decides where the buttons stand.
 */
#include "ordering/fm_selectProductSize.h"

#include "common/uUtils.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/MealOptions.h"
#include "widgets/TouchButton.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
const QColor kOrange(0xFF, 0x80, 0x00);
constexpr int kFrame = 8;
} // namespace

TfmSelectProductSize::TfmSelectProductSize(int productKey, QWidget* parent) : QDialog(parent), fPID(productKey)
{
    setObjectName(QStringLiteral("fmSelectProductSize"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    TouchInput::closeOnlyThroughButtons(*this);
    setFixedSize(590, 296);
    move(placeOverMainWindow(size()));
    QFont captionFont(QStringLiteral("Segoe UI"));
    captionFont.setPixelSize(19);
    setFont(captionFont);

    const ProductPrices prices = MealOptions::prices(dm->conx(), fPID);
    auto sizeButton = [this](const char* name, const QString& caption, int result, QStyle::StandardPixmap glyph) {
        // The picture stands above the caption, so both lines of the caption fit the button.
        auto* b = new TouchButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // The line break in the caption becomes a space, so the name reads as one line.
        b->setAccessibleName(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        b->setIcon(style()->standardIcon(glyph));
        b->setIconSize(QSize(64, 64));
        b->setGlyphLayout(GlyphLayout::Top);
        b->setFixedSize(160, 160);
        b->setCursor(Qt::PointingHandCursor);
        // exec returns the number given to done, so the size needs no field of its own.
        connect(b, &QAbstractButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    cmRegularSize = sizeButton("cmRegularSize", QStringLiteral("Regular Size\n") + fts(prices.price), psRegularProduct,
                               QStyle::SP_ArrowDown);
    cmLargeSize = sizeButton("cmLargeSize", QStringLiteral("Large Size\n") + fts(prices.option1), psLargeProduct,
                             QStyle::SP_ArrowUp);
    // A product with no large price has no large size, as a product without meal prices has no
    // meal: it is never sold at 0.00.
    cmLargeSize->setVisible(prices.option1 > Currency());
    // Which product the size is for, above the sizes.
    lbProduct = new QLabel(MealOptions::productName(dm->conx(), fPID), this);
    lbProduct->setObjectName(QStringLiteral("lbProduct"));
    lbProduct->setAlignment(Qt::AlignCenter);
    // The name runs from 60 to 530 and the close button starts at 534; the equal gap left and
    // right keeps the name centred.
    lbProduct->setGeometry(kFrame + 52, kFrame + 6, width() - 2 * kFrame - 104, 34);
    QFont nameFont = captionFont;
    nameFont.setPixelSize(22);
    nameFont.setBold(true);
    lbProduct->setFont(nameFont);
    setColours(lbProduct, {{QPalette::WindowText, QColor(0x1A, 0x1A, 0x1A)}});
    cmMenuClose = new QPushButton(QStringLiteral("X"), this);
    cmMenuClose->setObjectName(QStringLiteral("cmMenuClose"));
    cmMenuClose->setAccessibleName(QStringLiteral("Close"));
    cmMenuClose->setGeometry(width() - kFrame - 44 - 4, kFrame + 4, 44, 44); // a finger's size
    connect(cmMenuClose, &QPushButton::clicked, this, [this] { done(psNone); });

    // The pair is centred, 40 pixels apart; a single size stands in the middle.
    const int span = cmLargeSize->isVisibleTo(this) ? 160 + 40 + 160 : 160;
    // A pair spans 360, so left is 115 and the buttons stand at 115 and 315. A single size spans
    // 160 and stands at 215. Visibility is asked relative to the dialog because isVisible is false
    // until the dialog itself is shown.
    const int left = (width() - span) / 2, top = (height() - 160) / 2 + 16;
    cmRegularSize->move(left, top);
    cmLargeSize->move(left + span - 160, top);
}

// The grey goes first over the whole window; the orange then leaves a border of kFrame pixels of
// it.
void TfmSelectProductSize::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(Qt::lightGray));
    p.fillRect(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame), kOrange);
}

int SelectProductSize(int productKey)
{
    TfmSelectProductSize dialog(productKey, QApplication::activeWindow());
    const int result = dialog.exec();
    // A code other than the two sizes, such as the 0 of a rejected dialog, also counts as closed
    // without a choice.
    return result == psRegularProduct || result == psLargeProduct ? result : psNone;
}
