/*
 * Records staff and engineer events twice, as a line in the program log and as a row in
 * TB_JOURNAL. Each public method only builds its sentence, looking up names where it needs them,
 * and hands it to journal(), which does the writing. Events that belong to no order carry the
 * order key 0.
 */
#include "data/StaffJournal.h"

#include "common/uLog.h"
#include "data/Sql.h"

namespace {

// Logs and journals `text` as a staff event of the order (0: of none); a journal that cannot be
// written is logged, and the staff's work goes on.
void journal(const QSqlDatabase& db, int orderKey, const QString& text)
{
    // Logged before the insert, so the event is in the log even when the database refuses the row.
    DebugOut(text, 0);
    try {
        // A try that loses to another connection is rolled back before the next, so repeats leave
        // a single row.
        Sql::inTransaction(db, [&] {
            Sql::exec(db,
                      QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) "
                                     "values (:TAID, 4, 0, :DSC)"),
                      {{"TAID", orderKey}, {"DSC", text}});
        });
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("Not journalled (%1): %2").arg(error.message(), text), 0);
    }
}

} // namespace

void StaffJournal::signedOffWhenIdle(const QSqlDatabase& db, const QString& screen, double minutes)
{
    // Four significant digits keep the number short: 5 reads "5" and 0.5 reads "0.5".
    journal(
        db, 0,
        QStringLiteral("%1 signed off after %2 minutes without a touch").arg(screen, QString::number(minutes, 'g', 4)));
}

void StaffJournal::kitchenTicketReprinted(const QSqlDatabase& db, int orderKey, int operatorKey)
{
    // An operator key without a row gives an empty name, and an order without one gives number 0;
    // the entry is written all the same.
    const QString name =
        Sql::scalar(db, QStringLiteral("select OPNAME from TB_OPERATORS where OPID = :OPID"), {{"OPID", operatorKey}})
            .toString();
    const int dayNumber =
        Sql::scalar(db, QStringLiteral("select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :TAID"),
                    {{"TAID", orderKey}})
            .toInt();
    // The row is tied to the order by its key, while the text shows the day's order number.
    journal(db, orderKey, QStringLiteral("Kitchen ticket of order #%1 reprinted by %2").arg(dayNumber).arg(name));
}

void StaffJournal::databaseCleared(const QSqlDatabase& db, const QString& till, const QString& backup)
{
    journal(db, 0, QStringLiteral("Database cleared by the engineer at %1; what was cleared is in the backup %2")
                       .arg(till, backup));
}

// The PIN itself is not a parameter, so it reaches neither the log nor the journal.
void StaffJournal::pinChanged(const QSqlDatabase& db, const QString& name, const QString& till)
{
    journal(db, 0, QStringLiteral("PIN of %1 changed at the engineer screen of %2").arg(name, till));
}
