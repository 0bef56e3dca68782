/*
 * Cuts a script into statements, with "^" pushed as the item separator during the loop and popped
 * before returning, so the caller's separator is in force again.
 */
#include "data/SqlScript.h"

#include "common/uUtils.h"

QList<ScriptStatement> splitScript(const QString& script)
{
    static const QString marker = QStringLiteral("{{immediate}}");
    QList<ScriptStatement> statements;
    pushSIS(QStringLiteral("^"));
    const int count = itemCount(script);
    for (int i = 0; i < count; ++i) {
        QString sql = item(i, script).trimmed();
        if (sql.isEmpty())
            continue;
        ScriptStatement statement;
        if (sql.contains(marker)) {
            sql.remove(marker);
            statement.immediate = true;
        }
        // Trimmed again because removing the marker can leave blanks or line breaks at the edges.
        statement.sql = sql.trimmed();
        statements << statement;
    }
    popSIS();
    return statements;
}
