// Printout figures: building and rendering to PDF the paid receipt of a 30-line order and its
// preparation ticket. Target: within one display frame (16.7 ms) each, so printing never holds up
// the next touch. And the same receipt for a thermal printer: drawn onto its raster, encoded as
// ESC/POS and written out (to /dev/null as a device file), within one display frame.
#include "BenchSupport.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "platform/AppPaths.h"
#include "printing/EscPos.h"
#include "printing/EscPosLink.h"
#include "printing/ReceiptText.h"
#include "printing/TicketPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    Sql::exec(db, "insert into TB_VAT_CODES (VATID, VCODE, VRATE, VTYPE) values (1, 1, 20, 1)");
    for (int p = 1; p <= 30; ++p)
        Sql::exec(db,
                  "insert into TB_PRODUCTS (SKU, DID, PTYPE, DESCRIPTION, PRICE, VATID, IS_ACTIVE) "
                  "values (:S, 1, 1, :N, 2.5, 1, 'Y')",
                  {{"S", 100 + p}, {"N", QString("Product %1").arg(p)}});

    std::vector<double> receipts, tickets, thermal;
    for (int run = 0; run < 7; ++run) {
        const int order = OrderStorage::createOrder(db);
        for (int p = 0; p < 30; ++p)
            OrderStorage::addProductLine(db, order, 3 + p);
        Sql::exec(db, "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, 100)", {{"T", order}});
        QElapsedTimer clock;
        clock.start();
        const QStringList receipt = ReceiptText::paidReceipt(db, order, {"<h3>Orvanta Deli"});
        PrintTicket(receipt, QString());
        receipts.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        const QByteArray job = EscPos::job(EscPos::render(TicketPrintout(receipt), EscPos::printableDots(80)));
        if (EscPosLink(QStringLiteral("/dev/null")).send(job))
            return 1;
        thermal.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        PrintTicket(ReceiptText::preparationTicket(db, order, QDateTime::currentDateTime()), QString());
        ReceiptText::markLinesPrinted(db, order);
        tickets.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("paid receipt, 30 lines, to PDF:   %7.1f ms (median of 7, target < 16.7)\n", medianMs(receipts));
    std::printf("preparation ticket to PDF:        %7.1f ms (median of 7, target < 16.7)\n", medianMs(tickets));
    std::printf("paid receipt, 30 lines, ESC/POS:  %7.1f ms (median of 7, target < 16.7: drawn, encoded, sent)\n",
                medianMs(thermal));
    return 0;
}
