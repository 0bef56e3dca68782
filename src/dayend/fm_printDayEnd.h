#pragma once

#include "dayend/DayEndSummary.h"
#include "printing/BandedReport.h"

// The one-page summary of a day from its archived day-end file: site, trading date, period
// times, the orders grouped by status with a count and total each, and the paid orders' count,
// value and average.
class TfmPrintDayEnd : public BandedReport {
public:
    TfmPrintDayEnd(DayEndSummary day, QString siteName, QDateTime printedAt);

    // The rows in print order, each with its group.
    struct Line {
        int group;
        int row;
    };
    const QList<Line>& lines() const { return m_lines; }

private:
    DayEndSummary m_summary;
    QString m_siteName;
    QDateTime m_printedAt;
    QList<Line> m_lines;
};

// Prints the summary of the day-end file on the ticket printer ([TicketPrinter] Name, TopMargin,
// LeftMargin). Throws when the file cannot be read; nothing is printed then.
void printDayEnd(const QString& dayEndFile);
