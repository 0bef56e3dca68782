#pragma once

#include <Qt>

class QScrollArea;

// Makes the scroll bar of `area` in `orientation` move a row of buttons `pitch` pixels apart
// (a button and the gap after it) by whole buttons: an arrow by one, the bar beside the handle
// by as many as are in view; the last step ends on the last button. (A scroll area sets its own
// steps in pixels whenever it is laid out, so each step is turned into buttons as it is taken.)
void stepByWholeButtons(QScrollArea* area, Qt::Orientation orientation, int pitch);
