/*
 * Builds a picture-and-caption button of fixed size and lowers its font size until the size hint
 * fits the width.
 */
#include "widgets/PictureButton.h"

#include "widgets/WidgetLook.h"

#include <QPushButton>

QPushButton* makePictureButton(QWidget* parent, const char* name, const QString& caption,
                               QStyle::StandardPixmap picture, int points)
{
    auto* button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    button->setFixedSize(200, 100);
    button->setIconSize(QSize(48, 48));
    button->setCursor(Qt::PointingHandCursor);
    // The caption at `points`, smaller where it would not fit beside the picture.
    for (int size = points; size >= 12; size -= 2) {
        // Starting from 16 the sizes tried are 16, 14 and 12; if none fits, 12 stays. Below 12 the
        // loop leaves the font alone.
        setFontPointSize(button, size);
        if (button->sizeHint().width() <= button->width())
            break;
    }
    return button;
}
