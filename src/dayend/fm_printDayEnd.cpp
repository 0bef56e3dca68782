/*
 * Lays out a day's summary as the bands of a ticket report and prints it. The constructor flattens
 * the grouped rows into one list, and each band's draw function finds its data through a row index
 * into that list. The title and the closing figures come straight from the summary instead.
 * printDayEnd loads the archived day, sets the margins and only then hands the finished report to
 * the printer.
 */
#include "dayend/fm_printDayEnd.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "printing/PrinterTarget.h"

#include <QPainter>

namespace {

QFont tahoma(int points, bool bold = false) { return reportFont(QStringLiteral("Tahoma"), points, bold); }
QFont segoe(int points, bool bold = false) { return reportFont(QStringLiteral("Segoe UI"), points, bold); }
QString money(Currency value) { return fts(value, 2, true); }
// No seconds are shown: 14:07:55 on 5 March 2024 prints as "05 Mar 24 14:07". An invalid time
// gives an empty string, so its caption then stands alone.
QString shortTime(const QDateTime& when) { return when.toString(QStringLiteral("dd MMM yy HH:mm")); }

} // namespace

// The draw functions capture this, so they read the members of this very object: it has to stay
// alive and in place until printing is over.
TfmPrintDayEnd::TfmPrintDayEnd(DayEndSummary day, QString siteName, QDateTime printedAt)
    : m_summary(std::move(day)), m_siteName(std::move(siteName)), m_printedAt(std::move(printedAt))
{
    reportKind = QStringLiteral("day-end");
    paperWidth = 80;
    // Two groups of 2 and 3 rows give (0,0), (0,1), (1,0), (1,1), (1,2) and a rowCount of 5. An
    // empty group adds no line, so no row index leads to it.
    for (int g = 0; g < m_summary.groups.size(); ++g)
        for (int r = 0; r < m_summary.groups[g].rows.size(); ++r)
            m_lines.append({g, r});
    rowCount = int(m_lines.size());

    // The height has to cover what is drawn below: the last of the three times starts at 80 + 2 *
    // 26 = 132 and ends at 152, which leaves 40 free.
    title.height = [](int) { return 192; };
    title.draw = [this](QPainter& p, const QRect& band, int) {
        drawReportText(p, QRect(band.x(), band.y(), band.width(), 20), m_siteName, tahoma(10), Qt::AlignHCenter);
        // A day without a header has no dates to show, so fixed placeholders stand in here and in
        // the times below.
        const QString date = m_summary.hasHeader ? m_summary.tradingDate.toString(QStringLiteral("dd.MM.yyyy"))
                                                 : QStringLiteral("00.00.0000");
        drawReportText(p, QRect(band.x(), band.y() + 26, band.width(), 30), QStringLiteral("Day End ") + date,
                       tahoma(14, true), Qt::AlignHCenter);
        const std::pair<const char*, QDateTime> times[] = {{"Period Started:", m_summary.periodStart},
                                                           {"Period Ended:", m_summary.periodEnd},
                                                           {"Day End Created:", m_summary.created}};
        int y = band.y() + 80;
        for (const auto& [caption, when] : times) {
            drawReportText(p, QRect(band.x(), y, band.width() / 2, 20), QLatin1String(caption), tahoma(9),
                           Qt::AlignLeft);
            drawReportText(p, QRect(band.x() + band.width() / 2, y, band.width() / 2, 20),
                           m_summary.hasHeader ? shortTime(when) : QStringLiteral("88.88.8888 88:88:88"), tahoma(9),
                           Qt::AlignRight);
            y += 26;
        }
    };

    // The group's index is the value, not its description, so two groups with the same description
    // still count as different.
    groupValue = [this](int row) { return QVariant(m_lines[row].group); };
    groupHeader.height = [](int) { return 24; };
    groupHeader.draw = [this](QPainter& p, const QRect& band, int row) {
        p.fillRect(band, Qt::gray);
        p.setPen(Qt::white);
        p.setFont(segoe(10, true));
        p.drawText(band.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_summary.groups[m_lines[row].group].description);
    };
    detail.height = [](int) { return 18; };
    detail.draw = [this](QPainter& p, const QRect& band, int row) {
        // The row passed in counts through the whole report; m_lines turns it into a group and a
        // row within it. In the example of 2 and 3 rows, row 3 is the second row of the second
        // group.
        const DayEndSummary::Row& r = m_summary.groups[m_lines[row].group].rows[m_lines[row].row];
        drawReportText(p, band, r.line, segoe(10), Qt::AlignLeft);
        drawReportText(p, band, money(r.value), segoe(10), Qt::AlignRight);
    };
    groupFooter.height = [](int) { return 26; };
    groupFooter.draw = [this](QPainter& p, const QRect& band, int row) {
        // Count and total are taken from the whole group, so any row of the group gives the same
        // footer and no running sum is kept.
        const DayEndSummary::Group& g = m_summary.groups[m_lines[row].group];
        p.drawLine(band.topLeft(), band.topRight());
        drawReportText(p, band.adjusted(0, 4, 0, 0), QString::number(g.rows.size()) + QStringLiteral(" transaction(s)"),
                       segoe(10, true), Qt::AlignLeft);
        drawReportText(p, band.adjusted(0, 4, 0, 0), money(g.total()), segoe(10, true), Qt::AlignRight);
    };
    // The figures start at 12, 36 and 60, which leaves y at 84; the print time then takes 90 to
    // 104, inside the 110. Another figure needs 24 more.
    summary.height = [](int) { return 110; };
    summary.draw = [this](QPainter& p, const QRect& band, int) {
        const std::pair<const char*, QString> figures[] = {
            {"Paid Transactions", QString::number(m_summary.paidCount)},
            {"Paid Value", money(m_summary.paidValue)},
            {"Average Spend", money(m_summary.averageSpend())},
        };
        int y = band.y() + 12;
        for (const auto& [caption, value] : figures) {
            drawReportText(p, QRect(band.x(), y, band.width(), 22), QLatin1String(caption), tahoma(10, true),
                           Qt::AlignLeft);
            drawReportText(p, QRect(band.x(), y, band.width(), 22), value, tahoma(10, true), Qt::AlignRight);
            y += 24;
        }
        drawReportText(p, QRect(band.x(), y + 6, band.width(), 14),
                       m_printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), tahoma(6), Qt::AlignRight);
    };
}

void printDayEnd(const QString& dayEndFile)
{
    const IniFile settings(siteSettingsFile());
    TfmPrintDayEnd report(DayEndSummary::load(dayEndFile), dm->settings().siteName, Clock::now());
    // Both margins fall back to 0, and they have to be set before printOut takes the report.
    report.topMargin = fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("TopMargin")), 0);
    report.leftMargin =
        fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("LeftMargin")), 0);
    printOut(report, PrinterTarget::read(settings, QStringLiteral("TicketPrinter")));
}
