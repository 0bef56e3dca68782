#pragma once

#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"

#include <future>
#include <thread>

// The admin database's share of the start-up: creating it when missing and copying in the
// shipped scripts it lacks. It runs on a thread of its own, on a connection of its own, while
// the main database and the first screens open; the start-up waits for it only where it needs
// the answer (are schema updates waiting?).
class AdminDatabaseCheck {
public:
    AdminDatabaseCheck(const SiteSettings& settings, const QList<ShippedScript>& scripts);
    // Waits for the check to end (also when the answer was never asked for).
    ~AdminDatabaseCheck();
    AdminDatabaseCheck(const AdminDatabaseCheck&) = delete;
    AdminDatabaseCheck& operator=(const AdminDatabaseCheck&) = delete;

    // Waits for the check; the newest script version the admin database holds. Throws what
    // the check threw (DbError, or std::runtime_error from the engine).
    int newestVersion() const;

private:
    std::promise<int> m_answer;
    std::shared_future<int> m_result;
    std::thread m_check;
};
