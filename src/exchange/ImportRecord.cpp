/*
 * Turns the child elements of an XML record into the columns, parameters and values of an SQL
 * statement. TableColumns reads a table's real columns from the database, simpleFields matches the
 * elements against them, and fieldStatement builds the statement's parts from the result. Values
 * are bound as parameters, while column names come from the database's own spelling. An unknown
 * element, a malformed number or a price outside the limits throws DbError.
 */
#include "exchange/ImportRecord.h"

#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"

#include <QSqlQuery>

// The table name is compared exactly, so it has to be given as the database stores it.
TableColumns::TableColumns(const QSqlDatabase& db, const QString& table) : m_table(table)
{
    // Field types 7, 8 and 16 are the integers (scaled too), 10 and 27 floating point.
    QSqlQuery q =
        Sql::exec(db,
                  QStringLiteral("select trim(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE from RDB$RELATION_FIELDS r\r\n"
                                 "  join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE\r\n"
                                 " where r.RDB$RELATION_NAME = :TBL"),
                  {{"TBL", table}});
    while (q.next()) {
        const QString name = q.value(0).toString();
        // The key is upper case for lookup while the value keeps the stored spelling, which
        // quotedColumn later depends on.
        m_columns.insert(name.toUpper(), name);
        if (QList<int>{7, 8, 16, 10, 27}.contains(q.value(1).toInt()))
            m_numeric.insert(name);
    }
    // A table without columns cannot be told from a missing one here, and both fail.
    if (m_columns.isEmpty())
        throw DbError(QStringLiteral("The table %1 does not exist.").arg(table));
}

QString TableColumns::column(const QString& elementName) const
{
    const auto it = m_columns.constFind(elementName.toUpper());
    if (it == m_columns.constEnd())
        throw DbError(QStringLiteral("The element %1 names no column of %2.").arg(elementName, m_table));
    return *it;
}

QList<RecordField> simpleFields(const QDomElement& record, const TableColumns& columns, const QStringList& notFields)
{
    QList<RecordField> fields;
    for (QDomElement child = record.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (notFields.contains(child.tagName()))
            continue;
        // An empty element or one holding a single text counts as a field, so <SKU/> gives an
        // empty value. An element with children of its own is passed over before its name is
        // looked up, so it needs no matching column.
        const QDomNodeList nodes = child.childNodes();
        const bool simple = nodes.isEmpty() || (nodes.size() == 1 && nodes.at(0).isText());
        if (simple)
            fields << RecordField{columns.column(child.tagName()), child.text(),
                                  columns.numeric(columns.column(child.tagName()))};
    }
    return fields;
}

FieldStatement fieldStatement(const QList<RecordField>& fields,
                              const std::function<QVariant(const RecordField&)>& value)
{
    FieldStatement s;
    // The limits are read from the settings only when the values are converted here; a caller's
    // own function brings its own.
    const ImportLimits limits = value ? ImportLimits{} : importLimits();
    // Parameters are numbered by position, which keeps the four lists in step: a second field
    // PRICE gives "PRICE" = :V1. Parameters a caller adds to the same statement need names of
    // another form.
    for (int i = 0; i < fields.size(); ++i) {
        const QString parameter = QStringLiteral("V%1").arg(i);
        s.assignments << quotedColumn(fields[i].column) + QStringLiteral(" = :") + parameter;
        s.columns << quotedColumn(fields[i].column);
        s.parameters << QLatin1Char(':') + parameter;
        s.values.append({parameter, value ? value(fields[i]) : fieldValue(fields[i], limits)});
    }
    return s;
}

// A quoted name is case-sensitive in SQL, so the column has to be in its stored spelling. A quote
// inside it is doubled: A"B becomes "A""B".
QString quotedColumn(const QString& column)
{
    return QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

double importedNumber(const QString& text, const QString& what, std::optional<double> ifEmpty)
{
    if (ifEmpty && text.trimmed().isEmpty())
        return *ifEmpty;
    const std::optional<double> number = exchangeNumber(text);
    if (!number)
        throw DbError(QStringLiteral("%1 \"%2\" is not a number.").arg(what, text));
    return *number;
}

ImportLimits importLimits()
{
    const auto read = [](const char* key, double fallback) {
        const std::optional<double> value =
            exchangeNumber(readIniString(QStringLiteral("Import"), QLatin1String(key), QString()));
        // A missing, unreadable, zero or negative setting leaves the default in force.
        return value && *value > 0 ? *value : fallback;
    };
    const ImportLimits defaults;
    return {read("HighestPrice", defaults.highestPrice), read("HighestQuantity", defaults.highestQuantity),
            read("HighestTotal", defaults.highestTotal)};
}

double withinLimits(double value, double lowest, double highest, const QString& what)
{
    if (value < lowest || value > highest)
        throw DbError(QStringLiteral("%1 is %2, outside %3 to %4.")
                          .arg(what, QString::number(value, 'g', 15), QString::number(lowest, 'f', 2),
                               QString::number(highest, 'f', 2)));
    return value;
}

QVariant fieldValue(const RecordField& field, const ImportLimits& limits)
{
    if (!field.numeric)
        return field.value;
    const QString what = QStringLiteral("The element ") + field.column;
    // No fallback is passed for empty text, so a caller that stores empty fields as NULL has to do
    // so before calling this.
    const double number = importedNumber(field.value, what);
    // The column's name decides: EXTRA_PRICE is held between 0 and the highest price, while other
    // numeric columns only have to be numbers.
    if (field.column.contains(QLatin1String("PRICE"), Qt::CaseInsensitive))
        return withinLimits(number, 0, limits.highestPrice, what);
    return number;
}
