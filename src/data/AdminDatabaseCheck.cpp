#include "data/AdminDatabaseCheck.h"

#include <QSqlDatabase>
#include <atomic>

namespace {

// A connection belongs to the thread that made it: this one is made, used and removed on the
// check's own thread.
int checkOnThisThread(const SiteSettings& settings, const QList<ShippedScript>& scripts)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("admin-check-%1").arg(++serial);
    struct RemoveConnection {
        QString name;
        ~RemoveConnection()
        {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    } removeConnection{name};
    return SiteDatabases::ensureAdmin(settings, scripts, name);
}

} // namespace

AdminDatabaseCheck::AdminDatabaseCheck(const SiteSettings& settings, const QList<ShippedScript>& scripts)
    : m_result(std::async(std::launch::async, checkOnThisThread, settings, scripts).share())
{}

AdminDatabaseCheck::~AdminDatabaseCheck()
{
    if (m_result.valid())
        m_result.wait();
}

int AdminDatabaseCheck::newestVersion() const { return m_result.get(); }
