#pragma once

#include <QStyle>

class QPushButton;
class QWidget;

// The 200 x 100 picture-and-caption button of the small menus (manager menu, engineer screen):
// the style's picture at 48 pixels, the caption at `points`, the hand cursor. A caption written
// on two lines is spoken as one.
QPushButton* makePictureButton(QWidget* parent, const char* name, const QString& caption,
                               QStyle::StandardPixmap picture, int points);
