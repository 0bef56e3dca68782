/*
 * Stateless arithmetic for button screens: a BUTTON number is split into a 0-based row and column,
 * and pixel rectangles are worked out from the box and button sizes.
 */
#include "ordering/ButtonGrid.h"

#include <algorithm>

int ButtonGrid::columnsFor(int boxWidth, int buttonWidth)
{
    return std::max(1, int(boxWidth * 0.9 / (buttonWidth + 16)));
}

int ButtonGrid::columnsUsed(const QList<int>& buttons)
{
    int columns = 0;
    for (const int button : buttons)
        if (button > 0)
            columns = std::max(columns, columnIndex(button) + 1);
    return columns;
}

int ButtonGrid::rowIndex(int button) { return button / 100 - 1; }

int ButtonGrid::columnIndex(int button) { return button % 100 - 1; }

int ButtonGrid::fillersBefore(int button, int previousRow, int previousColumn, int columns)
{
    // With 4 columns, BUTTON 203 after cell (0, 0) gives (1 - 0) * 4 + (2 - 0) - 1 = 5 empty
    // cells.
    const int fillers = (rowIndex(button) - previousRow) * columns + (columnIndex(button) - previousColumn) - 1;
    return std::max(0, fillers);
}

QList<QRect> ButtonGrid::place(int count, int boxWidth, int columns, QSize size, int top)
{
    QList<QRect> rects;
    const int gap = (boxWidth - columns * size.width()) / (columns + 1);
    int x = gap;
    int y = top;
    for (int i = 0; i < count; ++i) {
        rects << QRect(QPoint(x, y), size);
        // Box 1000, 4 columns, width 200: the gap is 40, x runs 40, 280, 520, 760, and at 760
        // another button would need 1240, so the row ends.
        if (x + 2 * size.width() + 2 * gap > boxWidth) {
            x = gap;
            y += size.height() + 16;
        } else {
            x += size.width() + gap;
        }
    }
    return rects;
}

int ButtonGrid::textSpacing(int buttonWidth, int measuredTextWidth)
{
    return std::max(0, (buttonWidth - 94 - measuredTextWidth) / 2);
}
