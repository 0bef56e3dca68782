/*
 * Serves one HTTPS connection at a time on a background thread and keeps each accepted PUT body
 * under its request path. The constructor makes the certificate and the listening socket before it
 * starts the thread, so a client can connect as soon as it returns. Each connection passes from
 * the accept loop through the TLS handshake to one request and one answer, then is closed. The map
 * of uploads is shared with the caller's thread under a mutex, while the refusal count and the
 * stop flag are atomic.
 */
#include "LoopbackUploadServer.h"

#include <QFile>
#include <QList>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void sendAll(SSL* connection, const QByteArray& data)
{
    (void)SSL_write(connection, data.constData(), int(data.size()));
}

// A key and a self-signed certificate for 127.0.0.1, good for a day.
SSL_CTX* loopbackTls(const QString& certificateFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Versions count from zero, so 2 means X.509 v3, which the extensions below require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts a minute in the past, so that a small clock difference does not make the certificate
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    // Clients match an IP address against the subject alternative name, and CA:TRUE lets the
    // certificate act as its own trust anchor.
    for (const auto& [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, nullptr, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers all fields set above, so it has to come last.
    X509_sign(certificate, key, EVP_sha256());
    if (FILE* pem = std::fopen(QFile::encodeName(certificateFile).constData(), "w")) {
        PEM_write_X509(pem, certificate);
        std::fclose(pem);
    }
    SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(tls, certificate);
    SSL_CTX_use_PrivateKey(tls, key);
    // The context holds its own references to both, so these can go; the caller must free the
    // context.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return tls;
}

} // namespace

LoopbackUploadServer::LoopbackUploadServer(QByteArray user, QByteArray password)
    : m_user(std::move(user)), m_password(std::move(password))
{
    m_certificateFile = m_folder.filePath(QStringLiteral("loopback.pem"));
    m_tls = loopbackTls(m_certificateFile);
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back for url().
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
    // The thread still uses the listener and the TLS context, so it is joined before either is
    // released. An idle loop sees the flag within about 50 ms; a connection in progress is
    // finished first.
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
    SSL_CTX_free(m_tls);
}

QString LoopbackUploadServer::url() const { return QStringLiteral("https://127.0.0.1:%1/review/").arg(m_port); }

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
        SSL* tls = SSL_new(m_tls);
        SSL_set_fd(tls, connection);
        if (SSL_accept(tls) == 1) {
            handle(tls);
            SSL_shutdown(tls);
        } else {
            ++m_refused; // the client did not trust the certificate, or spoke no TLS
        }
        // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close
        // it.
        SSL_free(tls);
        ::close(connection);
    }
}

void LoopbackUploadServer::handle(SSL* connection)
{
    QByteArray data;
    char buffer[65536];
    auto readMore = [&] {
        const int n = SSL_read(connection, buffer, int(sizeof buffer));
        if (n > 0)
            data.append(buffer, int(n));
        return n > 0;
    };
    // The header may arrive over several reads; a client that hangs up before the blank line gets
    // no answer.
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
    // The last header read may already hold the start of the body: with Content-Length 10 and 4
    // bytes here, readBody waits for 6 more.
    QByteArray body = data.mid(headerEnd);
    auto readBody = [&] {
        while (body.size() < length) {
            const int n = SSL_read(connection, buffer, int(sizeof buffer));
            if (n <= 0)
                return false;
            body.append(buffer, int(n));
        }
        return true;
    };
    const QByteArray wanted = "Basic " + (m_user + ':' + m_password).toBase64();
    if (request.value(0) != "PUT" || authorization != wanted) {
        // A body already on its way is drained before the 401, since closing with unread data can
        // reset the connection and lose the answer.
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
        // Stored before the 201 goes out, so a client that has seen success finds its file in
        // received(). A second upload to the same path replaces the first.
        m_received.insert(QString::fromUtf8(request.value(1)), body);
    }
    sendAll(connection, "HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}
