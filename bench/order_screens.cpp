// Order screen figures: the department screen with 60 departments and the product screen with
// 120 products (a picture of its own each) built and shown, first with the pictures read from
// disk and then as the screen is opened again all day, and one touch-to-line-stored round trip.
// Targets: each screen within 33 ms (two display frames), a stored line within 10 ms.
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_productType.h"
#include "ordering/fm_showDepartment.h"
#include "platform/AppPaths.h"
#include "widgets/TouchButton.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Shows the screen and waits until its buttons are built; returns the milliseconds taken.
template <typename Screen>
double timeScreen(Screen& screen, int expectedButtons)
{
    QElapsedTimer clock;
    clock.start();
    screen.show();
    while (int(screen.template findChildren<TouchButton*>().size()) < expectedButtons && clock.elapsed() < 5000)
        QApplication::processEvents();
    QApplication::processEvents(); // the first paint
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    screen.hide();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QString sitePath = program.sitePath();
    dm.SetLogonType(ltOperator);
    const QSqlDatabase db = dm.conx();

    QDir().mkpath(sitePath + "/Res/Glyphs");
    QImage glyph(96, 96, QImage::Format_RGB32);
    glyph.fill(Qt::darkGreen);
    glyph.save(sitePath + "/Res/Glyphs/item.bmp");
    for (int p = 1; p <= 120; ++p) {
        glyph.fill(QColor::fromHsv(p * 3 % 360, 200, 160));
        glyph.save(sitePath + QString("/Res/Glyphs/product%1.bmp").arg(p));
    }
    {
        Transaction t(db);
        for (int d = 1; d <= 60; ++d)
            Sql::exec(
                db,
                "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, GLYPH, IS_ACTIVE) values (:D, :N, :B, "
                "'item.bmp', 'Y')",
                {{"D", d}, {"N", QString("Department %1").arg(d)}, {"B", ((d - 1) / 3 + 1) * 100 + (d - 1) % 3 + 1}});
        for (int p = 1; p <= 120; ++p)
            Sql::exec(db,
                      "insert into TB_PRODUCTS (SKU, DID, PTYPE, DESCRIPTION, PRICE, GLYPH, IS_ACTIVE) "
                      "values (:S, 1, 1, :N, 2.5, :G, 'Y')",
                      {{"S", 1000 + p},
                       {"N", QString("Product number %1 with a long name").arg(p)},
                       {"G", QString("product%1.bmp").arg(p)}});
        t.commit();
    }

    QWidget area;
    area.resize(1024, 697);
    area.show();
    std::vector<double> departments, products, lines;
    for (int i = 0; i < 7; ++i) {
        TfmProductType d(&area, 1, nullptr);
        departments.push_back(timeScreen(d, 60 + 2));
    }
    // The first opening after the program has warmed up, with every picture still on disk.
    double firstProducts = 0;
    {
        TfmShowDepartment p(&area, 1, 1);
        firstProducts = timeScreen(p, 120);
    }
    for (int i = 0; i < 7; ++i) {
        TfmShowDepartment p(&area, 1, 1);
        products.push_back(timeScreen(p, 120));
    }
    const int order = OrderStorage::createOrder(db);
    const int product = Sql::scalar(db, "select min(PID) from TB_PRODUCTS where PID > 2").toInt();
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer clock;
        clock.start();
        OrderStorage::addProductLine(db, order, product);
        lines.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("department screen, 60 departments:  %7.1f ms (median of 7, target < 33)\n", medianMs(departments));
    std::printf("product screen, pictures read:      %7.1f ms (first opening, target < 33)\n", firstProducts);
    std::printf("product screen, 120 products:       %7.1f ms (median of 7, target < 33)\n", medianMs(products));
    std::printf("touch to line stored:               %7.2f ms (median of 50, target < 10)\n", medianMs(lines));
    return 0;
}
