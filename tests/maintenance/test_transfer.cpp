// Sending a file for review to a transfer server on the loopback address.
#include "../support/TempSite.h"
#include "LoopbackUploadServer.h"

#include "common/uLog.h"
#include "maintenance/ReviewTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString fileWith(const QString& path, const QByteArray& content)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A loopback port nothing listens on.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

QString allLogs(const TempSite& site)
{
    QString text;
    for (const QString& name : QDir(site.folder() + "logs").entryList(QDir::Files)) {
        QFile f(site.folder() + "logs/" + name);
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}
} // namespace

TEST(ReviewTransfer, UploadsTheWholeFileWithTheAccount)
{
    TempSite site;
    LoopbackUploadServer server("k402916.vendor", "+vun27-kzepti");
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 17); // several network buffers and an odd end
    const QString file = fileWith(site.folder() + "day.fbk", content);
    EXPECT_EQ(ReviewTransfer::upload(file, "Deli One-day.fbk",
                                     {server.url(), "k402916.vendor", "+vun27-kzepti", {}, server.certificateFile()}),
              "");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.firstKey(), "/review/Deli%20One-day.fbk");
    EXPECT_TRUE(received.first() == content);
}

TEST(ReviewTransfer, RefusedUnreachableOrUnsetServersFailWithoutThePassword)
{
    TempSite site;
    DebugOut("transfer test starts", 0);
    LoopbackUploadServer server("k402916.vendor", "right-secret");
    const QString file = fileWith(site.folder() + "day.fbk", randomBytes(2 * 1024 * 1024));

    const QString unreachable = QString("https://127.0.0.1:%1/review/").arg(freePort());
    const QString trusted = server.certificateFile();

    const struct {
        const char* what;
        ReviewTransfer::Account account;
        const char* reason;
    } cases[] = {
        {"wrong password", {server.url(), "k402916.vendor", "wrong-secret", {}, trusted}, "401"},
        {"unreachable",
         {unreachable, "k402916.vendor", "right-secret", {}, trusted},
         "The transfer to https://127.0.0.1"},
        {"no server set up", {"", "k402916.vendor", "right-secret", {}, trusted}, "No transfer server is set up"},
        {"password in the address",
         {"https://k402916.vendor:right-secret@127.0.0.1/", "u", "p", {}, trusted},
         "not a valid address"},
        {"a certificate nobody vouches for", {server.url(), "k402916.vendor", "right-secret", {}, {}}, "certificate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = ReviewTransfer::upload(file, "day.fbk", c.account);
        EXPECT_TRUE(problem.contains(c.reason)) << problem.toStdString();
        EXPECT_FALSE(problem.contains("secret")) << problem.toStdString();
    }
    // The wrong password, and the handshake the client broke off (which the server's thread may
    // see a moment after the client has given up).
    for (int waited = 0; server.refused() < 2 && waited < 2000; waited += 10)
        QThread::msleep(10);
    EXPECT_EQ(server.refused(), 2);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_FALSE(allLogs(site).contains("secret"));
}

// The account and the data never travel readable: an address of any other kind, or an sftp
// server whose host key is not set up, is refused before anything is sent.
TEST(ReviewTransfer, OnlyEncryptedTransfersAreMade)
{
    TempSite site;
    LoopbackUploadServer server("k402916.vendor", "right-secret");
    const QString file = fileWith(site.folder() + "day.fbk", randomBytes(64 * 1024));
    const QString port = QString::number(QUrl(server.url()).port());
    const struct {
        const char* url;
        const char* hostKey;
        const char* reason;
    } cases[] = {
        {"http://127.0.0.1:%1/review/", "", "only https://, ftps:// and sftp://"},
        {"ftp://127.0.0.1:%1/review/", "", "only https://, ftps:// and sftp://"},
        {"file:///tmp/review/", "", "only https://, ftps:// and sftp://"},
        {"gopher://127.0.0.1:%1/review/", "", "only https://, ftps:// and sftp://"},
        {"dict://127.0.0.1:%1/review/", "", "only https://, ftps:// and sftp://"},
        {"sftp://127.0.0.1:%1/review/", "", "host key is not set up"},
        // Taken, and tried (on a port where nobody answers).
        {"ftps://127.0.0.1:%2/review/", "", "The transfer to ftps://127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = QString(c.url).replace("%1", port).replace("%2", QString::number(freePort()));
        const QString problem = ReviewTransfer::upload(
            file, "day.fbk", {url, "k402916.vendor", "right-secret", c.hostKey, server.certificateFile()});
        EXPECT_TRUE(problem.contains(c.reason)) << problem.toStdString();
        EXPECT_FALSE(problem.contains("secret")) << problem.toStdString();
    }
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_FALSE(QFileInfo::exists("/tmp/review/day.fbk"));
}
