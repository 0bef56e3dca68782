#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QWidget;

// Makes a modal screen cover the screen area it is given (the main window's client panel):
// borderless, named, in the order screens' font and background. Without an area it takes the
// designed size.
void setUpCoveringScreen(QDialog& screen, QWidget* area, const QString& formName, const QColor& background);
