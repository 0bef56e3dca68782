/*
 * Turns a day-end file back into the figures and order rows of the printout. load streams the file
 * through DayEndXml::read with two callbacks that fill one summary and a map of groups; after the
 * read each group is sorted by time and appended in description order. Paid orders also feed the
 * count and value that averageSpend divides. A file that cannot be opened or parsed throws, while
 * one without a header gives an empty summary.
 */
#include "dayend/DayEndSummary.h"

#include "common/uUtils.h"
#include "dayend/DayEndXml.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// The file's times are day numbers to four decimals (about nine seconds): read back to the
// nearest minute, so 08:00 is not shown as 07:59.
QDateTime fromStamp(const QString& text)
{
    // Adding half a minute and then dropping the seconds rounds to the nearest minute: 07:59:56
    // becomes 08:00:26 and is kept as 08:00. Text that is not a number counts as day number 0.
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
    // Divides the raw units and rounds halves away from zero: raw 1001 over 2 orders is 500.5 and
    // gives 501.
    return Currency::fromRaw(std::llround(double(paidValue.raw()) / paidCount));
}

DayEndSummary DayEndSummary::load(const QString& dayEndFile)
{
    QFile file(dayEndFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open %1: %2").arg(dayEndFile, file.errorString()).toStdString());
    DayEndSummary summary;
    std::map<QString, Group> groups; // ordered by description
    // One flag for each header field, so the first occurrence wins. The name is tested before the
    // exchange, so a flag is set only by its own element, and a repeated one falls through to the
    // skip.
    bool seenInHeader[4] = {};
    const auto headerField = [&](QXmlStreamReader& xml) {
        const QStringView name = xml.name();
        if (name == QLatin1String("TransactionDate") && !std::exchange(seenInHeader[0], true))
            summary.tradingDate = std_(DayEndXml::text(xml)).date();
        else if (name == QLatin1String("PeriodStart") && !std::exchange(seenInHeader[1], true))
            summary.periodStart = fromStamp(DayEndXml::text(xml));
        else if (name == QLatin1String("PeriodEnd") && !std::exchange(seenInHeader[2], true))
            summary.periodEnd = fromStamp(DayEndXml::text(xml));
        else if (name == QLatin1String("Created") && !std::exchange(seenInHeader[3], true))
            summary.created = fromStamp(DayEndXml::text(xml));
        else
            xml.skipCurrentElement();
    };
    const auto order = [&](QXmlStreamReader& xml) {
        Row row;
        QString description;
        bool seen[3] = {};
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("Created") && !std::exchange(seen[0], true)) {
                row.created = fromStamp(DayEndXml::text(xml));
            } else if (name == QLatin1String("Status") && !std::exchange(seen[1], true)) {
                // The attributes belong to the start tag, so they are read before
                // skipCurrentElement moves the reader past it.
                row.status = int(sti(xml.attributes().value(QLatin1String("Value")).toString()));
                description = xml.attributes().value(QLatin1String("Description")).toString();
                xml.skipCurrentElement();
            } else if (name == QLatin1String("Value") && !std::exchange(seen[2], true)) {
                row.value = Currency::fromDouble(exchangeNumber(DayEndXml::text(xml)).value_or(0));
            } else {
                xml.skipCurrentElement();
            }
        }
        row.line = row.created.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // Paid is decided by the status number, the group by the description text.
        if (row.status == 30) {
            summary.paidValue += row.value;
            ++summary.paidCount;
        }
        Group& group = groups[description];
        group.description = description;
        group.rows.append(row);
    };
    try {
        summary.hasHeader = DayEndXml::read(file, headerField, order);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(
            QStringLiteral("Cannot read %1: %2").arg(dayEndFile, QString::fromStdString(error.what())).toStdString());
    }
    if (!summary.hasHeader)
        return DayEndSummary();
    for (auto& [description, group] : groups) {
        // By time, not by the text "dd.mm.yyyy hh:nn", which puts 1 June before 31 May.
        std::stable_sort(group.rows.begin(), group.rows.end(),
                         [](const Row& a, const Row& b) { return a.created < b.created; });
        summary.groups.append(group);
    }
    return summary;
}
