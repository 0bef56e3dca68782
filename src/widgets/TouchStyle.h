#pragma once

#include <QProxyStyle>

// The program's look on a touch screen: the platform's style with scroll bars wide enough for a
// finger (48 pixels, the smallest target a finger hits reliably), and the rows of every drop-down
// list at least 40 pixels high.
class TouchStyle : public QProxyStyle {
public:
    static constexpr int kFingerPixels = 48;
    static constexpr int kSmallestRow = 40;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
