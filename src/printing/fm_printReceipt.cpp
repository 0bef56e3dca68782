#include "printing/fm_printReceipt.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "printing/OrderTicketReport.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterTarget.h"
#include "printing/ReceiptText.h"
#include "printing/TicketPrinter.h"

void printReceipt(int orderKey, TPrintType printType)
{
    // Printer settings are read afresh for every printout.
    const IniFile settings(siteSettingsFile());
    const PrinterTarget ticketPrinter = PrinterTarget::read(settings, QStringLiteral("TicketPrinter"));
    const PrinterTarget receiptPrinter =
        PrinterTarget::read(settings, QStringLiteral("ReceiptPrinter"), ticketPrinter.name);
    const PrinterTarget prepPrinter = PrinterTarget::read(settings, QStringLiteral("PrepPrinter"), receiptPrinter.name);

    // [TicketPrinter] LeftMargin and RightMargin (mm) keep the text off the roll's edges.
    RollMargins margins;
    margins.left =
        fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("LeftMargin")), margins.left);
    margins.right =
        fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("RightMargin")), margins.right);

    switch (printType) {
    case ptReceipt:
        PrintTicket(ReceiptText::paidReceipt(dm->conx(), orderKey, ReceiptText::siteDetailsHeader(settings)),
                    receiptPrinter, margins);
        return;
    case ptPrepPrinter: {
        // Each station gets the new lines of its departments; the preparation printer the rest.
        const QList<PrintStation> stations = PrintStation::read(settings);
        const QDateTime now = Clock::now();
        bool printed = false;
        for (const PrintStation& station : stations) {
            const QStringList lines = ReceiptText::preparationTicket(
                dm->conx(), orderKey, now, [&](int department) { return station.departments.contains(department); },
                station.name);
            if (!lines.isEmpty()) {
                PrintTicket(lines, station.printer, margins);
                printed = true;
            }
        }
        const QStringList rest = ReceiptText::preparationTicket(
            dm->conx(), orderKey, now, [&](int department) { return !PrintStation::anyTakes(stations, department); });
        if (!rest.isEmpty()) {
            PrintTicket(rest, prepPrinter, margins);
            printed = true;
        }
        if (printed)
            ReceiptText::markLinesPrinted(dm->conx(), orderKey);
        return;
    }
    case ptTicket:
    case ptStaffTicket:
    case ptIngredients:
    case ptLabel: {
        OrderTicketReport report(OrderTicket::load(dm->conx(), orderKey), printType, dm->settings().siteName,
                                 Clock::now());
        report.topMargin =
            fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("TopMargin")), 0);
        report.leftMargin = margins.left;
        report.rightMargin = margins.right;
        printOut(report, ticketPrinter);
        return;
    }
    }
}
