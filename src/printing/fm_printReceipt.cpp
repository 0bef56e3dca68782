/*
 * Chooses the content and the printer for each kind of order printout. The settings are loaded
 * into a Printers object for the job, then the text comes from ReceiptText for receipts and
 * kitchen tickets, or from OrderTicketReport for the other types. Kitchen tickets, new or
 * reprinted, share one routine that splits the order's lines between the stations and the
 * preparation printer; only the new ones are marked as printed afterwards.
 */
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

namespace {

// The printers and margins of the settings, read afresh for every printout.
struct Printers {
    // The receipt printer is read with the ticket printer's name at hand, and the preparation
    // printer with the receipt printer's.
    Printers()
        : settings(siteSettingsFile()), ticket(PrinterTarget::read(settings, QStringLiteral("TicketPrinter"))),
          receipt(PrinterTarget::read(settings, QStringLiteral("ReceiptPrinter"), ticket.name)),
          prep(PrinterTarget::read(settings, QStringLiteral("PrepPrinter"), receipt.name))
    {
        // [TicketPrinter] LeftMargin and RightMargin (mm) keep the text off the roll's edges.
        margins.left = fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("LeftMargin")),
                                  margins.left);
        margins.right = fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("RightMargin")),
                                   margins.right);
    }
    const IniFile settings;
    // Members are initialised in the order of declaration, so settings must stay above the
    // printers, and ticket, receipt and prep must keep this order, as each later one uses the name
    // before it.
    const PrinterTarget ticket, receipt, prep;
    RollMargins margins;
};

using KitchenTicket = QStringList (*)(const QSqlDatabase&, int, const QDateTime&, const std::function<bool(int)>&,
                                      const QString&);

// Each station gets the ticket of its departments' lines, the preparation printer that of the
// rest; true when anything was printed.
bool printKitchenTickets(const Printers& printers, int orderKey, KitchenTicket ticketOf)
{
    const QList<PrintStation> stations = PrintStation::read(printers.settings);
    // Taken once, so the tickets of one run carry the same time.
    const QDateTime now = Clock::now();
    bool printed = false;
    for (const PrintStation& station : stations) {
        const QStringList lines = ticketOf(
            dm->conx(), orderKey, now, [&](int department) { return station.departments.contains(department); },
            station.name);
        if (!lines.isEmpty()) {
            PrintTicket(lines, station.printer, printers.margins);
            printed = true;
        }
    }
    // With stations taking departments 1 and 2, a line of department 5 lands here. A department
    // listed by two stations is printed at both, and not here.
    const QStringList rest = ticketOf(
        dm->conx(), orderKey, now, [&](int department) { return !PrintStation::anyTakes(stations, department); }, {});
    if (!rest.isEmpty()) {
        PrintTicket(rest, printers.prep, printers.margins);
        printed = true;
    }
    return printed;
}

} // namespace

bool reprintPreparationTickets(int orderKey)
{
    return printKitchenTickets(Printers(), orderKey, ReceiptText::preparationReprint);
}

void printReceipt(int orderKey, TPrintType printType)
{
    const Printers printers;
    const IniFile& settings = printers.settings;
    const RollMargins& margins = printers.margins;

    switch (printType) {
    case ptReceipt:
        PrintTicket(ReceiptText::paidReceipt(dm->conx(), orderKey, ReceiptText::siteDetailsHeader(settings)),
                    printers.receipt, margins);
        return;
    case ptPrepPrinter:
        // Marking waits until the stations and the preparation printer have had their turn:
        // preparationTicket leaves out marked lines, so marking earlier would empty the tickets
        // still to come.
        if (printKitchenTickets(printers, orderKey, ReceiptText::preparationTicket))
            ReceiptText::markLinesPrinted(dm->conx(), orderKey);
        return;
    case ptTicket:
    case ptStaffTicket:
    case ptIngredients:
    case ptLabel: {
        OrderTicketReport report(OrderTicket::load(dm->conx(), orderKey), printType, dm->settings().siteName,
                                 Clock::now());
        // Printers holds only the side margins, so the top margin is read here.
        report.topMargin =
            fileNumber(settings.readString(QStringLiteral("TicketPrinter"), QStringLiteral("TopMargin")), 0);
        report.leftMargin = margins.left;
        report.rightMargin = margins.right;
        printOut(report, printers.ticket);
        return;
    }
    }
}
