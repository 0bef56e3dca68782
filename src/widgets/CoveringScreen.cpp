/*
 * Turns a dialog into a borderless screen laid over a given widget, or sized 1024 x 697 without
 * one.
 */
#include "widgets/CoveringScreen.h"

#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QDialog>

void setUpCoveringScreen(QDialog& screen, QWidget* area, const QString& formName, const QColor& background)
{
    screen.setObjectName(formName);
    TouchInput::closeOnlyThroughButtons(screen);
    screen.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    screen.setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    screen.setAutoFillBackground(true);
    setColours(&screen, {{QPalette::Window, background}});
    // A window's geometry is in screen coordinates, hence mapToGlobal. It is read once; later
    // moves of the area are not followed.
    if (area)
        screen.setGeometry(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
    else
        screen.resize(1024, 697);
}
