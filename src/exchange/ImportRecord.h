#pragma once

#include "data/Sql.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Head office sends records whose simple child elements are named after the columns of the
// target table. Before any of those names reaches a statement it is looked up among the
// table's columns in the database catalogue: an element that names no column fails the file
// with a message naming the element, and only the catalogue's own column names are written
// into statements (quoted), so no text from a file can change what a statement does.
class TableColumns {
public:
    // Reads the columns of `table` (a name from the program, never from a file).
    TableColumns(const QSqlDatabase& db, const QString& table);

    const QString& table() const { return m_table; }
    // The column an element names (names are matched as unquoted SQL names are: ignoring
    // case); throws DbError naming the element and the table when there is none.
    QString column(const QString& elementName) const;
    // Whether the column holds numbers (an integer, a scaled or a floating-point type).
    bool numeric(const QString& column) const { return m_numeric.contains(column); }

private:
    QString m_table;
    QHash<QString, QString> m_columns; // upper-cased name -> name in the catalogue
    QSet<QString> m_numeric;           // names in the catalogue of the numeric columns
};

// One value of a record: the column it goes to and the text the file gives for it.
struct RecordField {
    QString column;
    QString value;
    bool numeric = false; // the column holds numbers
};

// A number of an import file: "," or "." before the decimals. Throws DbError naming `what` and
// the text when it cannot be read; an empty text gives `ifEmpty` when one is given.
double importedNumber(const QString& text, const QString& what, std::optional<double> ifEmpty = std::nullopt);

// The most an imported price, quantity and order total may be ([Import] HighestPrice,
// HighestQuantity, HighestTotal; defaults 9,999.99, 999 and 99,999.99). A price below 0 or a
// quantity below 1 is refused too.
struct ImportLimits {
    double highestPrice = 9999.99;
    double highestQuantity = 999;
    double highestTotal = 99999.99;
};
ImportLimits importLimits();
// `value` of `what` when it lies from `lowest` to `highest`; else throws DbError naming both.
double withinLimits(double value, double lowest, double highest, const QString& what);

// What a field stores: its number for a numeric column (read as importedNumber reads it, so a
// text that is no number fails the file rather than becoming 0; a price column's number outside
// 0 to the highest price fails it too), else its text.
QVariant fieldValue(const RecordField& field, const ImportLimits& limits);

// The simple children of `record` (elements with at most one child node, that node text or
// nothing) as fields of `columns`' table, in document order, leaving out elements named in
// `notFields` (a record's own structure, such as an empty list of children). Throws DbError
// for an element that names no column.
QList<RecordField> simpleFields(const QDomElement& record, const TableColumns& columns,
                                const QStringList& notFields = {});

// A column name ready for a statement: the catalogue's name in double quotes.
QString quotedColumn(const QString& column);

// The statement pieces of a record's fields, each field's value a parameter :V0, :V1, ...:
// "col" = :Vn for an update, the column and parameter lists for an insert, and the values.
struct FieldStatement {
    QStringList assignments;
    QStringList columns;
    QStringList parameters;
    SqlParamList values;
};
// `value` gives a field's value (fieldValue within the site's limits when not given).
FieldStatement fieldStatement(const QList<RecordField>& fields,
                              const std::function<QVariant(const RecordField&)>& value = {});
