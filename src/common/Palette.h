#pragma once

#include <QColor>
#include <QPalette>
#include <initializer_list>
#include <utility>

class QWidget;

// Sets the given colour roles of a widget's palette and leaves the others as they are.
void setColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours);
