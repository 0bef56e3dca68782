/*
 * Reads how far the main database has come and runs the newer scripts stored in the admin database
 * on it, lowest number first. load() must come before apply(): it sets the version from which
 * scripts are picked, and without it that version is 0. After each script the number is written to
 * TB_SETUP and then to m_currentVersion, so a later apply() goes on where the last one stopped.
 */
#include "data/SchemaUpdater.h"

#include "common/uLog.h"
#include "data/Sql.h"
#include "data/SqlScript.h"

#include <optional>

SchemaUpdater::SchemaUpdater(QSqlDatabase mainDb, QSqlDatabase adminDb)
    : m_main(std::move(mainDb)), m_admin(std::move(adminDb))
{}

void SchemaUpdater::load()
{
    SqlCursor setup(Sql::exec(m_main, QStringLiteral("select * from TB_SETUP")));
    m_currentVersion = setup.next() ? setup.value(QStringLiteral("DB_VERSION")).toInt() : 0;
    m_maxNewVersion =
        Sql::scalar(m_admin, QStringLiteral("select max(DB_VERSION) from TB_SQLUPDATES where DB_VERSION > :VERSION"),
                    {{"VERSION", m_currentVersion}})
            .toInt();
    // The base for the percentage, held fixed because pendingCount() shrinks while apply() runs.
    // From version 11 to 14 it is 3, so the second script reports 200 / 3 = 66.
    m_announced = m_maxNewVersion - m_currentVersion;
}

QString SchemaUpdater::statusText() const
{
    return QStringLiteral("Status: %1 Update(s) required (#%2 to #%3)")
        .arg(pendingCount())
        .arg(m_currentVersion + 1)
        .arg(m_maxNewVersion);
}

void SchemaUpdater::apply(const std::function<void(const Progress&)>& onProgress)
{
    SqlCursor scripts(Sql::exec(m_admin,
                                QStringLiteral("select * from TB_SQLUPDATES where DB_VERSION > :VERSION and "
                                               "PRIORITY >= 0 order by DB_VERSION"),
                                {{"VERSION", m_currentVersion}}));
    int count = 0;
    QString failedStatement;
    try {
        while (scripts.next()) {
            const int version = scripts.value(QStringLiteral("DB_VERSION")).toInt();
            if (version <= 0)
                break;
            ++count;
            if (onProgress)
                onProgress({m_announced > 0 ? count * 100 / m_announced : 100,
                            QStringLiteral("Processing #") + QString::number(version)});
            // Optional so that an immediate statement can commit and have a fresh transaction put
            // in its place. What was committed that way stays, even if a later statement of the
            // script fails.
            std::optional<Transaction> transaction(std::in_place, m_main);
            for (const ScriptStatement& statement : splitScript(scripts.value(QStringLiteral("SQL_MEMO")).toString())) {
                DebugOut(QStringLiteral("sql update: ") + statement.sql, 1);
                failedStatement = statement.sql;
                Sql::execDirect(m_main, statement.sql);
                if (statement.immediate) {
                    transaction->commit();
                    transaction.emplace(m_main);
                }
            }
            // Cleared so that a failure of the version update is not logged against the script's
            // last statement.
            failedStatement.clear();
            Sql::exec(m_main, QStringLiteral("update TB_SETUP set DB_VERSION = :VER"), {{"VER", version}});
            transaction->commit();
            m_currentVersion = version;
        }
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("Error during DB update: ") + error.message(), 0);
        DebugOut(failedStatement, 0);
        throw;
    }
}
