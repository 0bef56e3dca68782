#pragma once

#include "common/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The journal of card approvals: every approval the terminal gives is written down here the
// moment it arrives, before any payment row, so that money taken from a card is never known
// only to the memory of a till that may be killed. An approval stays "unrecorded" until its
// payment rows are committed (or the operator has dealt with it), and unrecorded approvals are
// shown to the operator.
//
// One line per event, fields separated by tabs:
//   approved <id> <time> <order> <amount in hundredths> <cash-back in hundredths> <auth code> <card>
//   recorded <id>       the payment rows are committed
//   dealt-with <id>     shown to the operator, who deals with it on the terminal
class CardApprovals {
public:
    struct Approval {
        QString id;
        QDateTime at;
        int orderKey = 0;
        Currency amount;
        Currency cashBack;
        QString authCode;
        QString maskedCard;
        bool operator==(const Approval&) const = default;
    };

    explicit CardApprovals(QString file) : m_file(std::move(file)) {}

    // Writes the approval down (flushed to the disk before it returns) and gives its id. Safe to
    // call from the card sale's own thread. Throws when it cannot be written.
    QString approved(int orderKey, Currency amount, Currency cashBack, const QString& authCode,
                     const QString& maskedCard) const;
    // Makes sure an approval can be written down before a sale starts: room for it is set aside
    // on the disk. Throws when the journal cannot be written or the disk has no room.
    void reserveRoom() const;
    void recorded(const QString& id) const;
    void dealtWith(const QString& id) const;

    // Approvals neither recorded nor dealt with, oldest first.
    QList<Approval> unrecorded() const;

    // The message that tells the operator about one.
    static QString message(const Approval& approval);

private:
    void append(const QStringList& fields) const;

    QString m_file;
};
