#pragma once

#include "common/Currency.h"

#include <QSqlDatabase>
#include <QString>

// Orders not yet paid or cancelled (unfinished, suspended, confirmed, taken or finished), which a
// manager closing the shift or the day should hear about before the sweep and the day-end file.
struct OpenOrders {
    int count = 0;
    Currency value;

    static OpenOrders load(const QSqlDatabase& db);
    // "2 orders are not paid (8.62)." to stand before a closing question; empty with none.
    QString notice() const;
    // The closing question with the notice before it.
    QString beforeQuestion(const QString& question) const;
};
