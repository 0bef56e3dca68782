#include "widgets/TouchStyle.h"

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent)
        return kFingerPixels;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
