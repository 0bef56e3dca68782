// Every transaction the program starts without naming its own parameters is read committed.
//
// Qt's Firebird driver starts its transactions (explicit ones and the one around each
// statement outside a transaction) with no transaction parameters, which the engine takes as
// a snapshot: a till that keeps a transaction open would not see the orders other tills
// commit meanwhile. The driver offers no option for the isolation level, so the program
// defines the client library's isc_start_transaction itself; the link options of
// orvanta_platform export it from every program, where it takes precedence over the
// library's own for the driver loaded later. It supplies read committed (newest committed
// version of a row, waiting on a row another transaction holds) when the caller gives no
// parameters and passes parameters that a caller does give on unchanged.
#include <ibase.h>

#include <cstdarg>
#include <vector>

namespace {

// One database of a transaction, laid out as isc_start_multiple expects.
struct TransactionDatabase {
    isc_db_handle* database;
    long parameterLength;
    const char* parameters;
};

const char readCommitted[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};

} // namespace

extern "C" __attribute__((visibility("default"))) ISC_STATUS
isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    std::vector<TransactionDatabase> databases(count > 0 ? count : 0);
    va_list arguments;
    va_start(arguments, count);
    for (TransactionDatabase& entry : databases) {
        entry.database = va_arg(arguments, isc_db_handle*);
        entry.parameterLength = va_arg(arguments, int);
        entry.parameters = va_arg(arguments, const char*);
        if (entry.parameterLength == 0 || !entry.parameters) {
            entry.parameterLength = sizeof readCommitted;
            entry.parameters = readCommitted;
        }
    }
    va_end(arguments);
    return isc_start_multiple(status, transaction, count, databases.data());
}
