#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// Messages between the programs of one site and user: each running program owns a Unix datagram
// socket in a private folder of that site (mode 0700, owned by the user). Posting sends one
// message to one program; broadcasting sends it to every program there. Messages are a name
// and two numbers and are never waited for. A program's handle is derived from its process id.
class MessageBus : public QObject {
    Q_OBJECT
public:
    explicit MessageBus(QObject* parent = nullptr);
    ~MessageBus() override;

    bool isListening() const { return m_fd >= 0; }
    // Why the bus is not listening; empty while it is.
    QString errorString() const { return m_error; }
    qint64 handle() const;
    bool post(qint64 target, const QString& name, qint64 wParam, qint64 lParam) const;
    int broadcast(const QString& name, qint64 wParam, qint64 lParam) const;

    // A folder for the site within ORVANTA_BUS_DIR, else $XDG_RUNTIME_DIR/orvanta-bus, else
    // ~/.cache/orvanta-bus.
    static QString folder();

Q_SIGNALS:
    void received(const QString& name, qint64 wParam, qint64 lParam);

private:
    void readPending();
    bool sendTo(const QString& socketPath, const QByteArray& datagram) const;
    QString socketPath(qint64 handle) const;

    QString m_folder; // the site's folder, fixed when the bus starts
    qint64 m_handle = 0;
    int m_fd = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier* m_notifier = nullptr;
};
