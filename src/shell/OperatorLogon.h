#pragma once

#include "data/u_const.h"

#include <QSqlDatabase>
#include <QString>

// The database side of the PIN pad.
struct LogonResult {
    TLogonType type = ltNone;
    int opId = 0; // 0 when no operator matched
    QString name;
};

// Finds the operator whose stored PIN equals `storedPin` (the hashed form of what was typed).
// When several share it the first row counts. An inactive operator of types 1-3 is refused
// like a wrong PIN; engineer and preparation-display logons stay usable so that an operator
// import can never lock a site out.
LogonResult findOperator(const QSqlDatabase& db, const QString& storedPin);
// Finds the operator whose PIN is `pin`, as typed: the PIN is hashed with each salt that the
// stored PINs carry (normally one, the site's) and looked up as findOperator does.
LogonResult findOperatorByPin(const QSqlDatabase& db, const QString& pin);

// Records the sign-on in the journal, in its own transaction.
void recordSignOn(const QSqlDatabase& db, const LogonResult& who);
// Journals a wrong PIN at the pad (never what was typed).
void recordWrongPin(const QSqlDatabase& db);
