#pragma once

// What printReceipt prints for one order.
enum TPrintType { ptTicket = 0, ptReceipt = 1, ptStaffTicket = 2, ptIngredients = 3, ptLabel = 4, ptPrepPrinter = 5 };

// Prints the paid receipt (receipt printer), the preparation ticket of the lines not printed
// before (preparation printer; the lines are then marked printed), or the order ticket of the
// other types (ticket printer, with its margins).
void printReceipt(int orderKey, TPrintType printType);

// Prints the order's preparation tickets again, every line on each, marked "REPRINT": the
// stations' and the preparation printer's, as they were sent. Marks nothing. False when the
// order has nothing for the kitchen.
bool reprintPreparationTickets(int orderKey);
