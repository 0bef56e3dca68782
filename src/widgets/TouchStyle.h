#pragma once

#include <QProxyStyle>

// The program's look on a touch screen: the platform's style with scroll bars wide enough for a
// finger (48 pixels, the smallest target a finger hits reliably).
class TouchStyle : public QProxyStyle {
public:
    static constexpr int kFingerPixels = 48;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
