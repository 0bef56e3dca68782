/*
 * Edits a copy of the widget's palette, so one setPalette call applies every colour.
 */
#include "common/Palette.h"

#include <QWidget>

void setColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours)
{
    QPalette palette = widget->palette();
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    widget->setPalette(palette);
}
