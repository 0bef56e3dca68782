/*
 * Produces the tickets, labels and order files that confirmed orders still owe. Each output is
 * claimed first, then printed or written, and then marked done, or released if that failed.
 * finishPendingOutputs sends everything this till owes through the same path.
 */
#include "ordering/OrderOutputs.h"

#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "ordering/OrderReview.h"
#include "printing/fm_printLabel.h"
#include "printing/fm_printReceipt.h"

bool produceOutput(int orderKey, PendingOutputs::Kind kind)
{
    if (!PendingOutputs::claim(dm->conx(), orderKey, kind, dm->settings().tillName))
        return false;
    try {
        switch (kind) {
        case PendingOutputs::Ticket: printReceipt(orderKey, ptTicket); break;
        case PendingOutputs::StaffTicket: printReceipt(orderKey, ptStaffTicket); break;
        case PendingOutputs::PrepTicket: printReceipt(orderKey, ptPrepPrinter); break;
        case PendingOutputs::Receipt: printReceipt(orderKey, ptReceipt); break;
        case PendingOutputs::Label: printLabel(orderKey); break;
        case PendingOutputs::TicketLabel: printLabel2(orderKey); break;
        case PendingOutputs::OrderFile:
            OrderReview::writeOrderFile(dm->conx(), orderKey, dm->settings().localDataFolder);
            break;
        }
    } catch (...) {
        // The claim is given back for an exception of whatever type, before the caller sees it, so
        // that the output can be claimed again.
        PendingOutputs::release(dm->conx(), orderKey, kind);
        throw;
    }
    PendingOutputs::done(dm->conx(), orderKey, kind);
    return true;
}

int finishPendingOutputs()
{
    int left = 0;
    for (const PendingOutputs::Pending& due : PendingOutputs::owedBy(dm->conx(), dm->settings().tillName)) {
        // The try block sits inside the loop so that one failure does not stop the rest. With
        // three outputs due and the second failing, the third is still tried and the result is 1.
        try {
            if (!produceOutput(due.orderKey, due.kind))
                continue; // another program of this till is producing it
            DebugOut(QStringLiteral("Output %1 of order %2 done after the start").arg(due.kind).arg(due.orderKey), 0);
        } catch (const std::exception& error) {
            ++left;
            DebugOut(QStringLiteral("Output %1 of order %2 still due: %3")
                         .arg(due.kind)
                         .arg(due.orderKey)
                         .arg(QString::fromStdString(error.what())),
                     0);
        }
    }
    return left;
}
