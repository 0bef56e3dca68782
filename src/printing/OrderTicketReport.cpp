/*
 * Lays out an order ticket on 80 mm paper by filling in the bands of BandedReport. The constructor
 * stores the data and sets up callbacks that give each band's height and draw it: a title, a
 * header per order line, a detail per ingredient row and a summary with the printing time. The
 * callbacks read the stored rows by index when they are called. Staff tickets share the layout but
 * leave out the barcode, the prices and the printing time.
 */
#include "printing/OrderTicketReport.h"

#include "common/uUtils.h"
#include "printing/BarcodeEncoders.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

QFont tahoma(int points, bool bold = false) { return reportFont(QStringLiteral("Tahoma"), points, bold); }

// A zero amount gives an empty text, so a row without a price leaves its price column blank
// instead of showing 0.00.
QString priceText(Currency value, bool currencySymbol)
{
    if (value == Currency())
        return {};
    const QString amount = fts(value, 2);
    return currencySymbol ? QLocale().currencySymbol() + QStringLiteral(" ") + amount : amount;
}

} // namespace

// The callbacks capture `this`, so the report has to outlive their use, and a copied or moved
// report would still draw from the object it came from.
OrderTicketReport::OrderTicketReport(OrderTicketData data, TPrintType type, QString siteName, QDateTime printed)
    : m_data(std::move(data)), m_type(type), m_siteName(std::move(siteName)), m_printed(std::move(printed))
{
    reportKind = QStringLiteral("order-ticket");
    paperWidth = 80;
    rowCount = int(m_data.rows.size());
    const bool staff = m_type == ptStaffTicket;

    title.height = [](int) { return 216; };
    title.draw = [this, staff](QPainter& p, const QRect& band, int) {
        drawReportText(p, QRect(band.x(), band.y(), band.width(), 20), m_siteName, tahoma(10), Qt::AlignHCenter);
        drawReportText(p, QRect(band.x(), band.y() + 22, band.width(), 28),
                       QStringLiteral("Ticket #") + its(m_data.dayNumber), tahoma(14, true), Qt::AlignHCenter);
        if (staff)
            return;
        drawReportText(p, QRect(band.x(), band.y() + 54, band.width(), 18), QStringLiteral("Order Confirmation"),
                       tahoma(10, true), Qt::AlignHCenter);
        drawReportText(p, QRect(band.x(), band.y() + 74, band.width(), 14), QStringLiteral("This is not a receipt"),
                       tahoma(7), Qt::AlignHCenter);
        QFont bars = reportFont(QStringLiteral("Code 128"), 36);
        // Smoothing would put grey pixels along the edges of the bars, which a scanner needs
        // sharp.
        bars.setStyleStrategy(QFont::NoAntialias);
        p.setFont(bars);
        // The font draws the bars from encoded characters, so the digits are encoded first;
        // Latin-1 keeps each encoded byte as one character.
        p.drawText(QRect(band.x(), band.y() + 96, band.width(), 65), Qt::AlignHCenter | Qt::AlignVCenter,
                   QString::fromLatin1(uu_BarToCode128c(m_data.barcode.toLatin1())));
        drawReportText(p, QRect(band.x(), band.y() + 165, band.width(), 16), m_data.barcode,
                       reportFont(QStringLiteral("Arial"), 8), Qt::AlignHCenter);
    };

    // A line's ingredient rows carry the same lineNo, which makes them one group under one product
    // header.
    groupValue = [this](int row) { return QVariant(m_data.rows[row].lineNo); };
    // Allows 14 for each line of the allergen text plus 21 for the product: two lines make 49. The
    // height must follow the text that the draw callback below writes into the rest of the band.
    groupHeader.height = [this](int row) {
        const QString allergens = m_data.rows[row].allergens;
        return allergens.isEmpty() ? 21 : 14 * int(allergens.split(QLatin1Char('\n')).size()) + 21;
    };
    groupHeader.draw = [this, staff](QPainter& p, const QRect& band, int row) {
        const OrderTicketRow& r = m_data.rows[row];
        // Quantities up to 1 show no count; above that they are rounded to a whole number, so 2
        // gives "2x" and 2.5 gives "3x".
        const QString qty = r.quantity <= 1 ? QString() : its(std::llround(r.quantity)) + QStringLiteral("x");
        drawReportText(p, QRect(band.x(), band.y(), 28, 18), qty, tahoma(8, true), Qt::AlignRight);
        drawReportText(p, QRect(band.x() + 32, band.y(), band.width() - 32 - 70, 18), r.product, tahoma(8, true),
                       Qt::AlignLeft);
        if (!staff)
            drawReportText(p, QRect(band.right() - 70, band.y(), 70, 18), priceText(r.linePrice, true), tahoma(8, true),
                           Qt::AlignRight);
        if (!r.allergens.isEmpty())
            drawReportText(p, QRect(band.x() + 32, band.y() + 16, band.width() - 32, band.height() - 16), r.allergens,
                           tahoma(7), Qt::AlignLeft);
    };
    // A row without an ingredient takes no height, as its product is already in the group header.
    detail.height = [this](int row) { return m_data.rows[row].ingredient.isEmpty() ? 0 : 17; };
    detail.draw = [this, staff](QPainter& p, const QRect& band, int row) {
        const OrderTicketRow& r = m_data.rows[row];
        drawReportText(p, QRect(band.x() + 44, band.y(), band.width() - 44 - 60, band.height()), r.ingredient,
                       tahoma(8), Qt::AlignLeft);
        if (!staff)
            drawReportText(p, QRect(band.right() - 60, band.y(), 60, band.height()),
                           priceText(r.ingredientPrice, false), tahoma(8), Qt::AlignRight);
    };
    summary.height = [staff](int) { return staff ? 0 : 20; };
    summary.draw = [this](QPainter& p, const QRect& band, int) {
        drawReportText(p, band, m_printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), tahoma(8), Qt::AlignLeft);
    };
}
