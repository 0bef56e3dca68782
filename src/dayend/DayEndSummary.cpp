#include "dayend/DayEndSummary.h"

#include "common/uUtils.h"

#include <QDomDocument>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// The file's times are day numbers to four decimals (about nine seconds): read back to the
// nearest minute, so 08:00 is not shown as 07:59.
QDateTime fromStamp(const QString& text)
{
    const QDateTime when = fromDayNumber(exchangeNumber(text).value_or(0)).addSecs(30);
    return QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
}

} // namespace

Currency DayEndSummary::Group::total() const
{
    Currency sum;
    for (const Row& row : rows)
        sum += row.value;
    return sum;
}

Currency DayEndSummary::averageSpend() const
{
    if (paidCount == 0)
        return Currency();
    return Currency::fromRaw(std::llround(double(paidValue.raw()) / paidCount));
}

DayEndSummary DayEndSummary::load(const QString& dayEndFile)
{
    QFile file(dayEndFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open %1: %2").arg(dayEndFile, file.errorString()).toStdString());
    QDomDocument document;
    QString error;
    if (!document.setContent(&file, &error))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(dayEndFile, error).toStdString());

    DayEndSummary summary;
    const QDomElement header = document.documentElement().firstChildElement(QStringLiteral("DayEndHeader"));
    if (header.isNull())
        return summary;
    summary.hasHeader = true;
    summary.tradingDate = std_(header.firstChildElement(QStringLiteral("TransactionDate")).text()).date();
    summary.periodStart = fromStamp(header.firstChildElement(QStringLiteral("PeriodStart")).text());
    summary.periodEnd = fromStamp(header.firstChildElement(QStringLiteral("PeriodEnd")).text());
    summary.created = fromStamp(header.firstChildElement(QStringLiteral("Created")).text());

    std::map<QString, Group> groups; // ordered by description
    const QDomElement orders = document.documentElement().firstChildElement(QStringLiteral("Transactions"));
    for (QDomElement order = orders.firstChildElement(QStringLiteral("Transaction")); !order.isNull();
         order = order.nextSiblingElement(QStringLiteral("Transaction"))) {
        const QDomElement status = order.firstChildElement(QStringLiteral("Status"));
        Row row;
        row.created = fromStamp(order.firstChildElement(QStringLiteral("Created")).text());
        row.line = row.created.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        row.status = int(sti(status.attribute(QStringLiteral("Value"))));
        row.value =
            Currency::fromDouble(exchangeNumber(order.firstChildElement(QStringLiteral("Value")).text()).value_or(0));
        const QString description = status.attribute(QStringLiteral("Description"));
        if (row.status == 30) {
            summary.paidValue += row.value;
            ++summary.paidCount;
        }
        Group& group = groups[description];
        group.description = description;
        group.rows.append(row);
    }
    for (auto& [description, group] : groups) {
        // By time, not by the text "dd.mm.yyyy hh:nn", which puts 1 June before 31 May.
        std::stable_sort(group.rows.begin(), group.rows.end(),
                         [](const Row& a, const Row& b) { return a.created < b.created; });
        summary.groups.append(group);
    }
    return summary;
}
