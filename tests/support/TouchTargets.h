#pragma once

#include <QStringList>

class QWidget;

// What a finger would miss on a window: every visible button or check box smaller than 44 pixels
// in either direction, or with a caption smaller than the body text (16 pixels); each named with
// its size.
QStringList tooSmallToTouch(const QWidget* root);

// Buttons whose picture and caption do not fit inside them (what the style would need is wider
// than the button): their text is cut on the screen. Each named with both widths.
QStringList cutCaptions(const QWidget* root);
