#pragma once

#include <QThread>
#include <atomic>

class QTcpServer;

// A pass-through for TCP connections on the loopback address, on a thread of its own, that a
// test can cut: every connection through it then breaks, as a stopped server or a broken
// network leaves a till's connection.
class TcpProxy : public QThread {
public:
    explicit TcpProxy(quint16 targetPort);
    ~TcpProxy() override;
    // The port to connect to instead of the target's; 0 until the proxy listens.
    quint16 port() const { return m_port; }
    // Breaks every connection through the proxy, and refuses new ones.
    void cut();

protected:
    void run() override;

private:
    quint16 m_targetPort;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_cut{false};
};
