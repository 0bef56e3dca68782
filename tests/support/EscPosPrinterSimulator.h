#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>

#include <memory>

// A thermal receipt printer on the loopback address, for the tests: it takes an ESC/POS byte
// stream on a TCP port as a network printer does (port 9100 on a real one), answers status
// requests (DLE EOT), can be told it is out of paper, and keeps what it printed: each cut page
// as a picture decoded from its raster images, and the cash drawer's pulses. It runs in a thread
// of its own, so a test's program can send to it synchronously.
class EscPosPrinterSimulator {
public:
    EscPosPrinterSimulator();
    ~EscPosPrinterSimulator();

    quint16 port() const;
    QString device() const; // "socket://127.0.0.1:PORT"

    void setPaperOut(bool out);
    // Waits (up to `ms`) until the printer has cut that many pages, or given that many drawer
    // pulses, since it started: what was sent may still be on its way to it. True when it has.
    bool waitForPages(int count, int ms = 10000) const;
    bool waitForPulses(int count, int ms = 10000) const;
    QList<QImage> pages() const;
    int drawerPulses() const;
    QByteArray lastPulse() const;

    // The state of the printer, shared with its thread.
    struct State {
        mutable QMutex mutex;
        bool paperOut = false;
        QList<QImage> pages;
        QImage page; // rows since the last cut
        int pulses = 0;
        QByteArray lastPulse;
    };

private:
    class Server;
    std::unique_ptr<Server> m_server;
    State m_state;
};
