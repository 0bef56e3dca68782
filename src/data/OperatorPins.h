#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Changing an operator's PIN (the engineer's own among them) on the engineer screen. A PIN
// names who signs on, so no two active operators may share one.
namespace OperatorPins {

struct Operator {
    int opId = 0;
    QString name;
    int type = 0; // TLogonType
};

// The active operators, the engineer first, then by name.
QList<Operator> active(const QSqlDatabase& db);

// Gives operator `opId` the PIN `pin`, stored with `salt`, and journals it (never the digits)
// as changed at `till`. The engineer's PIN kept in the site's file follows. Returns why the PIN
// was refused, empty when it was changed: fewer than 4 keys, a key the PIN pad lacks (0-9, *
// and # only), or the PIN of another active operator.
QString change(const QSqlDatabase& db, int opId, const QString& pin, const QString& salt, const QString& till);

} // namespace OperatorPins
