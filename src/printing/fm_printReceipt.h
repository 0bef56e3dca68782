#pragma once

// What printReceipt prints for one order.
enum TPrintType { ptTicket = 0, ptReceipt = 1, ptStaffTicket = 2, ptIngredients = 3, ptLabel = 4, ptPrepPrinter = 5 };

// Prints the paid receipt (receipt printer) or the preparation ticket of the lines not printed
// before (preparation printer; the lines are then marked printed). The order tickets of the
// other types are banded reports that come with the report renderer; asking for one reports
// that it is not available.
void printReceipt(int orderKey, TPrintType printType);
