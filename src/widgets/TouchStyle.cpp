/*
 * Overrides two measurements of the platform style, scroll bar thickness and combo box row height,
 * and passes everything else through.
 */
#include "widgets/TouchStyle.h"

#include <QComboBox>

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent)
        return kFingerPixels;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize TouchStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    // The base style measures first and the height is only ever raised: 32 becomes 40, 52 stays
    // 52.
    QSize wanted = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A drop-down list's rows are sized as menu items of their combo box.
    if (type == CT_MenuItem && qobject_cast<const QComboBox*>(widget))
        wanted.setHeight(std::max(wanted.height(), kSmallestRow));
    return wanted;
}
