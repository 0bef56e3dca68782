/*
 * Carries bytes to a printer and back over a non-blocking TCP socket. The methods share m_fd, the
 * open descriptor or -1 when there is none: connectTo() sets it, write() and readByte() use it,
 * and close() resets it. Once connected, a call that would block fails with EAGAIN instead, and
 * waitFor() does the waiting, up to a deadline.
 */
#include "printing/PrinterSocket.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits until the socket is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd wait{fd, events, 0};
        // The remaining time is worked out anew each round, so a signal that interrupts poll()
        // does not lengthen the wait. An expired deadline gives 0, which checks the socket without
        // waiting.
        const int ready = ::poll(&wait, 1, int(deadline.remainingTime()));
        // poll() also reports errors and hang-ups as ready, so true does not mean success; the
        // next call on the socket tells.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

PrinterSocket::~PrinterSocket() { close(0); }

std::optional<QString> PrinterSocket::connectTo(const QString& host, quint16 port, int timeoutMs)
{
    close(0);
    // One deadline covers the lookup and all addresses together: an address that stays silent can
    // use up the time of those after it.
    const QDeadlineTimer deadline(timeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &addresses) != 0)
        return QStringLiteral("no answer");
    for (const addrinfo* address = addresses; address && m_fd < 0 && !deadline.hasExpired();
         address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0)
            continue;
        int failure = 0;
        socklen_t length = sizeof failure;
        // A non-blocking connect normally reports EINPROGRESS. The socket turns writable when the
        // attempt ends either way, so SO_ERROR must be read: 0 means connected.
        const bool connected = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0 ||
                               (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline) &&
                                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0);
        if (connected)
            m_fd = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return m_fd < 0 ? std::optional<QString>(QStringLiteral("no answer")) : std::nullopt;
}

std::optional<QString> PrinterSocket::write(const QByteArray& bytes, int timeoutMs)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t sent = ::send(m_fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (sent > 0) {
            written += sent;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return systemError();
        // The time starts afresh at each stall, so a long job may take longer than timeoutMs in
        // total as long as the printer keeps taking bytes.
        if (!waitFor(m_fd, POLLOUT, QDeadlineTimer(timeoutMs)))
            return QStringLiteral("no answer");
    }
    return std::nullopt;
}

std::optional<char> PrinterSocket::readByte(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (waitFor(m_fd, POLLIN, deadline)) {
        char byte = 0;
        const ssize_t got = ::recv(m_fd, &byte, 1, 0);
        if (got == 1)
            return byte;
        // 0 bytes means that the printer closed its end.
        if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            break;
    }
    return std::nullopt;
}

void PrinterSocket::close(int timeoutMs)
{
    if (m_fd < 0)
        return;
    // What the printer still sends is read and dropped: closing with unread bytes would reset
    // the connection and could lose the end of the job.
    ::shutdown(m_fd, SHUT_WR);
    const QDeadlineTimer deadline(timeoutMs);
    char drained[256];
    for (;;) {
        const ssize_t got = ::recv(m_fd, drained, sizeof drained, 0);
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(m_fd, POLLIN, deadline))
            break;
    }
    ::close(m_fd);
    // Makes a second close(), such as the destructor's, do nothing.
    m_fd = -1;
}
