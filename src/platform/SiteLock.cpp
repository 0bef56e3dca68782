#include "platform/SiteLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SiteLock::SiteLock(const QString& lockFile)
{
    // Close-on-exec: the companion and the backup tools this program starts must not keep the
    // site locked after it ends.
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SiteLock::~SiteLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
