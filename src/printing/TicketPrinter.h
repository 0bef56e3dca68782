#pragma once

#include "printing/PrintOutput.h"

#include <QStringList>

// A list of text lines printed as one page of a receipt roll; lines tagged "<h1>" (or "@"),
// "<h2>" and "<h3>" are centred headings, "<h2>" white on a black band.
class TicketPrintout : public Printout {
public:
    explicit TicketPrintout(QStringList lines, QString kind = QStringLiteral("ticket"));
    QString kind() const override { return m_kind; }
    int contentHeight(QPaintDevice& device) const override;
    void paint(QPainter& painter, QPaintDevice& device) const override;

private:
    QStringList m_lines;
    QString m_kind;
};

// Prints the lines on the printer of that name (the default printer when unknown).
PrintResult PrintTicket(const QStringList& lines, const QString& printerName);
