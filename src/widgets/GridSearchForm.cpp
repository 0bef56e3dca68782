/*
 * Searches a grid's cells for a typed text and moves the grid's current cell to the match. Each
 * change of the text starts again at the top, while Enter and "Find Next" go on from the current
 * cell, so the grid itself holds the search position. After a match followRow moves the window
 * beside the row. The window has no title bar of its own and is dragged through its mouse
 * handlers.
 */
#include "widgets/GridSearchForm.h"

#include "common/uDialogs.h"
#include "widgets/QN40StringGrid.h"
#include "widgets/WidgetLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TSearchForm::TSearchForm(TQN40StringGrid* grid) : QWidget(grid->window()), m_grid(grid)
{
    setObjectName(QStringLiteral("SearchForm"));
    // The window deletes itself when closed, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(306, 107);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    auto* title = new QLabel(QStringLiteral("   Find Text in List"), this);
    title->setAutoFillBackground(true);
    setColours(title, {{QPalette::Window, QColor(39, 94, 167)}, {QPalette::WindowText, Qt::white}});
    layout->addWidget(title);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(new QLabel(QStringLiteral("Text to find:"), this));
    ebFindText = new QLineEdit(this);
    ebFindText->setObjectName(QStringLiteral("ebFindText"));
    ebFindText->setAccessibleName(QStringLiteral("Text to find"));
    row->addWidget(ebFindText);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    cmFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    cmFindNext->setObjectName(QStringLiteral("cmFindNext"));
    cmClose = new QPushButton(QStringLiteral("Close"), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    cmOptions = new QPushButton(QStringLiteral("Options >>"), this);
    cmOptions->setObjectName(QStringLiteral("cmOptions"));
    for (QPushButton* b : {cmFindNext, cmClose, cmOptions}) {
        b->setAccessibleName(b->text());
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    pnOptions = new QWidget(this);
    auto* options = new QVBoxLayout(pnOptions);
    for (const char* caption : {"Case Sensitive", "Whole Words Only"}) {
        auto* box = new QCheckBox(QLatin1String(caption), pnOptions);
        box->setEnabled(false); // offered, not yet in effect
        options->addWidget(box);
    }
    pnOptions->hide();
    layout->addWidget(pnOptions);

    connect(ebFindText, &QLineEdit::textChanged, this, [this] { Find(false); });
    connect(ebFindText, &QLineEdit::returnPressed, this, [this] { Find(true); });
    connect(cmFindNext, &QPushButton::clicked, this, [this] { Find(true); });
    connect(cmClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmOptions, &QPushButton::clicked, this, &TSearchForm::toggleOptions);
}

void TSearchForm::toggleOptions()
{
    // isHidden() reports the panel's own state, whether or not the window around it is on screen.
    const bool open = pnOptions->isHidden();
    pnOptions->setVisible(open);
    setFixedHeight(open ? 218 : 107);
    cmOptions->setText(open ? QStringLiteral("<< Options") : QStringLiteral("Options >>"));
}

// Walks the cells row by row and stops at the first match. An empty text leaves the grid as it is.
void TSearchForm::Find(bool next)
{
    const QString text = ebFindText->text();
    if (text.isEmpty())
        return;
    const auto& columns = m_grid->columns();
    // Columns 10 pixels wide or less and columns of other types are passed over, so no match lands
    // where the user cannot read it.
    const auto searched = [&](int c) {
        const TAdvColumnType t = columns[c].ColumnType;
        return columns[c].Width > 10 && (t == ctText || t == ctFloat || t == ctNumber);
    };
    int row = 0, column = 0;
    if (next) {
        row = std::max(0, m_grid->currentRow());
        column = m_grid->currentColumn() + 1;
        // Starts after the current cell, or it would be found again. With five columns, row 2,
        // column 4 leads to row 3, column 0; when whole rows are selected, the search always moves
        // to the next row.
        if (m_grid->selectionBehavior() == QAbstractItemView::SelectRows || column >= m_grid->columnCount()) {
            ++row;
            column = 0;
        }
    } else {
        // The first selectable, visible column is the start in the first row only; later rows
        // begin at column 0.
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].CanSelect && columns[c].Width > 0) {
                column = c;
                break;
            }
    }
    // A search without a match leaves nothing selected, but the current cell stays, so the next
    // "Find Next" starts from the same place.
    m_grid->clearSelection();
    for (; row < m_grid->rowCount(); ++row, column = 0) {
        for (; column < m_grid->columnCount(); ++column) {
            const QTableWidgetItem* cell = m_grid->item(row, column);
            if (searched(column) && cell && cell->text().contains(text, Qt::CaseInsensitive)) {
                m_grid->setCurrentCell(row, column);
                followRow(row);
                return;
            }
        }
    }
    // Typing stays silent when nothing matches, as a message after each letter would interrupt it.
    // The search does not wrap round to the top.
    if (next)
        DlgInfo(QStringLiteral("No further occurrences found."));
}

// Sets the middle of the edit level with the middle of the row and overlaps the grid's right edge
// by 10 pixels. Call it after setCurrentCell, which normally scrolls the row into view; otherwise
// the position can lie outside the grid.
void TSearchForm::followRow(int row)
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 0));
    const QPoint rowMiddle = m_grid->viewport()->mapToGlobal(QPoint(0, cell.center().y()));
    const QPoint gridRight = m_grid->mapToGlobal(QPoint(m_grid->width(), 0));
    move(gridRight.x() - 10, rowMiddle.y() - ebFindText->geometry().center().y());
}

void TSearchForm::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TSearchForm::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}
