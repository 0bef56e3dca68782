#pragma once

class QWidget;

// Opening and closing shifts, and the day end. They sit with the cash declarations rather than
// in the data module because they ask for a count and print.

// Makes sure a shift is open: when none is, asks for the opening float and opens one. True when a
// shift is open afterwards.
bool OpenShift(int operatorKey);

// Closes the open shift after the closing float is declared, printing the shift's reconciliation
// and department reports when asked. True when no shift was open or it was closed.
bool CloseShift(int operatorKey, bool doReports);

// The day end: imports first, the shift closed with its closing float, the day closed and its
// reports printed, the day-end file for head office written and archived, abandoned orders
// cancelled, and the day-end summary printed. True only when an open day was closed.
bool CloseDay(int operatorKey);

// How long an order must have been left alone before the day end takes it for abandoned: the
// stale-order age of the cleanup, an hour when the cleanup is off.
int staleOrderAge();
