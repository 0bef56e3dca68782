#include "LoopbackUploadServer.h"

#include <QList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
void sendAll(int connection, const QByteArray& data) { (void)::send(connection, data.constData(), data.size(), 0); }
} // namespace

LoopbackUploadServer::LoopbackUploadServer(QByteArray user, QByteArray password)
    : m_user(std::move(user)), m_password(std::move(password))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::listen(m_listener, 8);
    m_thread = std::thread([this] { serve(); });
}

LoopbackUploadServer::~LoopbackUploadServer()
{
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

QString LoopbackUploadServer::url() const { return QStringLiteral("http://127.0.0.1:%1/review/").arg(m_port); }

QMap<QString, QByteArray> LoopbackUploadServer::received() const
{
    const QMutexLocker lock(&m_mutex);
    return m_received;
}

void LoopbackUploadServer::serve()
{
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        handle(connection);
        ::close(connection);
    }
}

void LoopbackUploadServer::handle(int connection)
{
    QByteArray data;
    char buffer[65536];
    auto readMore = [&] {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n > 0)
            data.append(buffer, int(n));
        return n > 0;
    };
    while (!data.contains("\r\n\r\n"))
        if (!readMore())
            return;
    const int headerEnd = data.indexOf("\r\n\r\n") + 4;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    QByteArray authorization, expect;
    qint64 length = 0;
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "authorization")
            authorization = value;
        else if (name == "content-length")
            length = value.toLongLong();
        else if (name == "expect")
            expect = value.toLower();
    }
    QByteArray body = data.mid(headerEnd);
    auto readBody = [&] {
        while (body.size() < length) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            body.append(buffer, int(n));
        }
        return true;
    };
    const QByteArray wanted = "Basic " + (m_user + ':' + m_password).toBase64();
    if (request.value(0) != "PUT" || authorization != wanted) {
        ++m_refused;
        // A client that waits for "100 Continue" has sent no body; any other has.
        if (expect != "100-continue")
            readBody();
        sendAll(connection, "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"review\"\r\n"
                            "Content-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (expect == "100-continue")
        sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
    if (!readBody())
        return;
    {
        const QMutexLocker lock(&m_mutex);
        m_received.insert(QString::fromUtf8(request.value(1)), body);
    }
    sendAll(connection, "HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}
