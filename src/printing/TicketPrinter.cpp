/*
 * Turns tagged text lines into a one-page roll printout. Measuring and painting both send the
 * lines through layOut with the same text width, so the height reported for the page is the height
 * the painting uses. PrintTicket wraps the lines in a TicketPrintout and passes it to printOut for
 * the chosen printer.
 */
#include "printing/TicketPrinter.h"

#include "printing/TicketText.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr int kTop = 20;

// Truncates to whole pixels: 4 mm at 203 dpi is 31.97 and gives 31.
int devicePixels(double mm, const QPaintDevice& device) { return int(mm / 25.4 * device.logicalDpiX()); }

QFont fontFor(TLineType type, QPaintDevice& device)
{
    QFont font;
    switch (type) {
    case ltH1: font = QFont(QStringLiteral("Arial Black"), 14, QFont::Black); break;
    case ltH2: font = QFont(QStringLiteral("Arial Black"), 12, QFont::Black); break;
    case ltH3: font = QFont(QStringLiteral("Arial Unicode MS"), 10, QFont::Bold); break;
    case ltPlain:
        font = QFont(QStringLiteral("Lucida Sans Typewriter"), 8);
        font.setStyleHint(QFont::TypeWriter);
        break;
    }
    // Ties the font to the device, so its point size is resolved at the printer's resolution and
    // not the screen's.
    return QFont(font, &device);
}

// One line as it is laid out: its text, type, font and the height it advances.
struct Laid {
    QString text;
    TLineType type;
    QFont font;
    int advance;
};

// The lines with their fonts; plain lines share one font, made smaller when the widest of them
// would not fit `width`.
QList<Laid> layOut(const QStringList& lines, QPaintDevice& device, int width)
{
    QFont plain = fontFor(ltPlain, device);
    int widestPlain = 0;
    for (QString line : lines) // LineType takes the tag off its argument
        if (LineType(line) == ltPlain)
            widestPlain = std::max(widestPlain, QFontMetrics(plain, &device).horizontalAdvance(line));
    // Shrinks in proportion, with 2% to spare: 8 pt with a widest line of 600 pixels in a width of
    // 540 becomes 8 * 540 / 600 * 0.98, about 7.06 pt. The width test keeps margins as wide as the
    // paper from producing a zero or negative size.
    if (widestPlain > width && width > 0)
        plain.setPointSizeF(plain.pointSizeF() * width / widestPlain * 0.98);
    QList<Laid> laid;
    for (QString line : lines) {
        const TLineType type = LineType(line);
        const QFont font = type == ltPlain ? plain : fontFor(type, device);
        const int h = QFontMetrics(font, &device).height();
        // The spaces are part of the measured text, so the black band reaches past the words on
        // both sides.
        if (type == ltH2)
            line = QStringLiteral("  ") + line + QStringLiteral("  ");
        // The two larger headings advance twice their height, which leaves an empty line below
        // them.
        laid.append({line, type, font, type == ltH1 || type == ltH2 ? 2 * h : h});
    }
    return laid;
}

} // namespace

TicketPrintout::TicketPrintout(QStringList lines, QString kind, RollMargins margins)
    : m_lines(std::move(lines)), m_kind(std::move(kind)), m_margins(margins)
{}

int TicketPrintout::textWidth(const QPaintDevice& device) const
{
    // From the paper, not the device: the page is sized only after the content is measured.
    return devicePixels(paperWidthMm() - m_margins.left - m_margins.right, device);
}

int TicketPrintout::contentHeight(QPaintDevice& device) const
{
    int y = kTop;
    for (const Laid& l : layOut(m_lines, device, textWidth(device)))
        y += l.advance;
    return y;
}

void TicketPrintout::paint(QPainter& painter, QPaintDevice& device) const
{
    const int left = devicePixels(m_margins.left, device);
    const int available = textWidth(device);
    int y = kTop;
    for (const Laid& l : layOut(m_lines, device, available)) {
        painter.setFont(l.font);
        const QFontMetrics metrics(l.font, &device);
        const int width = metrics.horizontalAdvance(l.text);
        // A heading 300 pixels wide in 500 available starts 100 pixels right of the left margin.
        const int x = l.type == ltPlain ? left : left + (available - width) / 2;
        if (l.type == ltH2) {
            painter.fillRect(QRect(x, y, width, metrics.height()), Qt::black);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(Qt::black);
        }
        // drawText places the baseline while y is the top of the line, hence the added ascent.
        painter.drawText(x, y + metrics.ascent(), l.text);
        y += l.advance;
    }
}

PrintResult PrintTicket(const QStringList& lines, const QString& printerName, RollMargins margins)
{
    return printOut(TicketPrintout(lines, QStringLiteral("ticket"), margins), printerName);
}

PrintResult PrintTicket(const QStringList& lines, const PrinterTarget& target, RollMargins margins)
{
    return printOut(TicketPrintout(lines, QStringLiteral("ticket"), margins), target);
}
