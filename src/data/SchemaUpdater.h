#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Brings the main database up to the newest script of TB_SQLUPDATES (admin database).
// Each script is one unit of work: its statements share a transaction, except statements
// marked immediate, which are committed at once; TB_SETUP.DB_VERSION moves forward only
// after all of a script's statements ran. Scripts with a negative PRIORITY are skipped.
class SchemaUpdater {
public:
    SchemaUpdater(QSqlDatabase mainDb, QSqlDatabase adminDb);

    // Reads the database's version and the highest newer script number (0 when none).
    void load();
    int currentVersion() const { return m_currentVersion; }
    int maxNewVersion() const { return m_maxNewVersion; }
    int pendingCount() const { return m_maxNewVersion - m_currentVersion; }
    bool upToDate() const { return m_currentVersion >= m_maxNewVersion; }
    // "Status: 3 Update(s) required (#12 to #14)"
    QString statusText() const;

    struct Progress {
        int percent = 0;
        QString status;
    };
    // Applies the pending scripts in order; reports progress before each script. Throws DbError
    // when a statement fails, after rolling back that script; currentVersion() then holds the
    // last version applied.
    void apply(const std::function<void(const Progress&)>& onProgress = {});

private:
    QSqlDatabase m_main;
    QSqlDatabase m_admin;
    int m_currentVersion = 0;
    int m_maxNewVersion = 0;
    int m_announced = 0;
};
