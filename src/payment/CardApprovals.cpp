/*
 * Keeps an append-only text journal in which an approval's state is never rewritten. approved()
 * adds a line with a fresh id, and recorded() or dealtWith() later adds a second line with that
 * id. unrecorded() reads the whole file and returns the approvals whose id has no such closing
 * line. All three writers go through append(), which returns only once its line has been synced to
 * disk; a caller should run reserveRoom() before a sale so that a full disk shows up before the
 * card is charged.
 */
#include "payment/CardApprovals.h"

#include "common/uUtils.h"

#include <QFile>
#include <QSet>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace {
// One mutex for all CardApprovals objects in the process, as several may name the same file. It
// keeps the check of the last byte and the write that follows it together.
std::mutex journalMutex;

std::runtime_error notWritable(const QString& why)
{
    return std::runtime_error(("The card approval journal cannot be written: " + why).toStdString());
}

// "1250" becomes 12.50; text that is not a number becomes zero.
Currency fromHundredths(const QString& text) { return Currency::fromRaw(text.toLongLong() * (Currency::Scale / 100)); }
} // namespace

void CardApprovals::append(const QStringList& fields) const
{
    // Tabs and line breaks cannot reach a field: each event stays one line.
    QStringList clean;
    for (const QString& field : fields)
        clean << QString(field)
                     .replace(QLatin1Char('\t'), QLatin1Char(' '))
                     .remove(QLatin1Char('\r'))
                     .remove(QLatin1Char('\n'));
    const std::lock_guard lock(journalMutex);
    QFile file(m_file);
    // ReadWrite creates a missing file, keeps existing content and lets the last byte be read.
    if (!file.open(QIODevice::ReadWrite))
        throw notWritable(file.errorString());
    // Set on every append, so a file first created by reserveRoom() gets these permissions with
    // its first line.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QByteArray line = clean.join(QLatin1Char('\t')).toUtf8() + '\n';
    // A line cut short by a crash is ended first, so this one stands on its own.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        line.prepend('\n');
    file.seek(file.size());
    // The order matters: write() may only fill QFile's buffer, flush() hands it to the system and
    // fsync() puts it on the disk. A failure can leave part of a line behind, which the next
    // append closes with a line break.
    if (file.write(line) != line.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw notWritable(file.errorString());
}

void CardApprovals::reserveRoom() const
{
    // Far more than an approval's line; the blocks are allocated past the end of the file
    // without changing its size, so the next lines written use them.
    constexpr off_t kRoom = 4096;
    const std::lock_guard lock(journalMutex);
    QFile file(m_file);
    if (!file.open(QIODevice::ReadWrite))
        throw notWritable(file.errorString());
    // With the size kept, append() still finds the last real byte at the end instead of zero
    // padding. A file system that cannot preallocate is accepted without a reservation.
    if (::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, file.size(), kRoom) != 0 && errno != EOPNOTSUPP)
        throw notWritable(QString::fromLocal8Bit(std::strerror(errno)));
}

QString CardApprovals::approved(int orderKey, Currency amount, Currency cashBack, const QString& authCode,
                                const QString& maskedCard) const
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // unrecorded() reads these eight fields by position and checks their count, so both must
    // change together.
    append({QStringLiteral("approved"), id, QDateTime::currentDateTime().toString(Qt::ISODate),
            QString::number(orderKey), QString::number(amount.toHundredths()), QString::number(cashBack.toHundredths()),
            authCode, maskedCard});
    return id;
}

void CardApprovals::recorded(const QString& id) const { append({QStringLiteral("recorded"), id}); }

void CardApprovals::dealtWith(const QString& id) const { append({QStringLiteral("dealt-with"), id}); }

QList<CardApprovals::Approval> CardApprovals::unrecorded() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Approval> approvals;
    // Closing ids are gathered from the whole file before any approval is judged, so their
    // position and repeats make no difference.
    QSet<QString> closed;
    // A line cut short by a crash is ignored.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("approved") && f.size() == 8)
            approvals.append({f[1], QDateTime::fromString(f[2], Qt::ISODate), f[3].toInt(), fromHundredths(f[4]),
                              fromHundredths(f[5]), f[6], f[7]});
        else if ((f.value(0) == QLatin1String("recorded") || f.value(0) == QLatin1String("dealt-with")) &&
                 f.size() == 2)
            closed.insert(f[1]);
    }
    QList<Approval> open;
    for (const Approval& a : approvals)
        if (!closed.contains(a.id))
            open.append(a);
    return open;
}

QString CardApprovals::message(const Approval& a)
{
    // The last four values are filled in by a single arg() call, so a percent sign inside an auth
    // code is not taken for a placeholder.
    QString text = QStringLiteral("A card payment approved by the terminal was not recorded:\r\n"
                                  "order #%1, %2, auth code %3, card %4, at %5.")
                       .arg(a.orderKey)
                       .arg(fts(a.amount, 2, true), a.authCode, a.maskedCard,
                            a.at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    if (a.cashBack > Currency())
        text += QStringLiteral(" It includes %1 cash back.").arg(fts(a.cashBack, 2, true));
    return text + QStringLiteral("\r\nThe customer's card was charged: check the order, and refund the payment on "
                                 "the terminal if the order was paid another way.");
}
