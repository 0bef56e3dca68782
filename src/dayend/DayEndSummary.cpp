#include "dayend/DayEndSummary.h"

#include "common/uUtils.h"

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
    // Read as a stream: a day of ten thousand orders is several megabytes, of which the summary
    // needs a few values an order.
    QXmlStreamReader xml(&file);
    const auto text = [&xml] { return xml.readElementText(QXmlStreamReader::IncludeChildElements); };
    DayEndSummary summary;
    std::map<QString, Group> groups; // ordered by description
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("DayEndHeader") && !summary.hasHeader) {
                summary.hasHeader = true;
                bool seen[4] = {};
                while (xml.readNextStartElement()) {
                    const QStringView name = xml.name();
                    if (name == QLatin1String("TransactionDate") && !std::exchange(seen[0], true))
                        summary.tradingDate = std_(text()).date();
                    else if (name == QLatin1String("PeriodStart") && !std::exchange(seen[1], true))
                        summary.periodStart = fromStamp(text());
                    else if (name == QLatin1String("PeriodEnd") && !std::exchange(seen[2], true))
                        summary.periodEnd = fromStamp(text());
                    else if (name == QLatin1String("Created") && !std::exchange(seen[3], true))
                        summary.created = fromStamp(text());
                    else
                        xml.skipCurrentElement();
                }
            } else if (xml.name() == QLatin1String("Transactions") && groups.empty()) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("Transaction")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    Row row;
                    QString description;
                    bool seen[3] = {};
                    while (xml.readNextStartElement()) {
                        const QStringView name = xml.name();
                        if (name == QLatin1String("Created") && !std::exchange(seen[0], true)) {
                            row.created = fromStamp(text());
                        } else if (name == QLatin1String("Status") && !std::exchange(seen[1], true)) {
                            row.status = int(sti(xml.attributes().value(QLatin1String("Value")).toString()));
                            description = xml.attributes().value(QLatin1String("Description")).toString();
                            xml.skipCurrentElement();
                        } else if (name == QLatin1String("Value") && !std::exchange(seen[2], true)) {
                            row.value = Currency::fromDouble(exchangeNumber(text()).value_or(0));
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                    row.line = row.created.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
                    if (row.status == 30) {
                        summary.paidValue += row.value;
                        ++summary.paidCount;
                    }
                    Group& group = groups[description];
                    group.description = description;
                    group.rows.append(row);
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    while (!xml.atEnd())
        xml.readNext(); // the rest must be well-formed too
    if (xml.hasError())
        throw std::runtime_error(
            QStringLiteral("Cannot read %1: %2").arg(dayEndFile, xml.errorString()).toStdString());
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
