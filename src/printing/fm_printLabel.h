#pragma once

#include "printing/BandedReport.h"
#include "printing/LabelData.h"
#include "printing/OrderTicketData.h"

#include <QDateTime>
#include <QImage>

// Price labels of 65 x 36 mm, one a page: site name, product, barcode (the product's EAN-13 on
// individual labels, else the order's Code 128 with its digits), price and time of printing.
class LabelPrintout : public Printout {
public:
    LabelPrintout(QList<LabelRow> rows, bool individual, QString siteName, QDateTime printed);
    QString kind() const override { return QStringLiteral("label"); }
    double paperWidthMm() const override { return 65.0; }
    double paperHeightMm() const override { return 36.0; }
    int contentHeight(QPaintDevice& device) const override;
    void paint(QPainter& painter, QPaintDevice& device) const override { paintPage(painter, device, 0); }
    int pageCount() const override { return int(std::max<qsizetype>(1, m_rows.size())); }
    void paintPage(QPainter& painter, QPaintDevice& device, int page) const override;

    double leftMarginMm = 0;
    double topMarginMm = 0;

private:
    QList<LabelRow> m_rows;
    bool m_individual;
    QString m_siteName;
    QDateTime m_printed;
};

// The order ticket as one long label: the site's logo in black and white, the ticket number,
// the products with their quantities, the order's barcode and the number of items.
class TicketLabelReport : public BandedReport {
public:
    TicketLabelReport(OrderTicketData data, QString siteName, QImage logo, QDateTime printed);

private:
    OrderTicketData m_data;
    QString m_siteName;
    QImage m_logo;
    QDateTime m_printed;
};

// The logo turned black and white for a label printer: scaled to `height`, widened to `width`
// with the background colour of its bottom-left corner, each pixel black when IsBlack.
QImage monochromeLogo(const QImage& picture, int width, int height);

void printLabel(int orderKey);
void printLabel2(int orderKey);
