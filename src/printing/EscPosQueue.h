#pragma once

#include "printing/EscPosLink.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The jobs of one ESC/POS printer that are not printed yet, as files in a folder of their own
// (one per printer section), sent in the order they came. A job is kept until the printer took
// it, so a printer out of paper, open or off loses nothing and prints each job once.
class EscPosQueue {
public:
    EscPosQueue(QString folder, EscPosLink link) : m_folder(std::move(folder)), m_link(std::move(link)) {}

    // Keeps the job, whole or not at all, behind the ones waiting.
    void add(const QByteArray& job) const;
    // Sends what waits, in order, while the printer takes it. Nullopt when nothing is left, else
    // why the printer did not take the next job (it stays for the next try).
    std::optional<QString> send() const;
    int waiting() const;

private:
    QString m_folder;
    EscPosLink m_link;
};
