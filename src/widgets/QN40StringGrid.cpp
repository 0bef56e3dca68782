/*
 * A table that keeps a raw text and a formatted text for its cells, laid out by a list of typed
 * columns. Query records pass through fillRow, where specValue turns a column source into text and
 * setRaw stores it; reading by column name goes back to that raw text through ColumnID. Source
 * number n fills column number n, so the columns must be set before filling and in the same order.
 * One row is kept even when there is no data, and filling, adding and removing rows rely on it.
 * Current-cell changes pass through currentMoved, which steers the cursor to selectable columns.
 */
#include "widgets/QN40StringGrid.h"

#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "widgets/GridSearchForm.h"
#include "widgets/uProgress1.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>

namespace {

// Holds the value as it was stored, apart from the text shown. A float shown with two decimals
// thus still sums and searches with its stored digits.
constexpr int RawRole = Qt::UserRole + 1;

// A cell's number: as the database gives it ("8.7", whatever the machine's language), else as a
// person typed it in the machine's own format.
double cellNumber(const QString& raw, double def)
{
    // The C locale goes first so that "1.234" from the database keeps its decimal point on a
    // machine whose own format uses the dot for thousands. Text it rejects goes to stf with the
    // caller's default.
    bool ok = false;
    const double value = QLocale::c().toDouble(raw.trimmed(), &ok);
    return ok ? value : stf(raw, def);
}

// Negates a number's text: a leading "-" is removed, otherwise one is added; 0 stays 0.
QString negated(const QString& text)
{
    // Text that cannot be read as a number also counts as 0 here and comes back unchanged, so no
    // minus sign is put before a word.
    if (cellNumber(text, 0) == 0)
        return text;
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text;
}

// Paints image columns: the picture of the cell's value, centred.
class ImageDelegate : public QStyledItemDelegate {
public:
    explicit ImageDelegate(TQN40StringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        // Other column types keep the standard painting. The range test comes first because the
        // table's columns and the column list are separate and the index is used on the list.
        if (column >= m_grid->columns().size() || m_grid->columns()[column].ColumnType != ctImage) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The standard painting is bypassed for images, so the selection colour has to be drawn
        // here, before the picture.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect.adjusted(0, 0, -1, -1), option.palette.highlight());
        const int image = m_grid->GetImageIndex(column, index.data(RawRole).toString());
        if (image >= 0 && image < m_grid->imageList().size()) {
            const QPixmap& p = m_grid->imageList()[image];
            // A cell of 64 x 20 leaves a box of 62 x 18, so a 48 x 48 picture is drawn at 18 x 18.
            QRect target(QPoint(0, 0), p.size().scaled(option.rect.size() - QSize(2, 2), Qt::KeepAspectRatio));
            target.moveCenter(option.rect.center());
            painter->drawPixmap(target, p);
        }
    }

private:
    TQN40StringGrid* m_grid;
};

} // namespace

QString displayText(TAdvColumnType type, const QString& raw)
{
    if (raw == TQN40StringGrid::NullText)
        return {};
    switch (type) {
    case ctFloat: return raw.isEmpty() ? QString() : ftsDecimal(cellNumber(raw, 0), 2, true);
    // Unlike the float and date cases, an empty number is not kept blank: it goes through sti with
    // 0 as the default.
    case ctNumber: return QString::number(sti(raw, 0));
    case ctDate: return raw.isEmpty() ? QString() : dtsEx(std_(raw));
    case ctText:
    case ctImage: break;
    }
    return raw;
}

TQN40StringGrid::TQN40StringGrid(QWidget* parent) : QTableWidget(parent)
{
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(16);
    setItemDelegate(new ImageDelegate(this));
    // Starts with one default column so the grid has a layout at once. setColumns replaces it,
    // while AddColumn appends after it.
    m_columns << TAdvColumn{};
    applyColumns();
    connect(this, &QTableWidget::currentCellChanged, this, &TQN40StringGrid::currentMoved);
}

void TQN40StringGrid::setColumns(const QList<TAdvColumn>& columns)
{
    m_columns = columns;
    applyColumns();
}

