/*
 * Listens on a free loopback port and copies bytes both ways between each client and a socket of
 * its own to the target. The sockets live on the thread of run(), so other threads reach them only
 * through the atomic port and cut flag.
 */
#include "TcpProxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TcpProxy::TcpProxy(quint16 targetPort) : m_targetPort(targetPort)
{
    start();
    // Also ends when run() has returned because listening failed; port() then stays 0.
    while (m_port == 0 && isRunning())
        QThread::msleep(1);
}

TcpProxy::~TcpProxy()
{
    quit();
    wait();
}

// Only raises the flag: connections break at the next poll, about 5 ms later, not before this
// returns.
void TcpProxy::cut() { m_cut = true; }

void TcpProxy::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return;
    QList<QTcpSocket*> clients; // each owns its upstream socket
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* client = server.nextPendingConnection()) {
            auto* upstream = new QTcpSocket(client);
            clients << client;
            QObject::connect(client, &QTcpSocket::readyRead, [client, upstream] { upstream->write(client->readAll()); });
            QObject::connect(upstream, &QTcpSocket::readyRead, [client, upstream] { client->write(upstream->readAll()); });
            upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        }
    });
    // The cut is polled here, on the proxy's own thread, which owns the sockets.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!m_cut)
            return;
        server.close();
        for (QTcpSocket* client : std::as_const(clients)) {
            for (QTcpSocket* upstream : client->findChildren<QTcpSocket*>())
                upstream->abort();
            client->abort();
        }
    });
    poll.start(5);
    // Published last, so a caller that sees the port finds the handlers and the poll in place.
    m_port = server.serverPort();
    exec();
    qDeleteAll(clients);
}
