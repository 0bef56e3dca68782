#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

// A small HTTPS server on the loopback address that takes uploads (PUT) signed on with one
// user and password, as a transfer server does, and keeps what it received by path. Its
// certificate is made when it starts and written to certificateFile() for the client to trust.
// Runs on a thread of its own until destroyed.
class LoopbackUploadServer {
public:
    LoopbackUploadServer(QByteArray user, QByteArray password);
    ~LoopbackUploadServer();

    // The folder address uploads go to: https://127.0.0.1:<port>/review/
    QString url() const;
    QString certificateFile() const { return m_certificateFile; }
    QMap<QString, QByteArray> received() const;
    int refused() const { return m_refused; }

private:
    void serve();
    void handle(struct ssl_st* connection);

    QByteArray m_user, m_password;
    QTemporaryDir m_folder;
    QString m_certificateFile;
    struct ssl_ctx_st* m_tls = nullptr;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_refused{0};
    mutable QMutex m_mutex;
    QMap<QString, QByteArray> m_received;
    std::thread m_thread;
};
