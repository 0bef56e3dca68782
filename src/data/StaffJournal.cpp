#include "data/StaffJournal.h"

#include "common/uLog.h"
#include "data/Sql.h"

void StaffJournal::signedOffWhenIdle(const QSqlDatabase& db, const QString& screen, double minutes)
{
    const QString text =
        QStringLiteral("%1 signed off after %2 minutes without a touch").arg(screen, QString::number(minutes, 'g', 4));
    DebugOut(text, 0);
    try {
        Sql::inTransaction(db, [&] {
            Sql::exec(
                db,
                QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (0, 4, 0, :DSC)"),
                {{"DSC", text}});
        });
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("The sign-off could not be journalled: ") + error.message(), 0);
    }
}
