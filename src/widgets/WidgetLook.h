#pragma once

#include <QColor>
#include <QPalette>
#include <initializer_list>
#include <utility>

class QWidget;

// Small setters for how a widget looks, each leaving the rest of its palette or font as it is.
void setColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours);
void setFontPointSize(QWidget* widget, int points);
void setFontPixelSize(QWidget* widget, int pixels);
