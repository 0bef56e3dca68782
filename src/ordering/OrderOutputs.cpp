#include "ordering/OrderOutputs.h"

#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "ordering/OrderReview.h"
#include "printing/fm_printLabel.h"
#include "printing/fm_printReceipt.h"

void produceOutput(int orderKey, PendingOutputs::Kind kind)
{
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
    PendingOutputs::done(dm->conx(), orderKey, kind);
}

int finishPendingOutputs()
{
    int left = 0;
    for (const PendingOutputs::Pending& due : PendingOutputs::all(dm->conx())) {
        try {
            produceOutput(due.orderKey, due.kind);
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
