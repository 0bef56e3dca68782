#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where an ESC/POS printer is and how bytes reach it, from a printer section's Device:
//   socket://HOST:PORT     a network printer (port 9100 as a rule); its status can be asked
//   /dev/usb/lp0 (a path)  a device file: USB or parallel
//   serial:/dev/ttyS0:19200  a serial line at that speed
//   anything else          a CUPS queue, which is sent the bytes as a raw job
class EscPosLink {
public:
    explicit EscPosLink(QString device) : m_device(std::move(device)) {}

    // What keeps the printer from printing now ("out of paper", "cover open", "no answer"),
    // where the link can tell; nullopt when it is ready or cannot be asked.
    std::optional<QString> notReady() const;
    // Sends the bytes; the reason when they did not all go.
    std::optional<QString> send(const QByteArray& bytes) const;

    const QString& device() const { return m_device; }

private:
    QString m_device;
};