void TQN40StringGrid::AddColumn(const QString& dbName, const QString& header, TAdvColumnType type,
                                Qt::Alignment alignment, Qt::Alignment headerAlignment, int width, bool canSelect,
                                bool canEdit)
{
    TAdvColumn c;
    c.DBColumn = dbName;
    c.Caption = header;
    c.ColumnType = type;
    c.Alignment = alignment;
    c.HeaderAlign = headerAlignment;
    c.Width = width;
    c.CanSelect = canSelect;
    c.CanEdit = canEdit;
    m_columns << c;
    applyColumns();
}

// Rebuilds headers, widths and visibility from the column list. Cells already filled keep their
// text, alignment and colour until setRaw writes them again, so a change of column type needs a
// refill.
void TQN40StringGrid::applyColumns()
{
    setColumnCount(int(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        const TAdvColumn& c = m_columns[i];
        auto* header = new QTableWidgetItem(c.Caption);
        header->setTextAlignment(c.HeaderAlign);
        header->setToolTip(c.Hint);
        setHorizontalHeaderItem(i, header);
        setColumnWidth(i, c.Width);
        setColumnHidden(i, c.Width == 0);
    }
    // Keeps the one-row minimum: fillRow writes into the last row and would refuse to work without
    // one.
    if (rowCount() == 0)
        setRowCount(1);
    Adjust();
}

int TQN40StringGrid::ColumnID(const QString& name, bool silent) const
{
    // The first match wins, ignoring case. A column without a database name is found by its
    // caption.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].displayName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    if (!silent)
        DlgError(QStringLiteral("Column name %1: no such column in grid %2.").arg(name, objectName()));
    return -1;
}

QString TQN40StringGrid::ColumnName(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns[index].DBColumn : QString();
}

// With no current cell this still gives -1, which raw answers with empty text and setRaw ignores.
int TQN40StringGrid::rowOrCurrent(int row) const { return row < 0 ? currentRow() : row; }

void TQN40StringGrid::setRaw(int row, int column, const QString& value)
{
    // An unknown column name arrives as -1 from ColumnID, so SetCell on a missing column or row
    // silently does nothing.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    auto* item = this->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        setItem(row, column, item);
    }
    const TAdvColumn& c = m_columns[column];
    item->setData(RawRole, value);
    // An image cell carries no text; the delegate looks up its picture from the raw value when
    // painting.
    item->setText(c.ColumnType == ctImage ? QString() : displayText(c.ColumnType, value));
    item->setTextAlignment(c.Alignment);
    if (c.Color.isValid())
        item->setBackground(c.Color);
    const QString hint = hintFor(column, value);
    item->setToolTip(hint);
}

QString TQN40StringGrid::raw(int row, int column) const
{
    const auto* item = (row >= 0 && column >= 0) ? this->item(row, column) : nullptr;
    return item ? item->data(RawRole).toString() : QString();
}

QString TQN40StringGrid::GetCell(const QString& column, int row) const
{
    return raw(rowOrCurrent(row), ColumnID(column, true));
}

void TQN40StringGrid::SetCell(const QString& column, const QString& value, int row)
{
    setRaw(rowOrCurrent(row), ColumnID(column, true), value);
}

qint64 TQN40StringGrid::CellAsInt(const QString& column, int row, qint64 def) const
{
    return sti(GetCell(column, row), def);
}

int TQN40StringGrid::CellAsInt32(const QString& column, int row, int def) const
{
    return int(sti(GetCell(column, row), def));
}

double TQN40StringGrid::CellAsFloat(const QString& column, int row, double def) const
{
    return cellNumber(GetCell(column, row), def);
}

QDateTime TQN40StringGrid::CellAsDate(const QString& column, int row, const QDateTime& def) const
{
    const QString text = GetCell(column, row);
    return text.isEmpty() ? def : std_(text);
}

