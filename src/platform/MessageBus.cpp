#include "platform/MessageBus.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Makes the folder, or accepts it as it stands; never changes the mode of a folder that was
// already there (a folder named by a setting may be anyone's, even /tmp). A folder that holds
// the sockets must belong to this user and be closed to others, so only this user's programs
// can talk; a folder above it must belong to this user or to root and not be a link, so nobody
// else can swap what lies inside.
bool usableFolder(const QString& folder, bool holdsSockets)
{
    const QString parent = QFileInfo(folder).path();
    if (holdsSockets && (parent == folder || !usableFolder(parent, false)))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) == 0)
        return true;
    if (errno == ENOENT) {
        if (parent == folder || !usableFolder(parent, false))
            return false;
        return mkdir(path.constData(), 0700) == 0;
    }
    struct stat st {};
    if (errno != EEXIST || lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (holdsSockets)
        return st.st_uid == getuid() && (st.st_mode & 0077) == 0;
    return st.st_uid == getuid() || st.st_uid == 0;
}

bool fillAddress(sockaddr_un& address, const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

} // namespace

QString MessageBus::folder()
{
    QString base = qEnvironmentVariable("ORVANTA_BUS_DIR");
    if (base.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // The user's own cache folder when there is no runtime folder: unlike a name in /tmp,
        // nobody else can make it first.
        base = runtime.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/orvanta-bus")
                                 : runtime + QStringLiteral("/orvanta-bus");
    }
    // One folder a site: the programs and the companion of one site hear only each other.
    const QByteArray site = QFile::encodeName(QDir::cleanPath(AppPaths::programFolder()));
    const QString siteKey =
        QString::fromLatin1(QCryptographicHash::hash(site, QCryptographicHash::Sha256).toHex().left(16));
    return QDir::cleanPath(base) + QStringLiteral("/site-") + siteKey;
}

MessageBus::MessageBus(QObject* parent) : QObject(parent), m_folder(folder())
{
    // The process id, and which of the process's buses this is.
    static int instances = 0;
    m_handle = qint64(getpid()) * 100 + (instances++ % 100);
    if (!usableFolder(m_folder, true)) {
        m_error = QStringLiteral("Message folder is not this user's own and private, no messages: ") + m_folder;
        return;
    }
    m_path = socketPath(handle());
    sockaddr_un address{};
    if (!fillAddress(address, m_path)) {
        m_error = QStringLiteral("Message socket path too long: ") + m_path;
        return;
    }
    QFile::remove(m_path);
    m_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        m_error = QStringLiteral("Message socket failed: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MessageBus::readPending);
}

MessageBus::~MessageBus()
{
    if (m_fd >= 0) {
        close(m_fd);
        QFile::remove(m_path);
    }
}

qint64 MessageBus::handle() const { return m_handle; }

QString MessageBus::socketPath(qint64 handle) const { return m_folder + QStringLiteral("/%1.sock").arg(handle); }

bool MessageBus::sendTo(const QString& path, const QByteArray& datagram) const
{
    sockaddr_un address{};
    if (!fillAddress(address, path))
        return false;
    const int fd = m_fd >= 0 ? m_fd : socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const ssize_t sent = sendto(fd, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT,
                                reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int error = errno;
    if (fd != m_fd)
        close(fd);
    if (sent < 0 && (error == ECONNREFUSED || error == ENOENT))
        QFile::remove(path); // the program behind it has gone
    return sent == datagram.size();
}

bool MessageBus::post(qint64 target, const QString& name, qint64 wParam, qint64 lParam) const
{
    const QByteArray datagram = QStringLiteral("%1\n%2\n%3").arg(name).arg(wParam).arg(lParam).toUtf8();
    return sendTo(socketPath(target), datagram);
}

int MessageBus::broadcast(const QString& name, qint64 wParam, qint64 lParam) const
{
    int sent = 0;
    const QStringList sockets = QDir(m_folder).entryList({QStringLiteral("*.sock")}, QDir::System | QDir::Files);
    for (const QString& entry : sockets) {
        bool ok = false;
        const qint64 target = entry.chopped(5).toLongLong(&ok);
        if (ok && target != handle() && post(target, name, wParam, lParam))
            ++sent;
    }
    return sent;
}

void MessageBus::readPending()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            return;
        const QStringList parts = QString::fromUtf8(buffer, int(n)).split(QLatin1Char('\n'));
        if (parts.size() != 3)
            continue; // not one of ours
        bool okW = false, okL = false;
        const qint64 w = parts[1].toLongLong(&okW);
        const qint64 l = parts[2].toLongLong(&okL);
        if (okW && okL)
            Q_EMIT received(parts[0], w, l);
    }
}
