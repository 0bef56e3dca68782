#pragma once

#include <QColor>
#include <QPixmap>

class QWidget;

// The seven brand pictures (one per TBranding member) and the colour each brand paints its
// headers and borders with: the picture's bottom-right pixel.
namespace Branding {
QPixmap image(int branding);
QColor colour(int branding);
// The current data module's brand colour (grey when there is no data module).
QColor current();
// The 4-pixel frame in the current brand colour that framed screens draw round their edge; call
// from the widget's paint event.
void paintBorder(QWidget& widget);
} // namespace Branding
