#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// What the day-end printout shows, read back from the archived day-end file: the orders
// grouped by their status description, and the count, value and average of the paid ones.
struct DayEndSummary {
    struct Row {
        QDateTime created;
        QString line; // "dd.mm.yyyy hh:nn"
        int status = 0;
        Currency value;
    };
    struct Group {
        QString description;
        QList<Row> rows; // by time
        Currency total() const;
    };

    bool hasHeader = false;
    QDate tradingDate;
    QDateTime periodStart;
    QDateTime periodEnd;
    QDateTime created;
    QList<Group> groups; // by description
    int paidCount = 0;
    Currency paidValue;
    Currency averageSpend() const; // 0 without paid orders

    // Reads the file; throws std::runtime_error when it cannot be read as XML.
    static DayEndSummary load(const QString& dayEndFile);
};
