#pragma once

#include "printing/PrintOutput.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

class QFont;
class QPainter;

// A font for report bands: sizes are given in points and kept in report pixels, so the band
// painter's scaling to the device does not apply the device's resolution twice.
QFont reportFont(const QString& family, int points, bool bold = false);
// Black text in a band's rectangle, word-wrapped.
void drawReportText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    Qt::Alignment alignment);
// The height `text` takes in `font`, word-wrapped to `width` report pixels: a band sized by it
// holds every line the text wraps to.
int reportTextHeight(const QString& text, const QFont& font, int width);

// While one lives, every text drawn by drawReportText is recorded with the box its lines take
// (in report pixels), so a test can tell whether anything on a printout overlaps.
class ReportTextBoxes {
public:
    struct Box {
        QRect rect;
        QString text;
    };
    ReportTextBoxes();
    ~ReportTextBoxes();
    ReportTextBoxes(const ReportTextBoxes&) = delete;
    ReportTextBoxes& operator=(const ReportTextBoxes&) = delete;
    QList<Box> boxes;
};

// A small banded report: a title band, then for each row a group header whenever the group
// value changes (with the group footer of the group before), a detail band, and the summary
// band at the end. Bands are drawn in report pixels (96 to the inch) on paper of a given width
// in millimetres; the page is as long as its content (a roll) unless a paper height is given.
class BandedReport : public Printout {
public:
    struct Band {
        std::function<int(int row)> height; // 0: not printed
        std::function<void(QPainter&, const QRect& band, int row)> draw;
    };

    QString reportKind = QStringLiteral("report");
    double paperWidth = 80; // mm
    double paperHeight = 0; // mm; 0: grows with the content
    double leftMargin = 5;  // mm
    double rightMargin = 5; // mm
    double topMargin = 0;   // mm
    int rowCount = 0;
    std::function<QVariant(int row)> groupValue; // empty: no groups
    Band title, groupHeader, detail, groupFooter, summary;

    QString kind() const override { return reportKind; }
    double paperWidthMm() const override { return paperWidth; }
    int contentHeight(QPaintDevice& device) const override;
    void paint(QPainter& painter, QPaintDevice& device) const override;

    double paperHeightMm() const override { return paperHeight; }
    // The band's width in report pixels: the paper less both side margins.
    int bandWidth() const;

private:
    // Walks the bands in print order, handing each one with its height to `visit`.
    void walk(const std::function<void(const Band&, int row, int height)>& visit) const;
};
