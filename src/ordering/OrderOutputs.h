#pragma once

#include "ordering/PendingOutputs.h"

// Prints or writes one output of a confirmed order (ticket, label, order file) and then
// removes its record. Throws what the printer or the file write throws; the record then stays.
void produceOutput(int orderKey, PendingOutputs::Kind kind);

// Produces every output still due, such as those of an order confirmed just before a crash. A
// failure is logged and the output stays due for the next start. Returns how many are left.
int finishPendingOutputs();
