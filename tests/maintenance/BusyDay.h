#pragma once

#include "../dayend/DayFixture.h"

// A day of trading written into the demo site: an operator's paid orders with lines, payments,
// a line void, an opening float and a preparation ticket still due.
struct BusyDay : DayFixture {
    BusyDay()
    {
        const int olga = operatorKey("Olga", 7);
        period(ptShift, at(8, 0), QDateTime());
        cash(1, at(8, 1), olga, {{200, 20}, {50, 4}});
        for (int i = 0; i < 3; ++i) {
            const int key = order(32, at(9, 10 * i), at(9, 10 * i + 2), olga);
            line(key, 1001, 4.50);
            line(key, 1002, 2.20);
            payment(key, 1, 6.70);
        }
        lineVoid(at(9, 40), olga, 1001, 1, 4.50);
        Sql::exec(site.db(), "insert into TB_PENDING_OUTPUTS (TAID, KIND) values ((select max(TAID) from "
                             "TB_TRANSACTIONS), 1)");
    }
    int count(const QString& table) { return Sql::scalar(site.db(), "select count(*) from " + table).toInt(); }
};
