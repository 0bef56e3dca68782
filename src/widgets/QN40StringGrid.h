#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QSqlQuery;
class QSqlRecord;

enum TAdvColumnType { ctText, ctFloat, ctImage, ctNumber, ctDate };

// One typed, named column of the data grid.
struct TAdvColumn {
    QString Caption;
    QString DBColumn; // the name all by-name access uses
    int Width = 64;   // 0 hides the column
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment HeaderAlign = Qt::AlignLeft | Qt::AlignVCenter;
    QColor Color; // invalid: the grid's colour
    bool CanEdit = false;
    bool CanSelect = false;
    TAdvColumnType ColumnType = ctText;
    QStringList ImageAssgnments; // "value:image index:hint"; value "~" matches any non-empty text
    QString Hint;
    bool ShowHint = true;
    int MinSize = 0;
    int Tag = 0;

    QString displayName() const { return DBColumn.isEmpty() ? Caption : DBColumn; }
};

// The data grid of the review screen, the product search and the staff order board: typed,
// named columns filled from a query through a list of column sources, cells by column name, image
// columns driven by value tables, a flexible column that takes the free width, and
// column-aware selection. Data rows are numbered from 0; -1 means the current row.
class TQN40StringGrid : public QTableWidget {
    Q_OBJECT
public:
    // Computes a "#C@NAME" cell. The record tells the columns' positions: ask it, not the query,
    // for a column by name (the query asks the driver every time).
    using TCbfCalculatedData =
        std::function<void(const QSqlQuery& ds, const QSqlRecord& record, const QString& name, QString& value)>;
    using TCbfProgress = std::function<void(int percent)>;
    using TCbfAccept = std::function<bool(const QSqlQuery& ds)>;

    static inline const QString NullText = QStringLiteral("***null***");

    explicit TQN40StringGrid(QWidget* parent = nullptr);

    void setColumns(const QList<TAdvColumn>& columns);
    const QList<TAdvColumn>& columns() const { return m_columns; }
    void AddColumn(const QString& dbName, const QString& header, TAdvColumnType type = ctText,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                   Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter, int width = 64,
                   bool canSelect = false, bool canEdit = false);
    int FlexibleColumn() const { return m_flexibleColumn; }
    void setFlexibleColumn(int column) { m_flexibleColumn = column; }
    void setImageList(const QList<QPixmap>& images) { m_images = images; }
    const QList<QPixmap>& imageList() const { return m_images; }

    // Fills the grid from the query (executed already or ready to run); returns the records.
    // A query that cannot run throws DbError; after any error the grid is usable again.
    qint64 FillFromDS(QSqlQuery& ds, const QStringList& fNames, const TCbfCalculatedData& cbfCalculateData = {},
                      bool showProgress = false, bool closeDS = true, const TCbfProgress& cbfProgress = {},
                      const TCbfAccept& cbfAccept = {});
    // Fills one row from the query's current record: the current row, or the last data row.
    bool FillSingleRow(const QSqlQuery& ds, const QStringList& fNames, const TCbfCalculatedData& cbfCalculateData,
                       bool stayCurrentRow);

    QString GetCell(const QString& column, int row = -1) const;
    void SetCell(const QString& column, const QString& value, int row = -1);
    qint64 CellAsInt(const QString& column, int row = -1, qint64 def = 0) const;
    int CellAsInt32(const QString& column, int row = -1, int def = 0) const;
    double CellAsFloat(const QString& column, int row = -1, double def = 0) const;
    QDateTime CellAsDate(const QString& column, int row = -1, const QDateTime& def = {}) const;

    // The column's index; when missing and not silent, an error naming column and grid.
    int ColumnID(const QString& name, bool silent = false) const;
    QString ColumnName(int index) const;

    void AddDataRow(const QStringList& values, bool insert = false);
    void RemoveDataRow(int row = -1);
    int FindRow(const QString& column, const QString& value) const;
    bool ScrollToRow(const QString& column, const QString& value);
    double GetColumnSum(const QString& column) const;
    int RecordCount() const;
    void ClearData(); // one empty data row

    // Opens the find window (also on F3); one per grid.
    void InvokeSearch();
    // Walks the selected rows from the top: the key column's value and the row, -1 at the end.
    int GetFirstKey(const QString& keyField, QString& value);
    int GetNextKey(QString& value);
    // Runs the query afresh (`reopen`; a query that is merely executed again would still read
    // its old snapshot), finds the record whose `idName` is `id` (a negative id: the current
    // row's) and fills the current row from it; false when there is no such record.
    bool FillSingleRowLocated(const std::function<QSqlQuery()>& reopen, const QStringList& fNames,
                              const TCbfCalculatedData& cbfCalculateData, const QString& idName, qint64 id);

    // Widens the flexible column to take the grid's free width (never below its MinSize).
    void Adjust();
    // The image index the column's value table gives `text` (-1: none), and the cell's hint.
    int GetImageIndex(int column, const QString& text) const;
    QString hintFor(int column, const QString& text) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString specValue(const QSqlQuery& ds, const QSqlRecord& record, const QString& spec,
                      const TCbfCalculatedData& calc) const;
    bool fillRow(const QSqlQuery& ds, const QSqlRecord& record, const QStringList& fNames,
                 const TCbfCalculatedData& cbfCalculateData, bool stayCurrentRow);
    void setRaw(int row, int column, const QString& raw);
    QString raw(int row, int column) const;
    int rowOrCurrent(int row) const;
    void applyColumns();
    void currentMoved(int row, int column, int previousRow, int previousColumn);

    QList<TAdvColumn> m_columns;
    QList<QPixmap> m_images;
    int m_flexibleColumn = 0;
    bool m_adjustingSelection = false;
    QPointer<QWidget> fSearchForm;
    QString fKeyField;
    int fKeyRow = -1;
};

// Text for a cell of a column type: money with two decimals, whole numbers, dates; the null
// marker shows empty.
QString displayText(TAdvColumnType type, const QString& raw);