// Turns one column source into text. "#C@NAME" asks the callback, or reads the field NAME when
// there is none; "#B@NAME" reads the field; another "#text" is the literal "text". Otherwise it is
// a field name with an optional substitute after "@", and a leading "-" negates the result.
QString TQN40StringGrid::specValue(const QSqlQuery& ds, const QSqlRecord& record, const QString& spec,
                                   const TCbfCalculatedData& calc) const
{
    auto fieldText = [&](const QString& name, bool& present) {
        const int index = record.indexOf(name);
        const QVariant value = index >= 0 ? ds.value(index) : QVariant();
        // A field missing from the record and a field holding NULL are treated alike, so both lead
        // to the substitute.
        present = index >= 0 && !value.isNull();
        if (!present)
            return QString();
        // Numbers read with decimals show as written (15 significant digits, no float noise).
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        // Dates and times as text the grid reads back (ISO text would carry a "T").
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        return value.toString();
    };
    bool present = false;
    if (spec.startsWith(QLatin1Char('#'))) {
        const QString kind = ::item(0, spec);
        const QString name = ::item(1, spec);
        if ((kind == QLatin1String("#C") || kind == QLatin1String("#B")) && itemCount(spec) > 1) {
            if (kind == QLatin1String("#C") && calc) {
                const bool negate = name.startsWith(QLatin1Char('-'));
                QString value;
                calc(ds, record, negate ? name.mid(1) : name, value);
                return negate ? negated(value) : value;
            }
            return fieldText(name, present);
        }
        return spec.mid(1);
    }
    const bool negate = spec.startsWith(QLatin1Char('-'));
    const QString field = ::item(0, negate ? spec.mid(1) : spec);
    QString value = fieldText(field, present);
    if (!present) {
        const QString alt = ::item(1, spec);
        // The substitute is a field if the record has one of that name, else literal text. With
        // PRICE null, "PRICE@COST" gives the cost and "PRICE@0" gives "0". A substitute field that
        // is itself null gives empty text, not the null marker.
        if (itemCount(spec) > 1 && alt != field) {
            bool altPresent = false;
            value = record.indexOf(alt) >= 0 ? fieldText(alt, altPresent) : alt;
        } else {
            value = NullText;
        }
    }
    return negate && value != NullText ? negated(value) : value;
}

bool TQN40StringGrid::FillSingleRow(const QSqlQuery& ds, const QStringList& fNames,
                                    const TCbfCalculatedData& cbfCalculateData, bool stayCurrentRow)
{
    return fillRow(ds, ds.record(), fNames, cbfCalculateData, stayCurrentRow);
}

bool TQN40StringGrid::fillRow(const QSqlQuery& ds, const QSqlRecord& record, const QStringList& fNames,
                              const TCbfCalculatedData& cbfCalculateData, bool stayCurrentRow)
{
    // Without stayCurrentRow the target is the last row, which FillFromDS keeps blank for the next
    // record.
    const int row = stayCurrentRow ? currentRow() : rowCount() - 1;
    if (row < 0)
        return false;
    // The "@" set here is the separator specValue's item and itemCount calls depend on. The pop
    // after the loop pairs with it, so a return added in between would leave it in force.
    pushSIS(QStringLiteral("@"));
    for (int c = 0; c < fNames.size() && c < columnCount(); ++c) {
        QString value = specValue(ds, record, fNames[c], cbfCalculateData);
        // A date column drops the time: of "yyyy-MM-dd HH:mm:ss" the part before the space is read
        // and stored in dtsEx form. GetCell and FindRow therefore see that form, not the
        // database's. An unreadable date is stored empty, while the null marker passes through.
        if (m_columns[c].ColumnType == ctDate && !value.isEmpty() && value != NullText) {
            const QDateTime date = std_(value.section(QLatin1Char(' '), 0, 0).trimmed());
            value = date.isValid() ? dtsEx(date) : QString();
        }
        setRaw(row, c, value);
    }
    popSIS();
    return true;
}

