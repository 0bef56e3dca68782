/*
 * Draws a name plate for a brand number and derives the brand's colour from the finished picture.
 * image draws a plate on first use and caches it; colour reads a pixel of it, current asks dm for
 * the number, and paintBorder frames a widget in that colour.
 */
#include "widgets/dm_branding.h"

#include "data/dm_main.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

// An entry's position in kBrands is its brand number, so reordering the table changes which brand
// a number shows.
struct Brand {
    const char* name;
    QRgb background;
    QRgb accent;
};

// Drawn by the program itself: a name plate on the brand's colour.
const Brand kBrands[] = {
    {"Quillon", qRgb(0x1F, 0x4E, 0x79), qRgb(0xF2, 0xB1, 0x34)},
    {"Arvell", qRgb(0x6B, 0x2D, 0x5C), qRgb(0xF0, 0xE6, 0xEF)},
    {"Brisko", qRgb(0x2E, 0x7D, 0x32), qRgb(0xFF, 0xF1, 0x76)},
    {"Cendry", qRgb(0xB7, 0x1C, 0x1C), qRgb(0xFF, 0xE0, 0xB2)},
    {"Dovaro", qRgb(0x37, 0x47, 0x4F), qRgb(0x80, 0xDE, 0xEA)},
    {"Elsmar", qRgb(0x8D, 0x6E, 0x63), qRgb(0xFF, 0xF8, 0xE1)},
    {"Fennick", qRgb(0xE6, 0x51, 0x00), qRgb(0xFF, 0xFF, 0xFF)},
};

QPixmap draw(const Brand& brand)
{
    QPixmap pixmap(220, 72);
    pixmap.fill(QColor(brand.background));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(brand.accent));
    // The initial is centred in the same rectangle as this disc, in the background colour, so it
    // looks cut out.
    p.drawEllipse(QRectF(10, 12, 48, 48));
    p.setPen(QColor(brand.background));
    QFont initial(QStringLiteral("DejaVu Sans"), 24, QFont::Bold);
    p.setFont(initial);
    p.drawText(QRectF(10, 12, 48, 48), Qt::AlignCenter, QString(QLatin1Char(brand.name[0])));
    p.setPen(QColor(brand.accent));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold));
    p.drawText(QRectF(68, 0, 150, 72), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(brand.name));
    return pixmap;
}

} // namespace

QPixmap Branding::image(int branding)
{
    static QHash<int, QPixmap> cache;
    // Numbers outside the table fall back to entry 0 before the lookup, so they share its cached
    // plate.
    const int index = (branding >= 0 && branding < int(std::size(kBrands))) ? branding : 0;
    auto it = cache.find(index);
    if (it == cache.end())
        it = cache.insert(index, draw(kBrands[index]));
    return *it;
}

QColor Branding::colour(int branding)
{
    const QImage picture = image(branding).toImage();
    // The bottom right corner lies outside both the disc and the name's rectangle, so it holds the
    // plain background. A change to draw must keep it so.
    return picture.pixelColor(picture.width() - 1, picture.height() - 1);
}

// Grey stands in while there is no dm.
QColor Branding::current() { return dm ? colour(dm->Branding()) : QColor(Qt::gray); }

// Call it from the widget's own paintEvent, with no other painter active on the widget.
void Branding::paintBorder(QWidget& widget)
{
    QPainter p(&widget);
    p.setPen(QPen(current(), 4));
    // The 4 pixel pen is centred on the line, so an inset of 2 makes the border reach the widget's
    // edge without being cut.
    p.drawRect(widget.rect().adjusted(2, 2, -2, -2));
}
