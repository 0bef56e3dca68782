// Review and wizard figures: reloading the review grid of a 30-line order, and building the
// wizard's pages for 3 groups with 60 ingredients. Target: under 33 ms each (two display frames).
#include "BenchSupport.h"

#include "data/Sql.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_productWizard.h"
#include "ordering/fm_transactionDetails.h"
#include "widgets/TouchButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

// Fills the database and one order first, then takes two separate figures: seven reloads of a
// single review screen, and seven wizards each built anew.
int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    const QSqlDatabase db = program.dm().conx();
    {
        // One transaction around all the inserts, so they are committed together instead of one by
        // one.
        Transaction t(db);
        for (int p = 1; p <= 30; ++p)
            Sql::exec(db,
                      "insert into TB_PRODUCTS (SKU, DID, PTYPE, DESCRIPTION, PRICE, IS_ACTIVE) values (:S, 1, 1, :N, "
                      "2.5, 'Y')",
                      {{"S", 100 + p}, {"N", QString("Product %1").arg(p)}});
        // Groups 1 and 2 take exactly one item, while group 3 takes from one to six, so the wizard
        // has both single and multiple choice to lay out.
        for (int g = 1; g <= 3; ++g) {
            Sql::exec(db,
                      "insert into TB_GROUPS (GID, DESCRIPTION, MIN_ITEMS, MAX_ITEMS, DISPLAY, DISPLAY_NOT_SELECTED, "
                      "IS_ACTIVE) "
                      "values (:G, :D, 1, :M, :D, 'none', 'Y')",
                      {{"G", g}, {"D", QString("Group %1").arg(g)}, {"M", g == 3 ? 6 : 1}});
            // Each group has one subgroup that shares its number, which is why :G fills both SGID
            // and GID, and the ingredients below can use g as their SGID.
            Sql::exec(db,
                      "insert into TB_SUBGROUPS (SGID, GID, DESCRIPTION, MAX_ITEMS, MAX_ITEMS_BEFORE_CHARGE, "
                      "DEFAULT_CHARGE, IS_ACTIVE) "
                      "values (:G, :G, 'Sub', :M, 1, 0.5, 'Y')",
                      {{"G", g}, {"M", g == 3 ? 6 : 1}});
            // SIDs run 101 to 120, 201 to 220 and 301 to 320, so they never collide between groups
            // and add up to the 60 ingredients the wizard loop waits for.
            for (int i = 1; i <= 20; ++i)
                Sql::exec(db, "insert into TB_INGREDIENTS (SID, SGID, DESCRIPTION, IS_ACTIVE) values (:S, :G, :D, 'Y')",
                          {{"S", g * 100 + i}, {"G", g}, {"D", QString("Ingredient %1-%2").arg(g).arg(i)}});
        }
        t.commit();
    }
    const int order = OrderStorage::createOrder(db);
    // Counts on the database having numbered the products above 3 to 32, as their insert gives no
    // PID.
    for (int p = 0; p < 30; ++p)
        OrderStorage::addProductLine(db, order, 3 + p);

    // Declared before the review screen and the wizards, so it outlives them all.
    QWidget area;
    area.resize(1024, 697);
    area.show();
    std::vector<double> reloads, wizards;
    TfmTransactionDetails review(&area, order, -1);
    review.show();
    // The same screen is reloaded each time, so its construction and first showing are not in the
    // figure. Handling the events inside the timing adds the repaint to the reload.
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        review.ReloadGrid();
        QApplication::processEvents();
        reloads.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    for (int i = 0; i < 7; ++i) {
        // The wizard is constructed before the clock starts, so the figure runs from show() until
        // its buttons exist and are painted.
        TfmProductWizard wizard(&area, order);
        QElapsedTimer clock;
        clock.start();
        wizard.show();
        // Buttons are counted at any depth below the wizard while the event loop runs. If 60 never
        // appear, the loop gives up after five seconds and the run is recorded at about 5000 ms
        // instead of hanging.
        while (wizard.findChildren<TouchButton*>().size() < 60 && clock.elapsed() < 5000)
            QApplication::processEvents();
        // One more pass, so the painting of the last buttons falls within the time.
        QApplication::processEvents();
        wizards.push_back(double(clock.nsecsElapsed()) / 1e6);
        wizard.hide();
    }
    std::printf("review grid reload, 30 lines:       %7.1f ms (median of 7, target < 33)\n", medianMs(reloads));
    std::printf("wizard pages, 3 groups, 60 items:   %7.1f ms (median of 7, target < 33)\n", medianMs(wizards));
    return 0;
}
