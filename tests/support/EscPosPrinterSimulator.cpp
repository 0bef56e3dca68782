/*
 * Plays a receipt printer on a loopback TCP port, turning the bytes it receives into page images
 * and drawer pulse counts. A thread with its own event loop owns the sockets; each connection
 * gathers bytes in its own buffer, and consume() takes commands off the front, updates the shared
 * State and collects the status replies to send back. Raster bands pile up in the current page
 * until a cut moves it to the finished ones. The test's thread reads the same State through
 * accessors that take its mutex, and the waiting functions poll those accessors.
 */
#include "EscPosPrinterSimulator.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>

namespace {

// Appends `rows` rows of a raster image (`widthBytes` bytes a row, the high bit leftmost) to the
// page being printed.
void appendRaster(QImage& page, const QByteArray& data, int widthBytes, int rows)
{
    // Paper is white (255) and a set bit prints black (0). Bit 0x80 of byte b lands on x = b * 8,
    // so byte 0xC0 at b = 1 blackens x = 8 and 9.
    QImage band(widthBytes * 8, rows, QImage::Format_Grayscale8);
    band.fill(255);
    for (int y = 0; y < rows; ++y) {
        uchar* line = band.scanLine(y);
        for (int b = 0; b < widthBytes; ++b) {
            const uchar bits = uchar(data[y * widthBytes + b]);
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit))
                    line[b * 8 + bit] = 0;
        }
    }
    if (page.isNull()) {
        page = band;
        return;
    }
    // A QImage can't grow in place, so both parts are copied onto a new one. It takes the wider of
    // the two widths, and the narrower part keeps a white margin on its right.
    QImage taller(std::max(page.width(), band.width()), page.height() + rows, QImage::Format_Grayscale8);
    taller.fill(255);
    QPainter painter(&taller);
    painter.drawImage(0, 0, page);
    painter.drawImage(0, page.height(), band);
    painter.end();
    page = taller;
}

// Takes the commands at the front of `buffer` that are complete; an answer for a status request
// goes into `reply`.
void consume(QByteArray& buffer, EscPosPrinterSimulator::State& state, QByteArray& reply)
{
    // Held for the whole batch, so a test never sees a page half appended or a pulse counted
    // without its bytes.
    QMutexLocker lock(&state.mutex);
    for (;;) {
        if (buffer.isEmpty())
            return;
        const auto need = [&](int n) { return buffer.size() >= n; };
        const uchar c0 = uchar(buffer[0]);
        const uchar c1 = buffer.size() > 1 ? uchar(buffer[1]) : 0;
        // A byte that starts none of the commands below is dropped on its own, which lets the loop
        // move on to the next one.
        int used = 1;
        if (c0 == 0x10 && c1 == 0x04) { // DLE EOT n: real-time status
            if (!need(3))
                return;
            const int n = buffer[2];
            // With paper out, n = 4 answers 0x72 (0x12 | 0x60) and n = 2 answers 0x32; n = 1
            // answers 0x16 whatever the paper.
            uchar status = 0x12;
            if (n == 4 && state.paperOut)
                status |= 0x60;
            if (n == 2 && state.paperOut)
                status |= 0x20;
            if (n == 1)
                status = 0x16;
            reply.append(char(status));
            used = 3;
        } else if (c0 == 0x1B && c1 == '@') {
            if (!need(2))
                return;
            used = 2;
        } else if (c0 == 0x1B && c1 == 'd') {
            if (!need(3))
                return;
            used = 3;
        } else if (c0 == 0x1B && c1 == 'p') { // drawer pulse
            if (!need(5))
                return;
            ++state.pulses;
            state.lastPulse = buffer.left(5);
            used = 5;
        } else if (c0 == 0x1D && c1 == 'v') { // GS v 0 m xL xH yL yH data
            if (!need(8))
                return;
            // Sizes are low byte first: 0x2C 0x01 gives 44 + 256 = 300 rows. At 72 bytes a row the
            // command is complete after 8 + 21600 bytes; until then it stays in the buffer for the
            // next read.
            const int widthBytes = uchar(buffer[4]) | (uchar(buffer[5]) << 8);
            const int rows = uchar(buffer[6]) | (uchar(buffer[7]) << 8);
            if (!need(8 + widthBytes * rows))
                return;
            // Without paper the image is still taken off the buffer but leaves no rows, so a cut
            // after it adds no page.
            if (!state.paperOut)
                appendRaster(state.page, buffer.mid(8, widthBytes * rows), widthBytes, rows);
            used = 8 + widthBytes * rows;
        } else if (c0 == 0x1D && c1 == 'V') { // cut
            if (!need(3))
                return;
            // Modes from 65 up carry one more byte, the feed before the cut.
            used = uchar(buffer[2]) >= 65 ? 4 : 3;
            if (!need(used))
                return;
            if (!state.page.isNull())
                state.pages << state.page;
            state.page = QImage();
        }
        buffer.remove(0, used);
    }
}

} // namespace

class EscPosPrinterSimulator::Server : public QThread {
public:
    explicit Server(State& state) : m_state(state) {}
    quint16 port = 0;
    QSemaphore listening;

protected:
    void run() override
    {
        // Created here rather than as a member, so that the server and its sockets belong to this
        // thread and their signals are handled by its event loop.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Shared with the lambda, so an incomplete command survives until the socket's
                // next readyRead.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    QByteArray reply;
                    consume(*buffer, m_state, reply);
                    if (!reply.isEmpty())
                        socket->write(reply);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Released only once the port is stored, since the constructor waits for this before
        // anyone can ask for it.
        listening.release();
        exec();
    }

private:
    State& m_state;
};

// m_state is declared after m_server and so isn't constructed yet here; Server only keeps the
// reference, and the thread starts in the body.
EscPosPrinterSimulator::EscPosPrinterSimulator() : m_server(std::make_unique<Server>(m_state))
{
    m_server->start();
    m_server->listening.acquire();
}

EscPosPrinterSimulator::~EscPosPrinterSimulator()
{
    m_server->quit();
    // The thread must have ended before the members go, as it uses m_state.
    m_server->wait();
}

quint16 EscPosPrinterSimulator::port() const { return m_server->port; }

QString EscPosPrinterSimulator::device() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port()); }

void EscPosPrinterSimulator::setPaperOut(bool out)
{
    QMutexLocker lock(&m_state.mutex);
    m_state.paperOut = out;
}

QList<QImage> EscPosPrinterSimulator::pages() const
{
    QMutexLocker lock(&m_state.mutex);
    return m_state.pages;
}

int EscPosPrinterSimulator::drawerPulses() const
{
    QMutexLocker lock(&m_state.mutex);
    return m_state.pulses;
}

QByteArray EscPosPrinterSimulator::lastPulse() const
{
    QMutexLocker lock(&m_state.mutex);
    return m_state.lastPulse;
}

namespace {
bool waitFor(const std::function<bool()>& reached, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so a count already reached succeeds even with `ms`
    // at 0. The mutex is free during the sleep, which lets the printer's thread get on.
    while (!reached()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}
} // namespace

bool EscPosPrinterSimulator::waitForPages(int count, int ms) const
{
    return waitFor([&] { return pages().size() >= count; }, ms);
}

bool EscPosPrinterSimulator::waitForPulses(int count, int ms) const
{
    return waitFor([&] { return drawerPulses() >= count; }, ms);
}
