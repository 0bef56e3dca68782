// Sending a file for review to a transfer server on the loopback address.
#include "../support/TempSite.h"
#include "LoopbackUploadServer.h"

#include "common/uLog.h"
#include "maintenance/ReviewTransfer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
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
    EXPECT_EQ(ReviewTransfer::upload(file, "Deli One-day.fbk", {server.url(), "k402916.vendor", "+vun27-kzepti"}), "");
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

    const QString unreachable = QString("http://127.0.0.1:%1/review/").arg(freePort());

    const struct {
        const char* what;
        ReviewTransfer::Account account;
        const char* reason;
    } cases[] = {
        {"wrong password", {server.url(), "k402916.vendor", "wrong-secret"}, "401"},
        {"unreachable", {unreachable, "k402916.vendor", "right-secret"}, "The transfer to http://127.0.0.1"},
        {"no server set up", {"", "k402916.vendor", "right-secret"}, "No transfer server is set up"},
        {"password in the address", {"http://k402916.vendor:right-secret@127.0.0.1/", "u", "p"}, "not a valid address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString problem = ReviewTransfer::upload(file, "day.fbk", c.account);
        EXPECT_TRUE(problem.contains(c.reason)) << problem.toStdString();
        EXPECT_FALSE(problem.contains("secret")) << problem.toStdString();
    }
    EXPECT_EQ(server.refused(), 1);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_FALSE(allLogs(site).contains("secret"));
}