qint64 TQN40StringGrid::FillFromDS(QSqlQuery& ds, const QStringList& fNames, const TCbfCalculatedData& cbfCalculateData,
                                   bool showProgress, bool closeDS, const TCbfProgress& cbfProgress,
                                   const TCbfAccept& cbfAccept)
{
    // Declared before the guard below, so it is destroyed after it: the grid can paint again
    // before the progress object goes.
    CProgress progress;
    if (showProgress)
        progress.Show(parentWidget(), QString());
    // However the filling ends, an error included, the grid paints again and the wait cursor goes.
    struct Busy {
        QWidget* grid;
        explicit Busy(QWidget* g) : grid(g)
        {
            grid->setUpdatesEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~Busy()
        {
            QApplication::restoreOverrideCursor();
            grid->setUpdatesEnabled(true);
        }
    } busy(this);
    // clearContents empties cells but keeps the rows, so the row count is cut as well. The single
    // row left is the blank one the first record goes into.
    clearContents();
    clearSelection();
    setRowCount(1);
    // A query already executed is not run again. The throw unwinds through the guard, which
    // restores cursor and painting.
    if (!ds.isActive() && !ds.exec())
        throw Sql::errorOf(ds);
    // Count the records (the query is rewound afterwards).
    qint64 total = 0;
    while (ds.next())
        ++total;
    // The records are walked twice, so the query must not be forward-only: such a query cannot go
    // back.
    ds.seek(QSql::BeforeFirstRow);
    progress.SetStatus(QStringLiteral("Loading %1 records").arg(total));
    // The columns' layout is asked for once: the driver answers it slowly.
    const QSqlRecord record = ds.record();
    qint64 count = 0;
    while (ds.next()) {
        ++count;
        progress.SetProgress(total > 0 ? int(count * 100 / total) : 100, 100);
        if (cbfProgress)
            cbfProgress(total > 0 ? int(count * 100 / total) : 100);
        // A rejected record leaves the blank last row for the next one. It still counts in the
        // progress and in the returned number.
        if (cbfAccept && !cbfAccept(ds))
            continue;
        fillRow(ds, record, fNames, cbfCalculateData, false);
        insertRow(rowCount());
    }
    if (closeDS)
        ds.finish();
    // A blank row was added after each accepted record, so the spare one goes. Three records give
    // rows 1, 2, 3, 4 and then 3 again; with none accepted the single blank row stays.
    if (rowCount() > 1)
        removeRow(rowCount() - 1);
    // The one row an empty grid keeps holds no record: it is not shown as a blank line.
    setRowHidden(0, RecordCount() == 0);
    Adjust();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].Width > 0 && m_columns[c].ColumnType != ctImage) {
            // The cursor starts in the first visible column that is not an image. This fires
            // currentMoved, which may carry it on to a selectable column.
            setCurrentCell(0, c);
            break;
        }
    // The last call reports 0, not 100, so a callback must not take 0 for the start alone.
    if (cbfProgress)
        cbfProgress(0);
    return count;
}

void TQN40StringGrid::ClearData()
{
    clearContents();
    setRowCount(1);
}

void TQN40StringGrid::AddDataRow(const QStringList& values, bool insert)
{
    int row = 0;
    // An empty grid may have hidden its blank row after a fill. It has to show again before data
    // goes into it.
    setRowHidden(0, false);
    // The blank row of an empty grid is reused; otherwise an empty line would stay beside the new
    // one. With data present the row goes to the top or the end.
    if (RecordCount() == 0)
        row = 0;
    else if (insert)
        insertRow(row = 0);
    else
        insertRow(row = rowCount());
    for (int c = 0; c < values.size() && c < columnCount(); ++c) {
        QString v = values[c];
        // Values may be written like literal column sources: "#Total" is stored as "Total". One
        // "#" is removed, so "##1" keeps its second.
        if (v.startsWith(QLatin1Char('#')))
            v.remove(0, 1);
        setRaw(row, c, v);
    }
    setCurrentCell(row, std::min(1, columnCount() - 1));
    scrollToItem(item(row, 0), QAbstractItemView::PositionAtCenter);
}

void TQN40StringGrid::RemoveDataRow(int row)
{
    row = rowOrCurrent(row);
    if (row < 0)
        return;
    // The last remaining row is emptied instead of removed, which keeps the one-row minimum.
    if (rowCount() > 1)
        removeRow(row);
    else
        ClearData();
}

