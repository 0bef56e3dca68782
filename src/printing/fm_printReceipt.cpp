#include "printing/fm_printReceipt.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "printing/OrderTicketReport.h"
#include "printing/ReceiptText.h"
#include "printing/TicketPrinter.h"

void printReceipt(int orderKey, TPrintType printType)
{
    // Printer settings are read afresh for every printout.
    const IniFile settings(siteSettingsFile());
    const QString ticketPrinter = settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("Name"));
    const QString receiptPrinter =
        settings.readString(QStringLiteral("ReceiptPrinter"), QStringLiteral("Name"), ticketPrinter);
    const QString prepPrinter =
        settings.readString(QStringLiteral("PrepPrinter"), QStringLiteral("Name"), receiptPrinter);

    switch (printType) {
    case ptReceipt:
        PrintTicket(ReceiptText::paidReceipt(dm->conx(), orderKey, ReceiptText::siteDetailsHeader(settings)),
                    receiptPrinter);
        return;
    case ptPrepPrinter: {
        const QStringList lines = ReceiptText::preparationTicket(dm->conx(), orderKey, Clock::now());
        if (lines.isEmpty())
            return;
        PrintTicket(lines, prepPrinter);
        ReceiptText::markLinesPrinted(dm->conx(), orderKey);
        return;
    }
    case ptTicket:
    case ptStaffTicket:
    case ptIngredients:
    case ptLabel: {
        OrderTicketReport report(OrderTicket::load(dm->conx(), orderKey), printType, dm->settings().siteName,
                                 Clock::now());
        report.topMargin = stf(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("TopMargin")), 0);
        report.leftMargin = stf(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("LeftMargin")), 0);
        printOut(report, ticketPrinter);
        return;
    }
    }
}
