#pragma once

#include "printing/BandedReport.h"
#include "printing/OrderTicketData.h"
#include "printing/fm_printReceipt.h"

#include <QDateTime>

// The order ticket a customer takes away (and its staff, ingredients and label variants): site
// name, ticket number, the order's barcode, then each product with its ingredients, prices and
// allergens, and the time of printing.
class OrderTicketReport : public BandedReport {
public:
    OrderTicketReport(OrderTicketData data, TPrintType type, QString siteName, QDateTime printed);

private:
    // Widths the product and ingredient texts wrap to, in report pixels.
    int productWidth(bool staff) const;
    int ingredientWidth() const;

    OrderTicketData m_data;
    TPrintType m_type;
    QString m_siteName;
    QDateTime m_printed;
};
