#include "ordering/fm_selectProductSize.h"

#include "common/uUtils.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/MealOptions.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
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
    TouchInput::settleWhenShown(*this);
    setFixedSize(590, 296);
    QFont captionFont(QStringLiteral("Segoe UI"));
    captionFont.setPixelSize(19);
    setFont(captionFont);

    const ProductPrices prices = MealOptions::prices(dm->conx(), fPID);
    auto sizeButton = [this](const char* name, const QString& caption, int result, QStyle::StandardPixmap glyph) {
        auto* b = new QPushButton(style()->standardIcon(glyph), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(160, 160);
        b->setIconSize(QSize(64, 64));
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    cmRegularSize = sizeButton("cmRegularSize", QStringLiteral("Regular Size\n") + fts(prices.price), psRegularProduct,
                               QStyle::SP_ArrowDown);
    cmLargeSize = sizeButton("cmLargeSize", QStringLiteral("Large Size\n") + fts(prices.option1), psLargeProduct,
                             QStyle::SP_ArrowUp);
    cmMenuClose = new QPushButton(QStringLiteral("X"), this);
    cmMenuClose->setObjectName(QStringLiteral("cmMenuClose"));
    cmMenuClose->setAccessibleName(QStringLiteral("Close"));
    cmMenuClose->setGeometry(width() - kFrame - 30 - 4, kFrame + 4, 30, 30);
    connect(cmMenuClose, &QPushButton::clicked, this, [this] { done(psNone); });

    // The pair is centred, 40 pixels apart.
    const int span = 160 + 40 + 160;
    const int left = (width() - span) / 2, top = (height() - 160) / 2;
    cmRegularSize->move(left, top);
    cmLargeSize->move(left + span - 160, top);
}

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
    return result == psRegularProduct || result == psLargeProduct ? result : psNone;
}
