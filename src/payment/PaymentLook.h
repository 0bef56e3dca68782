#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;

// What the tender screen and its change dialog share: a borderless white window in a dark blue
// frame, 19-pixel captions and large rounded buttons.
namespace PaymentLook {

inline const QColor kFrame(0x00, 0x40, 0x80);
inline constexpr int kFrameWidth = 6;

// Borderless, named, closed only through its buttons, settled on show.
void setUpWindow(QDialog& window, const QString& name, int width, int height);
void paintFrame(QWidget& window);
QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int width, int height,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int x, int y, int width, int height);

} // namespace PaymentLook
