/*
 * Gives a dialog its name, font, background and frameless look, then sizes it to cover the given
 * area, or to a fixed size without one.
 */
#include "common/CoveringScreen.h"

#include <QDialog>

void setUpCoveringScreen(QDialog& screen, QWidget* area, const QString& formName, const QColor& background)
{
    screen.setObjectName(formName);
    screen.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    screen.setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    screen.setAutoFillBackground(true);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, background);
    screen.setPalette(pal);
    // The dialog is a top-level window placed in screen coordinates, so the area's own origin has
    // to be mapped first.
    if (area)
        screen.setGeometry(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
    else
        screen.resize(1024, 697);
}
