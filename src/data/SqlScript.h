#pragma once

#include <QList>
#include <QString>

// One statement of a schema script. Scripts separate statements with "^"; a statement holding
// the marker "{{immediate}}" is committed on its own (the marker is removed).
struct ScriptStatement {
    QString sql;
    bool immediate = false;
};

// Splits a script at every "^", trims each piece and skips empty ones.
QList<ScriptStatement> splitScript(const QString& script);
