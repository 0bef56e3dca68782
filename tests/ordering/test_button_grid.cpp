// The button layout arithmetic of the department and product screens.
#include "ordering/ButtonGrid.h"

#include <gtest/gtest.h>

TEST(ButtonGrid, ColumnsFillersAndSpacing)
{
    EXPECT_EQ(ButtonGrid::columnsFor(1024, 230), 3);
    EXPECT_EQ(ButtonGrid::columnsFor(1920, 230), 7);
    EXPECT_EQ(ButtonGrid::columnsFor(100, 230), 1);

    struct Case {
        int button, previousRow, previousColumn, columns, fillers;
    };
    const Case cases[] = {
        {101, 1, 1, 3, 0},                    // the first department never gets fillers in the first row
        {102, 0, 0, 3, 0},                    // the next cell
        {104, 0, 1, 4, 1},                    // one cell skipped
        {201, 0, 2, 3, 0},                    // a full row, then the next row's first cell
        {203, 0, 0, 3, 4},                    // row 2, column 3 after row 1, column 1
        {301, 1, 1, 3, 1}, {105, 1, 1, 3, 0}, // (0 - 1) x 3 + (4 - 1) - 1 < 0
        {201, 1, 1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonGrid::fillersBefore(c.button, c.previousRow, c.previousColumn, c.columns), c.fillers)
            << c.button << " after " << c.previousRow << "," << c.previousColumn;

    EXPECT_EQ(ButtonGrid::columnsUsed({102, 103, 104, 201, 203, 501}), 4);
    EXPECT_EQ(ButtonGrid::columnsUsed({0, 0}), 0);
    EXPECT_EQ(ButtonGrid::columnsUsed({}), 0);

    EXPECT_EQ(ButtonGrid::textSpacing(230, 60), 38);
    EXPECT_EQ(ButtonGrid::textSpacing(230, 200), 0);
}

TEST(ButtonGrid, RowsWrapWithSixteenPixelsBetween)
{
    // 1000 wide, 3 columns of 230: gap (1000 - 690) / 4 = 77.
    const QList<QRect> r = ButtonGrid::place(5, 1000, 3, {230, 150}, 64);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0], QRect(77, 64, 230, 150));
    EXPECT_EQ(r[1].topLeft(), QPoint(77 + 230 + 77, 64));
    EXPECT_EQ(r[2].topLeft(), QPoint(77 + 2 * (230 + 77), 64));
    EXPECT_EQ(r[3].topLeft(), QPoint(77, 64 + 150 + 16)); // a full row starts again at the left edge
    EXPECT_EQ(r[4].topLeft(), QPoint(77 + 230 + 77, 64 + 150 + 16));
}
