#include "printing/TicketPrinter.h"

#include "printing/TicketText.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

namespace {

constexpr int kTop = 20;
constexpr int kLeft = 10;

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
    return QFont(font, &device);
}

// One line as it is laid out: its text, type, font and the height it advances.
struct Laid {
    QString text;
    TLineType type;
    QFont font;
    int advance;
};

QList<Laid> layOut(const QStringList& lines, QPaintDevice& device)
{
    QList<Laid> laid;
    for (QString line : lines) {
        const TLineType type = LineType(line);
        const QFont font = fontFor(type, device);
        const int h = QFontMetrics(font, &device).height();
        if (type == ltH2)
            line = QStringLiteral("  ") + line + QStringLiteral("  ");
        laid.append({line, type, font, type == ltH1 || type == ltH2 ? 2 * h : h});
    }
    return laid;
}

} // namespace

TicketPrintout::TicketPrintout(QStringList lines, QString kind) : m_lines(std::move(lines)), m_kind(std::move(kind)) {}

int TicketPrintout::contentHeight(QPaintDevice& device) const
{
    int y = kTop;
    for (const Laid& l : layOut(m_lines, device))
        y += l.advance;
    return y;
}

void TicketPrintout::paint(QPainter& painter, QPaintDevice& device) const
{
    const int pageWidth = device.width();
    int y = kTop;
    for (const Laid& l : layOut(m_lines, device)) {
        painter.setFont(l.font);
        const QFontMetrics metrics(l.font, &device);
        const int width = metrics.horizontalAdvance(l.text);
        const int x = l.type == ltPlain ? kLeft : (pageWidth - width) / 2 + kLeft;
        if (l.type == ltH2) {
            painter.fillRect(QRect(x, y, width, metrics.height()), Qt::black);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(Qt::black);
        }
        painter.drawText(x, y + metrics.ascent(), l.text);
        y += l.advance;
    }
}

PrintResult PrintTicket(const QStringList& lines, const QString& printerName)
{
    return printOut(TicketPrintout(lines), printerName);
}
