/*
 * Sets up a frameless grey tool window whose opacity of 228/255 lets about 11% of what lies behind
 * show through.
 */
#include "widgets/fm_translucent.h"

#include "widgets/WidgetLook.h"
TfmTranslucent::TfmTranslucent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmTranslucent"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::gray}});
    setWindowOpacity(228.0 / 255.0);
}
