/*
 * Prints two kinds of label for an order: small price labels, one row a page, and one long ticket
 * label made of bands. Both entry points read their printer and margins from the settings, load
 * the order's rows and hand a finished printout to printOut. LabelPrintout draws its page itself
 * in units of 1/96 inch and scales the painter to the device, while TicketLabelReport fills in the
 * callbacks of BandedReport, which calls them for the title, the groups and the summary.
 */
#include "printing/fm_printLabel.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "printing/BarcodeEncoders.h"
#include "printing/PrinterTarget.h"
#include "widgets/dm_branding.h"

#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kReportDpi = 96.0;

QString money(Currency value) { return QLocale().currencySymbol() + QStringLiteral(" ") + fts(value, 2); }

// A printer with its offsets in millimetres. printerSettings fills the fields by position, so
// their order must match its return statement.
struct Margins {
    PrinterTarget printer;
    double top = 0;
    double left = 0;
};

Margins printerSettings(const char* section)
{
    const IniFile settings(siteSettingsFile());
    return {PrinterTarget::read(settings, QLatin1String(section)),
            fileNumber(settings.readString(QLatin1String(section), QStringLiteral("TopMargin")), 0),
            fileNumber(settings.readString(QLatin1String(section), QStringLiteral("LeftMargin")), 0)};
}

} // namespace

LabelPrintout::LabelPrintout(QList<LabelRow> rows, bool individual, QString siteName, QDateTime printed)
    : m_rows(std::move(rows)), m_individual(individual), m_siteName(std::move(siteName)), m_printed(std::move(printed))
{}

// The label's fixed height whatever it holds: 36 mm at 203 dpi is 287 pixels.
int LabelPrintout::contentHeight(QPaintDevice& device) const { return int(36.0 / 25.4 * device.logicalDpiY()); }

void LabelPrintout::paintPage(QPainter& painter, QPaintDevice& device, int page) const
{
    // pageCount reports one page even without rows, so page 0 can be asked for when there is
    // nothing to draw; it then stays blank.
    if (page >= m_rows.size())
        return;
    const LabelRow& row = m_rows[page];
    painter.save();
    // From here on positions are in 1/96 inch: at 203 dpi the painter enlarges them about 2.11
    // times. The save and restore around the drawing keep this scale from piling up on the next
    // page.
    const double scale = device.logicalDpiY() / kReportDpi;
    painter.scale(scale, scale);
    // The margins are converted at 96 units per inch and not at the device's resolution, because
    // the painter is already scaled: 2 mm becomes 7 units.
    const int x = int(leftMarginMm / 25.4 * kReportDpi), y = int(topMarginMm / 25.4 * kReportDpi);
    // The 65 mm paper width in these units: 65 / 25.4 * 96 is 245.7. The margins shift the whole
    // block and do not narrow it.
    const int w = 246;
    drawReportText(painter, QRect(x, y, w, 14), m_siteName, reportFont(QStringLiteral("Tahoma"), 8), Qt::AlignHCenter);
    drawReportText(painter, QRect(x, y + 14, w, 16), row.product, reportFont(QStringLiteral("Tahoma"), 8, true),
                   Qt::AlignHCenter);
    QString bars;
    QString family;
    // Both names stay empty when the EAN-13 encoder throws, since the family is set after the
    // encoding; the text below is still drawn.
    try {
        if (m_individual) {
            bars = uu_BarToCodeEAN13(row.barcode);
            DebugOut(QStringLiteral("label barcode: ") + bars, 1);
            family = QStringLiteral("Code EAN13");
        } else {
            bars = QString::fromLatin1(uu_BarToCode128c(row.barcode.toLatin1()));
            family = QStringLiteral("Code 128");
        }
    } catch (const std::invalid_argument& error) {
        // A product without a proper EAN-13 gets its label without bars, and the reason logged.
        DebugOut(QString::fromStdString(error.what()), 0);
    }
    QFont barFont = reportFont(family, 22);
    // Smoothing would give the bars grey edges; without it they stay purely black and white.
    barFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(barFont);
    painter.drawText(QRect(x, y + 32, w, 44), Qt::AlignHCenter | Qt::AlignVCenter, bars);
    if (!m_individual)
        drawReportText(painter, QRect(x, y + 76, w, 12), row.barcode, reportFont(QStringLiteral("Arial"), 6),
                       Qt::AlignHCenter);
    drawReportText(painter, QRect(x, y + 90, w - 4, 26), money(row.price),
                   reportFont(QStringLiteral("Tahoma"), 16, true), Qt::AlignRight);
    drawReportText(painter, QRect(x, y + 118, w, 14), m_printed.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                   reportFont(QStringLiteral("Tahoma"), 7), Qt::AlignLeft);
    painter.restore();
}

