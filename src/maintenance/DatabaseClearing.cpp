/*
 * Empties the listed tables and then resets the database's sequences, all inside one transaction
 * that ClearData commits last. The tables come from a fixed list, while the sequences are read
 * from Firebird's own catalogue, so the two must be kept in step by hand.
 */
#include "maintenance/DatabaseClearing.h"

#include "data/Sql.h"

QStringList DatabaseClearing::tablesInOrder()
{
    // Rows that refer to others come first, as with lines before transactions and products before
    // subgroups. A new table with its own generator belongs here too: its counter restarts
    // regardless, and rows left behind could clash with new keys.
    return {QStringLiteral("TB_PENDING_OUTPUTS"),
            QStringLiteral("TB_DAYEND_ORDERS"),
            QStringLiteral("TB_DAYEND_FILES"),
            QStringLiteral("TB_PAYMENTS"),
            QStringLiteral("TB_LINE_VOIDS"),
            QStringLiteral("TB_CASH_BREAKDOWN"),
            QStringLiteral("TB_JOURNAL"),
            QStringLiteral("TB_LINE_INGREDIENTS"),
            QStringLiteral("TB_TRANSACTION_LINES"),
            QStringLiteral("TB_TRANSACTIONS"),
            QStringLiteral("TB_TRANSACTION_PERIODS"),
            QStringLiteral("TB_PRODUCT_INGREDIENTS"),
            QStringLiteral("TB_INGREDIENTS"),
            QStringLiteral("TB_PRODUCTS"),
            QStringLiteral("TB_SUBGROUPS"),
            QStringLiteral("TB_GROUPS"),
            QStringLiteral("TB_DEPARTMENTS"),
            QStringLiteral("TB_OPERATORS")};
}

void DatabaseClearing::ClearData(const QSqlDatabase& db)
{
    Transaction transaction(db);
    for (const QString& table : tablesInOrder())
        Sql::exec(db, QStringLiteral("delete from ") + table);

    QStringList generators;
    QSqlQuery names = Sql::exec(
        db, QStringLiteral("select rdb$generator_name from rdb$generators where rdb$system_flag is distinct from 1"));
    // Catalogue names can come padded with blanks, which would become part of the quoted name
    // below.
    while (names.next())
        generators << names.value(0).toString().trimmed();
    // The VAT codes stay, and so does their generator: a catalogue imported afterwards maps its
    // products to them.
    generators.removeAll(QStringLiteral("GEN_VATID"));
    // Each name is a copy because replace() changes it; A"B becomes A""B inside the quotes.
    for (QString generator : generators)
        Sql::execDirect(db, QStringLiteral("alter sequence \"%1\" restart with 0")
                                .arg(generator.replace(QLatin1Char('"'), QLatin1String("\"\""))));
    transaction.commit();
}
