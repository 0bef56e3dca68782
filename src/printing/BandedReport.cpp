/*
 * Lays a report out in its own pixels and scales to the device only when painting. One walk over
 * the bands serves both measuring and painting, so page length and drawing agree as long as the
 * height callbacks give the same answers each time. Text drawn through the helper is also noted in
 * the recorder, if one is alive.
 */
#include "printing/BandedReport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace {
constexpr double kReportDpi = 96.0;

double scaleFor(const QPaintDevice& device) { return device.logicalDpiY() / kReportDpi; }

// Rounds to the nearest pixel: 80 mm gives 302.
int pixels(double mm) { return int(mm / 25.4 * kReportDpi + 0.5); }

// Holds one recorder at a time: a newer one replaces it, and destroying either ends the recording.
ReportTextBoxes* recording = nullptr;
} // namespace

QFont reportFont(const QString& family, int points, bool bold)
{
    QFont font(family);
    font.setPixelSize(int(points * kReportDpi / 72.0 + 0.5));
    font.setBold(bold);
    return font;
}

ReportTextBoxes::ReportTextBoxes() { recording = this; }
ReportTextBoxes::~ReportTextBoxes() { recording = nullptr; }

void drawReportText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    Qt::Alignment alignment)
{
    painter.setFont(font);
    painter.setPen(Qt::black);
    QRect drawn;
    painter.drawText(rect, int(alignment) | Qt::TextWordWrap, text, &drawn);
    if (recording && !text.isEmpty())
        recording->boxes.append({drawn, text});
}

int reportTextHeight(const QString& text, const QFont& font, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
}

int BandedReport::bandWidth() const { return pixels(paperWidth - leftMargin - rightMargin); }

void BandedReport::walk(const std::function<void(const Band&, int, int)>& visit) const
{
    // A band with no height callback, or a height of 0 or less, is skipped and takes no space.
    auto printBand = [&](const Band& band, int row) {
        const int h = band.height ? band.height(row) : 0;
        if (h > 0)
            visit(band, row, h);
    };
    printBand(title, -1);
    QVariant current;
    bool inGroup = false;
    for (int row = 0; row < rowCount; ++row) {
        if (groupValue) {
            const QVariant value = groupValue(row);
            if (!inGroup || value != current) {
                // The footer gets the last row of the group that ended: for values A, A, B, A's
                // footer gets row 1 and B's header row 2.
                if (inGroup)
                    printBand(groupFooter, row - 1);
                printBand(groupHeader, row);
                current = value;
                inGroup = true;
            }
        }
        printBand(detail, row);
    }
    if (inGroup)
        printBand(groupFooter, rowCount - 1);
    // With no rows this passes -1, as for the title, so the summary's callbacks must not take the
    // row as valid unchecked.
    printBand(summary, rowCount - 1);
}

int BandedReport::contentHeight(QPaintDevice& device) const
{
    if (paperHeight > 0)
        return int(paperHeight / 25.4 * device.logicalDpiY());
    int total = pixels(topMargin);
    walk([&](const Band&, int, int h) { total += h; });
    // The extra pixel makes up for the fraction the conversion cuts off.
    return int(total * scaleFor(device)) + 1;
}

void BandedReport::paint(QPainter& painter, QPaintDevice& device) const
{
    painter.save();
    painter.scale(scaleFor(device), scaleFor(device));
    int y = pixels(topMargin);
    const int x = pixels(leftMargin);
    const int width = bandWidth();
    walk([&](const Band& band, int row, int h) {
        if (band.draw) {
            // Keeps one band's font, pen or transform from reaching the next.
            painter.save();
            band.draw(painter, QRect(x, y, width, h), row);
            painter.restore();
        }
        y += h;
    });
    painter.restore();
}
