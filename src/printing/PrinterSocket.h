#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A TCP connection to a network printer (a raw port, 9100 as a rule) in plain sockets, every
// wait bounded. The program needs no more of a network than this, so it does not load Qt's
// network module and the libraries that come with it at every start.
class PrinterSocket {
public:
    PrinterSocket() = default;
    PrinterSocket(const PrinterSocket&) = delete;
    PrinterSocket& operator=(const PrinterSocket&) = delete;
    // Closes the connection as close() does.
    ~PrinterSocket();

    // Connects to the first of the host's addresses that answers within `timeoutMs`; the
    // reason when none did.
    std::optional<QString> connectTo(const QString& host, quint16 port, int timeoutMs);
    // Hands every byte to the connection, waiting at most `timeoutMs` each time the printer
    // takes no more; the reason when not all went.
    std::optional<QString> write(const QByteArray& bytes, int timeoutMs);
    // The next byte the printer sends within `timeoutMs`; nullopt when none came.
    std::optional<char> readByte(int timeoutMs);
    // Says the job is over and waits at most `timeoutMs` for the printer to close its end, so
    // what was written is not cut off by a reset; then closes.
    void close(int timeoutMs);

private:
    int m_fd = -1;
};
