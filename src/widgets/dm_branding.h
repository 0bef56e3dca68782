#pragma once

#include <QColor>
#include <QPixmap>

// The seven brand pictures (one per TBranding member) and the colour each brand paints its
// headers and borders with: the picture's bottom-right pixel.
namespace Branding {
QPixmap image(int branding);
QColor colour(int branding);
// The current data module's brand colour (grey when there is no data module).
QColor current();
} // namespace Branding
