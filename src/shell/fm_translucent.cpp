/*
 * Sets up a borderless grey tool window at 228/255, about 89 %, opacity, so what lies behind shows
 * through faintly.
 */
#include "shell/fm_translucent.h"

TfmTranslucent::TfmTranslucent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmTranslucent"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::gray);
    setPalette(pal);
    setWindowOpacity(228.0 / 255.0);
}
