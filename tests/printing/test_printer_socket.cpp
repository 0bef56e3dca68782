// The network printer's connection: every wait bounded, and a job's end never lost.
#include "printing/PrinterSocket.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on the loopback address that a test's printer stand-in accepts on.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_fd, 4) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback listener";
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    quint16 port() const { return m_port; }
    int accept() const { return ::accept(m_fd, nullptr, nullptr); }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// A port on which nothing listens: one a listener had, now closed.
quint16 closedPort()
{
    const Listener listener;
    return listener.port();
}

} // namespace

TEST(PrinterSocket, APrinterThatIsNotThereIsNoAnswerAtOnce)
{
    PrinterSocket socket;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(socket.connectTo(QStringLiteral("127.0.0.1"), closedPort(), 2000), QStringLiteral("no answer"));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(socket.connectTo(QStringLiteral("no-such-printer.invalid"), 9100, 2000), QStringLiteral("no answer"));
}

TEST(PrinterSocket, APrinterThatTakesNoMoreOrSaysNothingIsNoAnswerWithinTheWait)
{
    const Listener listener;
    PrinterSocket socket;
    ASSERT_EQ(socket.connectTo(QStringLiteral("127.0.0.1"), listener.port(), 2000), std::nullopt);
    const int printer = listener.accept(); // accepts, then neither reads nor answers
    ASSERT_GE(printer, 0);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(socket.readByte(300), std::nullopt);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 2000);

    // More than the connection's buffers hold: the write waits, then gives up.
    clock.restart();
    EXPECT_EQ(socket.write(QByteArray(64 * 1024 * 1024, 'x'), 300), QStringLiteral("no answer"));
    EXPECT_LT(clock.elapsed(), 5000);
    ::close(printer);
}

TEST(PrinterSocket, AStatusAnswerIsReadAndAJobArrivesWholeThoughThePrinterTalksBack)
{
    const Listener listener;
    const QByteArray job(4 * 1024 * 1024, 'j');
    std::atomic<qint64> received{0};
    std::thread printer([&] {
        const int fd = listener.accept();
        // A printer that reports its status unasked, then takes the job slowly: bytes the
        // program never reads must not make it reset the connection and lose the job's end.
        ::send(fd, "\x12\x14", 2, MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            received += got;
            if (received < 256 * 1024)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::close(fd);
    });
    {
        PrinterSocket socket;
        ASSERT_EQ(socket.connectTo(QStringLiteral("localhost"), listener.port(), 2000), std::nullopt);
        EXPECT_EQ(socket.readByte(1000), std::optional<char>('\x12'));
        EXPECT_EQ(socket.write(job, 10000), std::nullopt);
        socket.close(5000);
    }
    printer.join();
    EXPECT_EQ(received.load(), job.size());
}
