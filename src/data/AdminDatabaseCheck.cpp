#include "data/AdminDatabaseCheck.h"

#include <QSqlDatabase>
#include <atomic>

namespace {

// A connection belongs to the thread that made it: this one is made, used and removed on the
// check's own thread. The answer is given before the connection is closed, which takes the
// engine a moment the start-up need not wait for.
void checkOnThisThread(const SiteSettings& settings, const QList<ShippedScript>& scripts, std::promise<int>& answer)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("admin-check-%1").arg(++serial);
    try {
        answer.set_value(SiteDatabases::ensureAdmin(settings, scripts, name));
    } catch (...) {
        answer.set_exception(std::current_exception());
    }
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

} // namespace

AdminDatabaseCheck::AdminDatabaseCheck(const SiteSettings& settings, const QList<ShippedScript>& scripts)
    : m_result(m_answer.get_future().share()),
      m_check([this, settings, scripts] { checkOnThisThread(settings, scripts, m_answer); })
{}

AdminDatabaseCheck::~AdminDatabaseCheck() { m_check.join(); }

int AdminDatabaseCheck::newestVersion() const { return m_result.get(); }
