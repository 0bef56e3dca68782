#pragma once

#include "common/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

// One price label: what it says, its price and the digits of its barcode.
struct LabelRow {
    QString product;
    Currency price;
    QString barcode;
};

namespace Labels {
// Individual labels: one per product line selected for label printing, with the product's own
// EAN-13 barcode. Otherwise a single "Deli Products" label with the order total and barcode.
QList<LabelRow> rows(const QSqlDatabase& db, int orderKey, bool individual);
} // namespace Labels

// Whether a colour (red in the low byte) prints black: luminance at most half of full scale.
bool IsBlack(uint32_t colour);
