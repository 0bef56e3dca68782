/*
 * Hooks into a scroll bar's actions and replaces the pixel step Qt has chosen with a whole number
 * of buttons. The connection lasts as long as the area and the bar.
 */
#include "widgets/WholeButtonSteps.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

void stepByWholeButtons(QScrollArea* area, Qt::Orientation orientation, int pitch)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    pitch = std::max(1, pitch);
    // actionTriggered comes after Qt has set the slider position but before value() changes, so
    // value() is still the old place and setSliderPosition below overrides the step.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, area, [area, bar, orientation, pitch](int action) {
        const int at = bar->value();
        // With pitch 100 at 250, before is 2 and after is 3: an arrow forward goes to 300, one
        // back to 200.
        const int before = at / pitch;              // whole buttons before the view
        const int after = (at + pitch - 1) / pitch; // ... counting one cut at the edge
        const int shown = orientation == Qt::Horizontal ? area->viewport()->width() : area->viewport()->height();
        const int page = std::max(1, shown / pitch);
        int buttons = before;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: buttons = before + 1; break;
        case QAbstractSlider::SliderSingleStepSub: buttons = after - 1; break;
        case QAbstractSlider::SliderPageStepAdd: buttons = before + page; break;
        case QAbstractSlider::SliderPageStepSub: buttons = after - page; break;
        default: return;
        }
        bar->setSliderPosition(std::clamp(buttons * pitch, bar->minimum(), bar->maximum()));
    });
}
