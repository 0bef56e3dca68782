/*
 * Looks up tables, columns and generators in Firebird's system tables, and uses those checks to
 * guard SQL that is put together from names. Identifiers cannot be bound as parameters, so
 * GenerateNextID and GetTableFieldByName throw DbError for an unknown name before building their
 * statement, and bind only the key value.
 */
#include "data/uTables.h"

#include "common/uLog.h"
#include "data/Sql.h"

#include <QSqlError>

namespace {
void requireIdentifier(bool known, const QString& what, const QString& name)
{
    if (!known)
        throw DbError(QStringLiteral("Unknown %1: %2").arg(what, name));
}
} // namespace

// Names are trimmed and upper-cased because Firebird stores unquoted identifiers in upper case;
// one created in quotes with small letters is not found.
bool isKnownTable(const QSqlDatabase& db, const QString& table)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :NAME"),
                       {{"NAME", table.trimmed().toUpper()}})
               .toInt() > 0;
}

bool isKnownColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return Sql::scalar(db,
                       QStringLiteral("select count(*) from rdb$relation_fields "
                                      "where rdb$relation_name = :REL and rdb$field_name = :FLD"),
                       {{"REL", table.trimmed().toUpper()}, {"FLD", column.trimmed().toUpper()}})
               .toInt() > 0;
}

bool isKnownGenerator(const QSqlDatabase& db, const QString& generator)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from rdb$generators where rdb$generator_name = :NAME"),
                       {{"NAME", generator.trimmed().toUpper()}})
               .toInt() > 0;
}

// Draws numbers until one is not yet used as a key in the table. If the generator gives 7 and a
// row with key 7 exists, it draws 8 and returns that if free. Generators work outside
// transactions, so skipped numbers, and those of work rolled back later, are not given back.
int64_t GenerateNextID(const QSqlDatabase& db, const QString& generator, const QString& table, const QString& keyField)
{
    requireIdentifier(isKnownGenerator(db, generator), QStringLiteral("generator"), generator);
    requireIdentifier(isKnownColumn(db, table, keyField), QStringLiteral("column"), table + '.' + keyField);
    const QString next =
        QStringLiteral("select next value for ") + generator.toUpper() + QStringLiteral("  from rdb$database");
    const QString used = QStringLiteral("select ") + keyField.toUpper() + QStringLiteral(" from ") + table.toUpper() +
                         QStringLiteral(" where ") + keyField.toUpper() + QStringLiteral("=:ID");
    for (;;) {
        const int64_t value = Sql::scalar(db, next).toLongLong();
        QSqlQuery query = Sql::exec(db, used, {{"ID", qlonglong(value)}});
        const bool taken = query.next() && query.value(0).toLongLong() > 0;
        // Zero is not handed out as an ID, even if no row uses it.
        if (!taken && value != 0)
            return value;
    }
}

QString GetTableFieldByName(const QSqlDatabase& db, const QString& table, const QString& keyField, int64_t keyValue,
                            const QString& fieldName)
{
    requireIdentifier(isKnownColumn(db, table, keyField), QStringLiteral("column"), table + '.' + keyField);
    requireIdentifier(isKnownColumn(db, table, fieldName), QStringLiteral("column"), table + '.' + fieldName);
    // The cleaned column name also serves as the placeholder: " opid" gives "where OPID = :OPID",
    // and the bind below must use the same text.
    const QString key = keyField.trimmed().toUpper();
    const QString statement = QStringLiteral("select ") + fieldName.trimmed().toUpper() + QStringLiteral(" from ") +
                              table.trimmed().toUpper() + QStringLiteral(" where ") + key + QStringLiteral(" = :") +
                              key;
    DebugOut(statement, 32);
    QSqlQuery query(db);
    query.prepare(statement);
    query.bindValue(QLatin1Char(':') + key, qlonglong(keyValue));
    if (!query.exec())
        throw DbError(query.lastError().databaseText() + QLatin1Char(' ') + statement);
    // A missing row and a NULL field both give an empty string, so the caller cannot tell them
    // apart.
    return query.next() ? query.value(0).toString() : QString();
}
