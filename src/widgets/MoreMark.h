#pragma once

class QAbstractScrollArea;
class QLabel;

// A mark over the bottom edge of a scroll area ("▼ more") while its content goes on below what
// it shows, so a list that scrolls says so at every screen size.
namespace MoreMark {
QLabel* attach(QAbstractScrollArea* area);
}
