#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The arithmetic of the department and product button screens.
namespace ButtonGrid {

// Department buttons per row: Trunc(box width x 0.9 / (button width + 16)), at least 1.
int columnsFor(int boxWidth, int buttonWidth);

// Empty cells to put before a department whose BUTTON is row x 100 + column (both from 1), after
// the department at (previousRow, previousColumn) (0-based indices; (1, 1) before the first).
int fillersBefore(int button, int previousRow, int previousColumn, int columns);
// The columns a head office's BUTTON positions use (0 for none): a screen with room for more
// spreads these over its width rather than leaving the rest of each row empty.
int columnsUsed(const QList<int>& buttons);
int rowIndex(int button);    // BUTTON div 100 - 1
int columnIndex(int button); // BUTTON mod 100 - 1

// Positions of `count` buttons of `size` in a box `boxWidth` wide: a gap of
// (box width - columns x button width) div (columns + 1) around them, the first at (gap, top);
// a button that leaves no room for another starts a new row 16 pixels below.
QList<QRect> place(int count, int boxWidth, int columns, QSize size, int top);

// Space between picture and caption so the caption sits centred: (width - 94 - text width) / 2,
// never below 0.
int textSpacing(int buttonWidth, int measuredTextWidth);

} // namespace ButtonGrid
