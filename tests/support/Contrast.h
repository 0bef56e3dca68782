#pragma once

#include <QColor>

class QWidget;

// The contrast ratio of two colours (1 to 21; text needs 4.5 to be read at a glance).
double contrastRatio(QRgb a, QRgb b);

// The contrast of a button's caption as drawn: the face colour is taken from the top part of
// the button, the caption's colour is the pixel of the middle band that differs most from it.
double captionContrast(QWidget* button);
