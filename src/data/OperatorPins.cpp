/*
 * Lists the active operators and gives one of them a new PIN. A change first checks the keys, then
 * makes one pass over the operators that finds both the target's name and type and a clash with
 * somebody else's PIN. Nothing is written until those checks have passed; then the hash is stored,
 * the change is journaled and the engineer's kept file is brought in line. A refusal comes back as
 * text for the screen.
 */
#include "data/OperatorPins.h"

#include "data/EngineerPin.h"
#include "data/PinHash.h"
#include "data/Sql.h"
#include "data/StaffJournal.h"
#include "data/u_const.h"

#include <QFileInfo>
#include <QRegularExpression>

QList<OperatorPins::Operator> OperatorPins::active(const QSqlDatabase& db)
{
    QList<Operator> found;
    SqlCursor rows(Sql::exec(db, QStringLiteral("select OPID, OPNAME, OP_TYPE from TB_OPERATORS where IS_ACTIVE = 'Y' "
                                                "order by case when OP_TYPE = :E then 0 else 1 end, OPNAME"),
                             {{"E", int(ltEngineer)}}));
    while (rows.next())
        found << Operator{rows.value(QStringLiteral("OPID")).toInt(), rows.value(QStringLiteral("OPNAME")).toString().trimmed(),
                          rows.value(QStringLiteral("OP_TYPE")).toInt()};
    return found;
}

QString OperatorPins::change(const QSqlDatabase& db, int opId, const QString& pin, const QString& salt,
                             const QString& till)
{
    static const QRegularExpression padKeys(QStringLiteral("^[0-9*#]{4,}$"));
    if (!padKeys.match(pin).hasMatch())
        return QStringLiteral("A PIN has at least 4 keys of the PIN pad (0-9, * and #).");
    QString name;
    int type = 0;
    QString taken;
    {
        // Each stored PIN carries its own salt: the new PIN is compared with each in its form.
        SqlCursor rows(Sql::exec(db, QStringLiteral("select OPID, OPNAME, OP_TYPE, PASS from TB_OPERATORS where "
                                                    "IS_ACTIVE = 'Y' or OPID = :ID"),
                                 {{"ID", opId}}));
        while (rows.next()) {
            const int id = rows.value(QStringLiteral("OPID")).toInt();
            // The part before the first '$' is the salt this row was hashed with, so the new PIN
            // is hashed again for each other operator and the pass takes longer the more there
            // are. The operator's own row is left out of the comparison: typing the PIN they
            // already have is no clash.
            const QString stored = rows.value(QStringLiteral("PASS")).toString();
            if (id == opId) {
                name = rows.value(QStringLiteral("OPNAME")).toString().trimmed();
                type = rows.value(QStringLiteral("OP_TYPE")).toInt();
            } else if (stored.contains(QLatin1Char('$')) &&
                       stored == storedPinText(pin, stored.section(QLatin1Char('$'), 0, 0))) {
                taken = rows.value(QStringLiteral("OPNAME")).toString().trimmed();
            }
        }
    }
    // An empty name stands for no row found with this ID.
    if (name.isEmpty())
        return QStringLiteral("The operator is no longer there.");
    if (!taken.isEmpty())
        return QStringLiteral("That PIN is %1's: choose another.").arg(taken);
    Sql::inTransaction(db, [&] {
        Sql::exec(db, QStringLiteral("update TB_OPERATORS set PASS = :PASS where OPID = :ID"),
                  {{"PASS", storedPinText(pin, salt)}, {"ID", opId}});
    });
    StaffJournal::pinChanged(db, name, till);
    // Follows the committed update, and only replaces a file that is already there: a site without
    // one does not get one here.
    if (type == ltEngineer && QFileInfo::exists(EngineerPin::keptFile()))
        EngineerPin::keep(pin);
    return {};
}
