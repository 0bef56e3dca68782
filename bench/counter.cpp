// Counter figures: the set-menu order screen opened with 60 departments, a department of 120
// products shown, a product touched on a 30-line order (line stored and list reloaded), and the
// tender screen's exact-cash press with the payment rows and the paid status written.
// Targets: 50 ms each; the touched product within 20 ms.
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/SetMenuOrder.h"
#include "ordering/fm_setMenu.h"
#include "payment/fm_MethodOfPayment.h"
#include "widgets/TouchButton.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    dm.SetLogonType(ltOperator);
    const QSqlDatabase db = dm.conx();
    {
        // All 180 rows go in under one transaction, closed with this block before any screen reads
        // them. The 120 products all belong to department 1, which the first loop opens.
        Transaction t(db);
        for (int d = 1; d <= 60; ++d)
            Sql::exec(db, "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (:D, :N, :B, 'Y')",
                      {{"D", d}, {"N", QString("Department %1").arg(d)}, {"B", d}});
        for (int p = 1; p <= 120; ++p)
            Sql::exec(db,
                      "insert into TB_PRODUCTS (SKU, DID, PTYPE, DESCRIPTION, PRICE, BUTTON, IS_ACTIVE) "
                      "values (:S, 1, 1, :N, 2.5, :B, 'Y')",
                      {{"S", 1000 + p}, {"N", QString("Product number %1 with a long name").arg(p)}, {"B", p}});
        t.commit();
    }
    // Products with keys up to 2 are passed over, so this picks the first product inserted above,
    // priced 2.50.
    const int product = Sql::scalar(db, "select min(PID) from TB_PRODUCTS where PID > 2").toInt();

    QWidget area;
    area.resize(1024, 697);
    area.show();
    std::vector<double> opened, department, touched, tendered;
    // Seven rounds give medianMs a true middle value, index 7 / 2 = 3 of the sorted timings. Each
    // round builds a new screen, so construction is part of the first figure.
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        TfmSetMenu screen(&area, 1, -1, soTakeaway, -1);
        screen.show();
        // The buttons appear while events are processed, so the loop pumps events until 60 exist.
        // After 5 seconds it gives up, and the round is then recorded as more than 5000 ms instead
        // of hanging.
        while (screen.pnMenu->widget()->findChildren<TouchButton*>().size() < 60 && clock.elapsed() < 5000)
            QApplication::processEvents();
        QApplication::processEvents(); // the first paint
        opened.push_back(msSince(clock));

        clock.restart();
        screen.SelectDepartmentClick(1);
        QApplication::processEvents();
        department.push_back(msSince(clock));
        screen.hide();
    }

    TfmSetMenu screen(&area, 1, -1, soTakeaway, -1);
    screen.show();
    for (int line = 0; line < 30; ++line)
        SetMenuOrder::addUpdateProduct(db, screen.orderKey(), product, psRegularProduct, 0, -1);
    // The 30 lines were stored straight in the database, behind the screen's back. Reloading here
    // keeps that first load out of the timings.
    screen.ReloadTransactionLines();
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        screen.SelectProductClick(product, psStandard);
        QApplication::processEvents();
        touched.push_back(msSince(clock));
    }
    screen.hide();

    // Each round needs an order of its own, since the tender's callback marks it paid. Creating
    // the order and painting the screen happen before the clock starts.
    for (int i = 0; i < 7; ++i) {
        const int order = SetMenuOrder::createOrder(db, 1, -1, soTakeaway);
        SetMenuOrder::addUpdateProduct(db, order, product, psRegularProduct, 0, -1);
        // The amount equals the order's single line at 2.50. The callback captures the order key
        // by value and writes through the connection it is handed, not the outer db.
        TfmMethodOfPayment tender(order, Currency::fromDouble(2.5), [order](const QSqlDatabase& db) {
            SetMenuOrder::setStatus(db, order, taPaidLocally);
        });
        tender.show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        tender.cmExactCash->click();
        // Read as soon as click() returns, with no events processed after it, so only work done
        // inside the press is counted.
        tendered.push_back(msSince(clock));
    }

    // Targets are only printed beside the medians; a missed one does not change the exit status.
    std::printf("set-menu screen, 60 departments:    %7.1f ms (median of 7, target < 50)\n", medianMs(opened));
    std::printf("department of 120 products shown:   %7.1f ms (median of 7, target < 50)\n", medianMs(department));
    std::printf("product touched, 30-line order:     %7.1f ms (median of 7, target < 20)\n", medianMs(touched));
    std::printf("exact cash, rows and status written:%7.1f ms (median of 7, target < 50)\n", medianMs(tendered));
    return 0;
}
