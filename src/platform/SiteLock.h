#pragma once

#include <QString>

// Keeps a second program away from a site whose databases this program opens embedded: two
// embedded engines cannot share a database file, and the engine's own refusal is a raw lock
// error. Holds an exclusive lock on a file beside the databases for as long as the object lives;
// the system lets go of it when the process ends, however it ends.
class SiteLock {
public:
    explicit SiteLock(const QString& lockFile);
    ~SiteLock();
    SiteLock(const SiteLock&) = delete;
    SiteLock& operator=(const SiteLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
