/*
 * Turns colours into luminance on a linear scale and compares them as lighter over darker, either
 * for two given colours or for a button grabbed as a picture.
 */
#include "Contrast.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}
} // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter, and white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double captionContrast(QWidget* button)
{
    const QImage image = button->grab().toImage();
    // In a button 60 pixels high this is row 10, above the caption band of rows 20 to 39.
    const QRgb face = image.pixel(image.width() / 2, image.height() / 6);
    double best = 1;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = image.width() / 5; x < image.width() * 4 / 5; ++x)
            best = std::max(best, contrastRatio(face, image.pixel(x, y)));
    return best;
}
