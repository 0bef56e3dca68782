/*
 * Builds a push button of fixed size with an icon from the style of its parent, which must
 * therefore not be null; the parent owns the button and the caller has only to place it.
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
    setFontPointSize(button, points);
    return button;
}
