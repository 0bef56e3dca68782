/*
 * Points the program's paths and environment at a temporary folder for the life of a TempSite, so
 * a test's data module works on files of its own. These settings belong to the whole process, so
 * two sites cannot be live at once. start() creates the module that db() and addUpdateScript() go
 * through, so it has to come before them.
 */
#include "TempSite.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TempSite::TempSite()
{
    EXPECT_TRUE(m_dir.isValid());
    AppPaths::setProgramName(QStringLiteral("Orvanta"));
    AppPaths::setSiteFolder(m_dir.path());
    qputenv("ORVANTA_REGISTRY_DIR", (m_dir.path() + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("ORVANTA_BUS_DIR", (m_dir.path() + QStringLiteral("/bus")).toLocal8Bit());
}

TempSite::~TempSite()
{
    // The data module goes first, while the paths and variables it was started with still hold.
    // m_dir removes the folder after this body.
    stop();
    AppPaths::setSiteFolder(QString());
    qunsetenv("ORVANTA_REGISTRY_DIR");
    qunsetenv("ORVANTA_BUS_DIR");
}

QString TempSite::folder() const { return m_dir.path() + QLatin1Char('/'); }

QString TempSite::settingsFile() const { return folder() + QStringLiteral("Orvanta.dat"); }

void TempSite::writeSettings(const QString& iniText) const
{
    QFile file(settingsFile());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(iniText.toUtf8());
}

Tdm& TempSite::start(bool performChecks)
{
    // The new Tdm is built before a previous one is released, so call stop() before starting
    // again.
    m_dm = std::make_unique<Tdm>();
    // Turns a request to end the process into an exception that a test can catch.
    m_dm->setTerminator([](int) { throw std::runtime_error("process ended"); });
    if (performChecks) {
        EXPECT_TRUE(m_dm->PerformDBChecks());
    }
    return *m_dm;
}

void TempSite::stop() { m_dm.reset(); }

QSqlDatabase TempSite::db() const { return m_dm->conx(); }

void TempSite::addUpdateScript(int version, const QString& sql) const
{
    const QString connection = QStringLiteral("addUpdateScript");
    {
        QSqlDatabase admin =
            SiteDatabases::open(connection, m_dm->settings().adminDatabase(), QStringLiteral("SYSDBA"), QString());
        Sql::exec(admin, QStringLiteral("insert into TB_SQLUPDATES (DB_VERSION, PRIORITY, SQL_MEMO) values (:V, 0, :S)"),
                  {{"V", version}, {"S", sql}});
        admin.close();
    }
    // Qt wants no QSqlDatabase handle left when its connection is removed, hence the inner block
    // around admin.
    QSqlDatabase::removeDatabase(connection);
}

QString artifactFolder()
{
    QString folder = qEnvironmentVariable("ORVANTA_ARTIFACTS");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/orvanta-artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}