QImage monochromeLogo(const QImage& picture, int width, int height)
{
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(Qt::white);
    // Returns a white image of the requested size, before the division by the picture's height.
    if (picture.isNull() || picture.height() == 0)
        return logo;
    // The height decides the scale and the width follows: a 200 x 100 picture for a height of 36
    // becomes 72 x 36. With a requested width of 250, the other 178 columns take the background
    // colour; a picture that scales wider than the request is cut off on the right.
    const double scale = double(height) / picture.height();
    const QImage scaled = picture.scaled(int(std::lround(picture.width() * scale)), height, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    // The area right of the logo takes the logo's own background.
    logo.fill(scaled.pixelColor(0, scaled.height() - 1));
    QPainter p(&logo);
    p.drawImage(0, 0, scaled);
    // The painter has to be finished before the loop below reads and writes the image's pixels
    // directly.
    p.end();
    for (int yy = 0; yy < logo.height(); ++yy)
        for (int xx = 0; xx < logo.width(); ++xx) {
            const QRgb c = logo.pixel(xx, yy);
            // Packs the colour with red in the lowest byte and blue in the third, the reverse of
            // QRgb: pure red becomes 0x0000FF.
            const uint32_t colour = uint32_t(qRed(c)) | (uint32_t(qGreen(c)) << 8) | (uint32_t(qBlue(c)) << 16);
            logo.setPixel(xx, yy, IsBlack(colour) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    // The pixels are already pure black or white, so going down to one bit per pixel has no shades
    // left to dither.
    return logo.convertToFormat(QImage::Format_Mono);
}

// The callbacks capture this and read the members when they are called, so the report must stay in
// place until printing is over; a copy's callbacks would still point at the original.
TicketLabelReport::TicketLabelReport(OrderTicketData data, QString siteName, QImage logo, QDateTime printed)
    : m_data(std::move(data)), m_siteName(std::move(siteName)), m_logo(std::move(logo)), m_printed(std::move(printed))
{
    reportKind = QStringLiteral("ticket-label");
    // Counts the member's rows, because the parameter has been moved from by now.
    rowCount = int(m_data.rows.size());
    // Room for the logo at 63 to 99, the site name at 104 to 122 and the ticket number at 126 to
    // 154, with blank space above and below.
    title.height = [](int) { return 189; };
    title.draw = [this](QPainter& p, const QRect& band, int) {
        p.drawImage(QRect(band.x(), band.y() + 63, band.width(), 36), monochromeLogo(m_logo, band.width(), 36));
        drawReportText(p, QRect(band.x(), band.y() + 104, band.width(), 18), m_siteName,
                       reportFont(QStringLiteral("Tahoma"), 10), Qt::AlignLeft);
        drawReportText(p, QRect(band.x(), band.y() + 126, band.width(), 28),
                       QStringLiteral("Ticket #") + its(m_data.dayNumber),
                       reportFont(QStringLiteral("Tahoma"), 14, true), Qt::AlignLeft);
    };
    // Rows are grouped by line number, and the product is printed by the group's header.
    groupValue = [this](int row) { return QVariant(m_data.rows[row].lineNo); };
    groupHeader.height = [](int) { return 18; };
    groupHeader.draw = [this](QPainter& p, const QRect& band, int row) {
        const OrderTicketRow& r = m_data.rows[row];
        // A quantity of one or less prints no count. Larger ones are rounded to a whole number,
        // halves upwards: 2 prints "2x" and 2.5 prints "3x".
        const QString qty = r.quantity <= 1 ? QString() : its(std::llround(r.quantity)) + QStringLiteral("x");
        drawReportText(p, QRect(band.x(), band.y(), 28, band.height()), qty,
                       reportFont(QStringLiteral("Tahoma"), 8, true), Qt::AlignRight);
        drawReportText(p, QRect(band.x() + 32, band.y(), band.width() - 32, band.height()), r.product,
                       reportFont(QStringLiteral("Tahoma"), 8, true), Qt::AlignLeft);
    };
    summary.height = [](int) { return 110; };
    summary.draw = [this](QPainter& p, const QRect& band, int) {
        drawReportText(p, QRect(band.x(), band.y(), band.width(), 16),
                       its(std::llround(m_data.totalItems)) + QStringLiteral(" item(s)"),
                       reportFont(QStringLiteral("Tahoma"), 8, true), Qt::AlignRight);
        QFont bars = reportFont(QStringLiteral("Code 128"), 36);
        // As on the price labels, the bars need hard edges.
        bars.setStyleStrategy(QFont::NoAntialias);
        p.setFont(bars);
        p.drawText(QRect(band.x(), band.y() + 18, band.width(), 60), Qt::AlignHCenter | Qt::AlignVCenter,
                   QString::fromLatin1(uu_BarToCode128c(m_data.barcode.toLatin1())));
        drawReportText(p, QRect(band.x(), band.y() + 78, band.width(), 14), m_data.barcode,
                       reportFont(QStringLiteral("Arial"), 8), Qt::AlignHCenter);
        drawReportText(p, QRect(band.x(), band.y() + 94, band.width(), 14),
                       m_printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                       reportFont(QStringLiteral("Tahoma"), 7), Qt::AlignLeft);
    };
}

void printLabel(int orderKey)
{
    const Margins m = printerSettings("LabelPrinter");
    // The same flag goes to the row query and to the printout, so the barcodes loaded suit the
    // encoder that paintPage picks.
    const bool individual = dm->settings().printIndividualLabels;
    LabelPrintout labels(Labels::rows(dm->conx(), orderKey, individual), individual, dm->settings().siteName,
                         Clock::now());
    labels.topMarginMm = m.top;
    labels.leftMarginMm = m.left;
    printOut(labels, m.printer);
}

void printLabel2(int orderKey)
{
    const Margins m = printerSettings("TicketPrinter");
    TicketLabelReport report(OrderTicket::load(dm->conx(), orderKey), dm->settings().siteName,
                             Branding::image(dm->Branding()).toImage(), Clock::now());
    report.topMargin = m.top;
    // The setting adds to a fixed left margin of 5: a LeftMargin of 3 gives 8.
    report.leftMargin = 5 + m.left;
    printOut(report, m.printer);
}
