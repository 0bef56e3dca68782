#pragma once

struct PrinterTarget;

#include "printing/PrintOutput.h"

#include <QStringList>

// The side margins of a receipt roll in millimetres, so no text runs into the unprintable edge
// of the paper (an 80 mm roll has about 72 mm that a printer can reach).
struct RollMargins {
    double left = 4;
    double right = 4;
};

// A list of text lines printed as one page of a receipt roll, within its margins; plain lines
// too wide for the space between the margins are set smaller to fit; lines tagged "<h1>" (or "@"),
// "<h2>" and "<h3>" are centred headings, "<h2>" white on a black band.
class TicketPrintout : public Printout {
public:
    explicit TicketPrintout(QStringList lines, QString kind = QStringLiteral("ticket"), RollMargins margins = {});
    QString kind() const override { return m_kind; }
    int contentHeight(QPaintDevice& device) const override;
    void paint(QPainter& painter, QPaintDevice& device) const override;

private:
    int textWidth(const QPaintDevice& device) const; // between the margins, in device pixels

    QStringList m_lines;
    QString m_kind;
    RollMargins m_margins;
};

// Prints the lines on the printer of that name (the default printer when unknown).
PrintResult PrintTicket(const QStringList& lines, const QString& printerName, RollMargins margins = {});
PrintResult PrintTicket(const QStringList& lines, const PrinterTarget& target, RollMargins margins = {});
