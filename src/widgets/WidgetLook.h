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

// `wanted` when it stands out from `background` by at least 4.5:1 (the contrast text needs to
// be read at a glance), otherwise black or white, whichever stands out more.
QColor readableOn(const QColor& background, const QColor& wanted);
