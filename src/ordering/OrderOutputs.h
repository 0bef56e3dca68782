#pragma once

#include "ordering/PendingOutputs.h"

// Claims one output of a confirmed order (ticket, label, order file) for this till, prints or
// writes it and then removes its record. False when it is not this till's to produce (another
// till owes it, or it is being produced). Throws what the printer or the file write throws; the
// record then stays.
bool produceOutput(int orderKey, PendingOutputs::Kind kind);

// Produces every output still due that this till owes, such as those of an order confirmed just
// before a crash. A failure is logged and the output stays due for the next start. Returns how
// many failed.
int finishPendingOutputs();
