/*
 * Lays out an order ticket for 80 mm paper as bands: a title, a header for an order line, a detail
 * for an ingredient and a closing print time. The constructor draws nothing; it sets the functions
 * that later measure and draw each band. Measuring and drawing rely on the same fonts and widths,
 * so a change in one has to be made in the other. A staff ticket leaves out the prices, the
 * barcode, the confirmation text and the print time.
 */
#include "printing/OrderTicketReport.h"

#include "common/uUtils.h"
#include "printing/BarcodeEncoders.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont tahoma(int points, bool bold = false) { return reportFont(QStringLiteral("Tahoma"), points, bold); }

QString priceText(Currency value, bool currencySymbol)
{
    // A zero price prints as nothing, which leaves the price column blank.
    if (value == Currency())
        return {};
    const QString amount = fts(value, 2);
    return currencySymbol ? QLocale().currencySymbol() + QStringLiteral(" ") + amount : amount;
}

} // namespace

OrderTicketReport::OrderTicketReport(OrderTicketData data, TPrintType type, QString siteName, QDateTime printed)
    : m_data(std::move(data)), m_type(type), m_siteName(std::move(siteName)), m_printed(std::move(printed))
{
    reportKind = QStringLiteral("order-ticket");
    paperWidth = 80;
    // Counted from the member, because the parameter has been moved from. The functions below
    // capture this object's address, so it must not be copied or moved while they are in use.
    rowCount = int(m_data.rows.size());
    const bool staff = m_type == ptStaffTicket;

    // The same height serves both kinds of ticket. The lowest text, the barcode digits, ends at
    // 165 + 16 = 181.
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
        // Without smoothing the bars keep hard black edges, with no grey fringe to be turned black
        // or white on the way to a one-bit printer.
        bars.setStyleStrategy(QFont::NoAntialias);
        p.setFont(bars);
        p.drawText(QRect(band.x(), band.y() + 96, band.width(), 65), Qt::AlignHCenter | Qt::AlignVCenter,
                   QString::fromLatin1(uu_BarToCode128c(m_data.barcode.toLatin1())));
        drawReportText(p, QRect(band.x(), band.y() + 165, band.width(), 16), m_data.barcode,
                       reportFont(QStringLiteral("Arial"), 8), Qt::AlignHCenter);
    };

    // Rows of one order line share its number, and so fall under one header.
    groupValue = [this](int row) { return QVariant(m_data.rows[row].lineNo); };
    // Each band is as high as its texts wrap to, so a long product or ingredient never runs into
    // the next band.
    groupHeader.height = [this, staff](int row) {
        const OrderTicketRow& r = m_data.rows[row];
        // A product that fits on one line counts at least 18, so its band is 18 + 3 = 21 high when
        // there are no allergens.
        const int product = std::max(18, reportTextHeight(r.product, tahoma(8, true), productWidth(staff)));
        const int allergens = r.allergens.isEmpty() ? 0 : reportTextHeight(r.allergens, tahoma(7), bandWidth() - 32);
        return product + 3 + allergens;
    };
    groupHeader.draw = [this, staff](QPainter& p, const QRect& band, int row) {
        const OrderTicketRow& r = m_data.rows[row];
        // A quantity of 1 or less prints nothing; 2 prints as "2x".
        const QString qty = r.quantity <= 1 ? QString() : its(std::llround(r.quantity)) + QStringLiteral("x");
        drawReportText(p, QRect(band.x(), band.y(), 28, 18), qty, tahoma(8, true), Qt::AlignRight);
        // Measured just as in the height function, so the allergens start right below the last
        // line of a wrapped product name.
        const int productHeight = std::max(18, reportTextHeight(r.product, tahoma(8, true), productWidth(staff)));
        drawReportText(p, QRect(band.x() + 32, band.y(), productWidth(staff), productHeight), r.product,
                       tahoma(8, true), Qt::AlignLeft);
        if (!staff)
            drawReportText(p, QRect(band.right() - 70, band.y(), 70, 18), priceText(r.linePrice, true), tahoma(8, true),
                           Qt::AlignRight);
        if (!r.allergens.isEmpty())
            drawReportText(
                p, QRect(band.x() + 32, band.y() + productHeight, band.width() - 32, band.height() - productHeight),
                r.allergens, tahoma(7), Qt::AlignLeft);
    };
    detail.height = [this](int row) {
        const QString& ingredient = m_data.rows[row].ingredient;
        // A row without an ingredient gets no height, so a plain product shows its header alone.
        return ingredient.isEmpty() ? 0 : std::max(17, reportTextHeight(ingredient, tahoma(8), ingredientWidth()) + 2);
    };
    detail.draw = [this, staff](QPainter& p, const QRect& band, int row) {
        const OrderTicketRow& r = m_data.rows[row];
        drawReportText(p, QRect(band.x() + 44, band.y(), ingredientWidth(), band.height()), r.ingredient, tahoma(8),
                       Qt::AlignLeft);
        if (!staff)
            drawReportText(p, QRect(band.right() - 60, band.y(), 60, band.height()),
                           priceText(r.ingredientPrice, false), tahoma(8), Qt::AlignRight);
    };
    summary.height = [staff](int) { return staff ? 0 : 20; };
    summary.draw = [this](QPainter& p, const QRect& band, int) {
        drawReportText(p, band, m_printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), tahoma(8), Qt::AlignLeft);
    };
}

// 32 is kept for the quantity on the left and 70 for the price on the right. A staff ticket has no
// price, so the name gets that width as well.
int OrderTicketReport::productWidth(bool staff) const { return bandWidth() - 32 - (staff ? 0 : 70); }

// 44 is the indent and 60 the price column. The column is kept free on a staff ticket too, so
// ingredients wrap alike on both kinds.
int OrderTicketReport::ingredientWidth() const { return bandWidth() - 44 - 60; }
