/*
 * Changes single palette or font properties of a widget by copying, editing and setting back, and
 * picks text colours by measured contrast. readableOn rests on contrast, which rests on luminance.
 */
#include "widgets/WidgetLook.h"

#include <QWidget>
#include <cmath>

void setColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
{
    QPalette palette = widget->palette();
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setFontPointSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

void setFontPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

namespace {
// Relative luminance, from 0 for black to 1 for white; the channels are made linear before they
// are weighted.
double luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Runs from 1 for equal colours to 21 for black on white, whichever comes first.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

QColor readableOn(const QColor& background, const QColor& wanted)
{
    if (contrast(background, wanted) >= 4.5)
        return wanted;
    // The better of the two always reaches 4.5, since even at the worst background both give about
    // 4.58.
    return contrast(background, Qt::black) >= contrast(background, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}
