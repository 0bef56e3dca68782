#pragma once

#include <QSqlDatabase>
#include <QString>

// The cash drawer on the receipt printer's drawer port ([ReceiptPrinter] with Protocol=ESC/POS;
// DrawerPin 2 or 5, DrawerOnMs and DrawerOffMs, defaults 2, 100 and 500).
namespace CashDrawer {

// Whether the order's payments took cash or gave change (cash-back included): the drawer
// opens for such a sale, never for one paid by card alone.
bool tookCash(const QSqlDatabase& db, int orderKey);

// Sends the drawer's pulse at once (it opens whether the printer has paper or not) and journals
// the opening, or that it failed, with its reason and order (0: none). False when the site has
// no ESC/POS receipt printer to open it.
bool open(const QSqlDatabase& db, const QString& reason, int orderKey = 0);

} // namespace CashDrawer