int TQN40StringGrid::FindRow(const QString& column, const QString& value) const
{
    const int c = ColumnID(column, true);
    // Compares the stored text exactly, case included: "8.7" does not find a cell holding "8.70".
    // The first match from the top is returned.
    for (int r = 0; c >= 0 && r < rowCount(); ++r)
        if (raw(r, c) == value)
            return r;
    return -1;
}

bool TQN40StringGrid::ScrollToRow(const QString& column, const QString& value)
{
    int row = FindRow(column, value);
    const bool found = row >= 0;
    // With no match the cursor still moves, to the first row; the return value tells the two cases
    // apart.
    if (!found)
        row = 0;
    int first = 0;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].CanSelect && m_columns[c].Width > 0) {
            first = c;
            break;
        }
    setCurrentCell(row, first);
    if (item(row, m_flexibleColumn >= 0 ? m_flexibleColumn : 0))
        scrollToItem(item(row, m_flexibleColumn >= 0 ? m_flexibleColumn : 0), QAbstractItemView::PositionAtCenter);
    return found;
}

double TQN40StringGrid::GetColumnSum(const QString& column) const
{
    const int c = ColumnID(column, true);
    double sum = 0;
    // Empty cells, the null marker and other text that is no number are read with the default 0.
    for (int r = 0; c >= 0 && r < rowCount(); ++r)
        sum += cellNumber(raw(r, c), 0);
    return sum;
}

int TQN40StringGrid::RecordCount() const
{
    // Emptiness is judged by the first cell alone, so column 0 needs a value in row 0 for the grid
    // to count as filled. A null field there still counts, because its marker is not empty text.
    if (rowCount() == 0 || raw(0, 0).isEmpty())
        return 0;
    return rowCount();
}

void TQN40StringGrid::Adjust()
{
    // A negative flexible column switches the adjustment off.
    if (m_flexibleColumn < 0 || m_flexibleColumn >= m_columns.size())
        return;
    // Sums the declared widths, not those on screen; hidden columns have width 0 and take nothing.
    // With 600 pixels of room, no scroll bar or row headers and 450 used, the flexible column gets
    // 150. With 580 used and a MinSize of 50 it gets 50, and the columns run past the edge.
    int used = 0;
    for (int c = 0; c < m_columns.size(); ++c)
        if (c != m_flexibleColumn)
            used += m_columns[c].Width;
    // Room for the scroll bar when there are more rows than the grid shows.
    const QSize room = maximumViewportSize();
    // Assumes rows of the default height: 30 rows at 20 pixels need 600, so a body 500 high
    // reserves room for the bar.
    const bool scrolls =
        rowCount() * verticalHeader()->defaultSectionSize() > room.height() - horizontalHeader()->height();
    const int rowHeaders = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int free = room.width() - rowHeaders - used - (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    const int width = std::max(m_columns[m_flexibleColumn].MinSize, free);
    setColumnWidth(m_flexibleColumn, width);
}

int TQN40StringGrid::GetImageIndex(int column, const QString& text) const
{
    if (column < 0 || column >= m_columns.size())
        return -1;
    // The lines are tried in order and the first hit ends the search, so "~" belongs after the
    // specific values. With "1:4:Ready" then "~:2:#", "1" gives image 4 and "7" gives image 2.
    for (const QString& line : m_columns[column].ImageAssgnments) {
        const QString value = line.section(QLatin1Char(':'), 0, 0);
        if (value == text || (value == QLatin1String("~") && !text.isEmpty()))
            return line.section(QLatin1Char(':'), 1, 1).toInt();
    }
    return -1;
}

QString TQN40StringGrid::hintFor(int column, const QString& text) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const TAdvColumn& c = m_columns[column];
    if (c.ColumnType == ctImage) {
        QString fallback;
        for (const QString& line : c.ImageAssgnments) {
            const QString value = line.section(QLatin1Char(':'), 0, 0);
            // Takes everything after the second colon, so a hint may contain colons itself.
            const QString hint = line.section(QLatin1Char(':'), 2);
            if (value == text)
                return hint;
            // Remembered while the search goes on, so an exact value wins even when listed after
            // "~". A hint of "#" stands for the cell's own text.
            if (value == QLatin1String("~"))
                fallback = hint == QLatin1String("#") ? text : hint;
        }
        return text.isEmpty() ? QString() : fallback;
    }
    return c.ShowHint && text != NullText ? displayText(c.ColumnType, text) : QString();
}

