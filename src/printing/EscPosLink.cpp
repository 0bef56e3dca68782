/*
 * Carries bytes to a printer and asks for its status, choosing the way by the prefix of the device
 * text. Each call opens its own connection, file or process and ends it before returning, so no
 * link stays open between a status check and the job after it. Failures come back as a text and
 * success as nullopt, all the way up from the helpers. The status is asked of sockets and device
 * files; serial lines and queues are sent to without asking.
 */
#include "printing/EscPosLink.h"

#include "printing/EscPos.h"
#include "printing/PrinterSocket.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 1000;
constexpr int kWriteMs = 10000;

bool isSocket(const QString& device) { return device.startsWith(QLatin1String("socket://")); }
bool isSerial(const QString& device) { return device.startsWith(QLatin1String("serial:")); }
bool isFile(const QString& device) { return device.startsWith(QLatin1Char('/')); }

std::optional<QString> connect(PrinterSocket& socket, const QString& device)
{
    // The port in the address wins; 9100 is used when it names none.
    const QUrl url(device);
    return socket.connectTo(url.host(), quint16(url.port(9100)), kConnectMs);
}

// One write may take just part of the bytes, so the loop goes on from what was taken. A result of
// 0 counts as a failure too, or the loop could spin for ever.
std::optional<QString> writeAll(QIODevice& out, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return out.errorString();
        written += n;
    }
    return std::nullopt;
}

// "serial:/dev/ttyS0:19200": the line opened raw at its speed.
std::optional<QString> sendSerial(const QString& device, const QByteArray& bytes)
{
    // The 7 characters of "serial:" are cut off, then path and speed are split at the colon. A
    // missing speed reads as 0 and, like one not listed below, leaves the line at 19200.
    const QStringList parts = device.mid(7).split(QLatin1Char(':'));
    const QByteArray path = parts.value(0).toLocal8Bit();
    // O_NOCTTY keeps the serial line from becoming the program's controlling terminal.
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("cannot open %1").arg(parts.value(0));
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        // Raw mode matters for raster data: with output processing on, a byte that happens to
        // equal a newline could be sent as two bytes and shift the rest of the image.
        cfmakeraw(&tio);
        speed_t speed = B19200;
        switch (parts.value(1).toInt()) {
        case 9600: speed = B9600; break;
        case 38400: speed = B38400; break;
        case 57600: speed = B57600; break;
        case 115200: speed = B115200; break;
        default: break;
        }
        cfsetospeed(&tio, speed);
        tcsetattr(fd, TCSANOW, &tio);
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    // Written bytes may still wait in the driver, so the line is drained before it is closed.
    tcdrain(fd);
    ::close(fd);
    return written == bytes.size() ? std::nullopt : std::optional<QString>(QStringLiteral("write failed"));
}

// A CUPS queue takes the bytes unchanged as a raw job; the queue's name is an argument, never
// part of a command line a shell reads.
std::optional<QString> sendToQueue(const QString& queue, const QByteArray& bytes)
{
    QProcess lp;
    // The final "-" makes lp read the job from its standard input.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"),
                                    QStringLiteral("-s"), QStringLiteral("-")});
    if (!lp.waitForStarted(kConnectMs))
        return QStringLiteral("lp cannot be started (is cups-client installed?)");
    lp.write(bytes);
    // Closing the channel marks the end of the job; without it lp would go on waiting for more
    // input.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(kWriteMs) || lp.exitCode() != 0)
        return QStringLiteral("the queue refused the job: ") +
               QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    return std::nullopt;
}

} // namespace

namespace {

// A device file (USB, parallel) is asked the same way where the printer answers on it; one
// that does not answer at all cannot tell, and is taken as ready. One that cannot be opened is
// off or unplugged.
std::optional<QString> deviceFileNotReady(const QString& device)
{
    const QByteArray path = QFile::encodeName(device);
    // Non-blocking, so neither the open nor the read can hang on a silent device; the poll below
    // sets the wait, 500 ms for each answer.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return QStringLiteral("no answer");
    char answers[2] = {0, 0};
    int got = 0;
    for (const QByteArray& request : {EscPos::paperStatusRequest(), EscPos::offlineStatusRequest()}) {
        if (::write(fd, request.constData(), size_t(request.size())) != request.size())
            break;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kAnswerMs / 2) <= 0 || ::read(fd, &answers[got], 1) != 1)
            break;
        ++got;
    }
    ::close(fd);
    // Both answers are needed for a verdict. A failed write, a timeout or an empty read ends the
    // asking early.
    if (got < 2)
        return std::nullopt;
    return EscPos::notReady(answers[0], answers[1]);
}

} // namespace

std::optional<QString> EscPosLink::notReady() const
{
    if (isFile(m_device))
        return deviceFileNotReady(m_device);
    if (!isSocket(m_device))
        return std::nullopt;
    PrinterSocket socket;
    if (auto failed = connect(socket, m_device))
        return failed;
    char answers[2] = {0, 0};
    int got = 0;
    for (const QByteArray& request : {EscPos::paperStatusRequest(), EscPos::offlineStatusRequest()}) {
        // A set result from write is an error, so no answer is read after it. Each request waits
        // for its answer before the next goes out, which keeps the paper answer at index 0 and the
        // offline answer at index 1.
        const std::optional<char> answer = socket.write(request, kAnswerMs) ? std::nullopt : socket.readByte(kAnswerMs);
        if (!answer)
            return QStringLiteral("no answer");
        answers[got++] = *answer;
    }
    return EscPos::notReady(answers[0], answers[1]);
}

std::optional<QString> EscPosLink::send(const QByteArray& bytes) const
{
    if (isSocket(m_device)) {
        PrinterSocket socket;
        if (auto failed = connect(socket, m_device))
            return failed;
        // The result is that of the write, kept while the socket is closed.
        auto failed = socket.write(bytes, kWriteMs);
        socket.close(kAnswerMs);
        return failed;
    }
    if (isSerial(m_device))
        return sendSerial(m_device, bytes);
    if (isFile(m_device)) {
        QFile out(m_device);
        // Unbuffered, so a device error shows up in writeAll instead of after it has reported
        // success.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return out.errorString();
        return writeAll(out, bytes);
    }
    return sendToQueue(m_device, bytes);
}
