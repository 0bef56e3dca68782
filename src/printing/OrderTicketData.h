#pragma once

#include "common/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The rows of an order ticket: one per order line and ingredient, with the "Base Price" row
// and the surcharge rows of build-your-own lines.
struct OrderTicketRow {
    int lineNo = 0;           // the order line (0: none)
    QString product;          // up to 48 characters
    Currency linePrice;       // LPRICE
    double quantity = 0;      // PQTY
    QString ingredient;       // up to 30 characters
    Currency ingredientPrice; // IPRICE
    QString allergens;
};

struct OrderTicketData {
    int dayNumber = 0;
    Currency total;        // the order's PRICE
    double totalItems = 0; // quantities of the product lines, each line counted once
    QString barcode;       // TA_BARCODE digits
    QList<OrderTicketRow> rows;
};

namespace OrderTicket {
// The base price a build-your-own line prints.
inline const Currency BasePrice = Currency::fromDouble(3.50);
OrderTicketData load(const QSqlDatabase& db, int orderKey);
} // namespace OrderTicket