void TQN40StringGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    Adjust();
}

void TQN40StringGrid::currentMoved(int row, int column, int, int previousColumn)
{
    // The flag stops the setCurrentCell below from entering this again through its own signal.
    // With whole-row selection the column does not matter.
    if (m_adjustingSelection || selectionBehavior() == QAbstractItemView::SelectRows || column < 0 ||
        column >= m_columns.size())
        return;
    const auto selectable = [this](int c) { return m_columns[c].CanSelect && m_columns[c].Width > 0; };
    if (selectable(column))
        return;
    // Move on, in the direction of travel, to the nearest column that may hold the cursor.
    const int step = column < previousColumn ? -1 : 1;
    // With columns 1 and 3 selectable, moving from 1 to 2 goes on to 3, and from 3 to 2 goes back
    // to 1. If none lies in that direction, the cursor stays where it landed.
    for (int c = column + step; c >= 0 && c < m_columns.size(); c += step)
        if (selectable(c)) {
            m_adjustingSelection = true;
            setCurrentCell(row, c);
            m_adjustingSelection = false;
            return;
        }
}

void TQN40StringGrid::InvokeSearch()
{
    // The guarded pointer turns null when the window is destroyed, and a new one is then made. A
    // window merely hidden is shown again where it was.
    if (!fSearchForm) {
        auto* form = new TSearchForm(this);
        form->move(mapToGlobal(QPoint(width() - form->width(), 0)));
        fSearchForm = form;
    }
    fSearchForm->show();
    fSearchForm->raise();
}

void TQN40StringGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        InvokeSearch();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

int TQN40StringGrid::GetFirstKey(const QString& keyField, QString& value)
{
    fKeyField = keyField;
    // One before the first row, because GetNextKey advances before it looks. The walk's position
    // lives in the grid, so two walks at once would disturb each other.
    fKeyRow = -1;
    return GetNextKey(value);
}

int TQN40StringGrid::GetNextKey(QString& value)
{
    const int column = ColumnID(fKeyField, true);
    for (++fKeyRow; fKeyRow < rowCount(); ++fKeyRow) {
        bool selected = selectionModel()->isRowSelected(fKeyRow, QModelIndex());
        // One selected cell is enough for its row to count, so this works with cell selection as
        // well as row selection.
        for (int c = 0; !selected && c < columnCount(); ++c)
            selected = selectionModel()->isSelected(model()->index(fKeyRow, c));
        if (selected) {
            value = raw(fKeyRow, column);
            return fKeyRow;
        }
    }
    value.clear();
    return -1;
}

bool TQN40StringGrid::FillSingleRowLocated(const std::function<QSqlQuery()>& reopen, const QStringList& fNames,
                                           const TCbfCalculatedData& cbfCalculateData, const QString& idName, qint64 id)
{
    // The current row's id is read before the query is reopened. If that cell is empty, the id
    // searched for falls back to the default 0.
    if (id < 0)
        id = CellAsInt(idName, -1, 0);
    QSqlQuery ds = reopen();
    if (!ds.isActive())
        return false;
    const QSqlRecord record = ds.record();
    const int idColumn = record.indexOf(idName);
    bool found = false;
    // Without the id column no record is read and the result is false. A row that is not found
    // keeps its present contents.
    while (idColumn >= 0 && ds.next())
        if (ds.value(idColumn).toLongLong() == id) {
            found = true;
            break;
        }
    if (found)
        fillRow(ds, record, fNames, cbfCalculateData, true);
    ds.finish();
    return found;
}

void TQN40StringGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base class has already handled the press, so this tests the selection it left. Column 0
    // and wholly selected rows are left as they are, which keeps a multiple-row selection under a
    // right click.
    if (index.isValid() && index.column() > 0 && !selectionModel()->isRowSelected(index.row(), QModelIndex())) {
        setCurrentCell(index.row(), currentColumn() >= 0 ? currentColumn() : 0);
        QApplication::processEvents();
    }
}
