#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QWidget;
class TQN40StringGrid;

// The data grid's small find window: type a text, "Find Next" moves the grid's cursor to the
// next cell that contains it (ignoring case) and the window follows the found row.
class TSearchForm : public QWidget {
    Q_OBJECT
public:
    explicit TSearchForm(TQN40StringGrid* grid);

    QLineEdit* ebFindText = nullptr;
    QPushButton* cmFindNext = nullptr;
    QPushButton* cmClose = nullptr;
    QPushButton* cmOptions = nullptr;
    QWidget* pnOptions = nullptr;

    // Searches from the start (a new text) or after the current cell ("Find Next").
    void Find(bool next);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void toggleOptions();
    void followRow(int row);

    TQN40StringGrid* m_grid;
    QPoint m_dragOffset;
};
