// The order ticket: its rows (base price and surcharge rows of build-your-own lines) and its
// barcode, which must scan back to the order's TA_BARCODE.
#include "../support/DemoSite.h"

#include "data/PictureLoaders.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "printing/OrderTicketData.h"
#include "printing/OrderTicketReport.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString scan(const QString& file)
{
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", file});
    zbar.waitForFinished(20000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

QImage render(const Printout& printout)
{
    QImage probe(10, 10, QImage::Format_RGB32);
    probe.setDotsPerMeterX(8000);
    probe.setDotsPerMeterY(8000);
    const int width = int(printout.paperWidthMm() / 1000.0 * 8000);
    QImage page(width, printout.contentHeight(probe) + 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(8000);
    page.setDotsPerMeterY(8000);
    page.fill(Qt::white);
    QPainter painter(&page);
    printout.paint(painter, page);
    return page;
}
} // namespace

TEST(OrderTicket, BuildYourOwnLineGetsBasePriceAndSurchargeRows)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addLocationLine(site.db(), taid, 2);
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1603)); // Latte, no ingredients
    const int sandwich = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    // Salad allows 3 free, charges 0.30: five salad items are two extra.
    for (int sid : {301, 341, 342, 343, 344, 345})
        OrderStorage::addIngredient(site.db(), sandwich,
                                    Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt(),
                                    -1);
    const OrderTicketData data = OrderTicket::load(site.db(), taid);
    EXPECT_EQ(data.barcode, Sql::scalar(site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toString());
    QStringList ingredients;
    for (const OrderTicketRow& r : data.rows)
        ingredients << r.ingredient;
    // Service line first, the latte, then the sandwich: empty row, base price, its ingredients,
    // and the surcharge row at the end (it is the last line of the order).
    EXPECT_EQ(ingredients, (QStringList{"", "", "", "Base Price", "White Bloomer", "Lettuce", "Tomato", "Cucumber",
                                        "Red Onion", "Rocket", "2x additional Salad @ 0.30"}));
    EXPECT_EQ(data.rows.last().ingredientPrice, Currency::fromDouble(0.60));
    EXPECT_EQ(data.rows[3].ingredientPrice, OrderTicket::BasePrice);
}

TEST(OrderTicket, PrintedBarcodeScansToTheOrdersBarcode)
{
    DemoSite site;
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1603));
    const OrderTicketData data = OrderTicket::load(site.db(), taid);
    const OrderTicketReport report(data, ptTicket, "Orvanta Deli", QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    const QImage page = render(report);
    const QString file = artifactFolder() + "order-ticket.png";
    ASSERT_TRUE(page.save(file));
    EXPECT_EQ(scan(file), data.barcode);

    // The staff ticket has no barcode.
    const QString staffFile = artifactFolder() + "staff-ticket.png";
    render(OrderTicketReport(data, ptStaffTicket, "Orvanta Deli", QDateTime())).save(staffFile);
    EXPECT_EQ(scan(staffFile), "");
}
