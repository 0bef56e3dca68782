// The order ticket: its rows (base price and surcharge rows of build-your-own lines) and its
// barcode, which must scan back to the order's TA_BARCODE.
#include "../support/DemoSite.h"
#include "../support/PrintoutImages.h"
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "printing/OrderTicketData.h"
#include "printing/OrderTicketReport.h"
#include "widgets/PictureLoaders.h"

#include <gtest/gtest.h>

TEST(OrderTicket, BuildYourOwnLineGetsBasePriceAndSurchargeRows)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addLocationLine(site.db(), taid, 2);
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1603)); // Latte, no ingredients
    const int sandwich = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    // Salad allows 3 free, charges 0.30: five salad items are two extra.
    for (int sid : {301, 341, 342, 343, 344, 345})
        OrderStorage::addIngredient(
            site.db(), sandwich,
            Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt(), -1);
    const OrderTicketData data = OrderTicket::load(site.db(), taid);
    EXPECT_EQ(
        data.barcode,
        Sql::scalar(site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toString());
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
    EXPECT_EQ(scanBarcode(renderPrintout(report), "order-ticket.png"), data.barcode);

    // The staff ticket has no barcode.
    EXPECT_EQ(scanBarcode(renderPrintout(OrderTicketReport(data, ptStaffTicket, "Orvanta Deli", QDateTime())),
                          "staff-ticket.png"),
              "");
}

// Nothing on the ticket overlaps: every text box the painting lays out, wrapped lines included,
// stands clear of every other, for the customer's ticket and the staff's.
TEST(OrderTicket, NoTextOverlapsAnotherWhateverWraps)
{
    OrderTicketData data;
    data.dayNumber = 12;
    data.barcode = "0001200012";
    const auto row = [](int line, QString product, double quantity, QString ingredient, QString allergens = {}) {
        return OrderTicketRow{line,
                              std::move(product),
                              Currency::fromDouble(6.40),
                              quantity,
                              std::move(ingredient),
                              Currency::fromDouble(0.80),
                              std::move(allergens)};
    };
    data.rows = {
        row(1, "Build Your Own Triple Decker Club Sandwich Deluxe", 1, "Base Price", "Contains: gluten, milk\nmustard"),
        row(1, "Build Your Own Triple Decker Club Sandwich Deluxe", 1, "White Bloomer"),
        row(1, "Build Your Own Triple Decker Club Sandwich Deluxe", 1, "1x additional Meat & Fish @ 0.80"),
        row(2, "Latte", 2, ""),
    };
    for (const TPrintType type : {ptTicket, ptStaffTicket}) {
        const OrderTicketReport report(data, type, "Orvanta Deli", QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        ReportTextBoxes laidOut;
        renderPrintout(report).save(artifactFolder() + QString("order-ticket-wrapped-%1.png").arg(int(type)));
        ASSERT_GE(laidOut.boxes.size(), 6) << "type " << type;
        for (const ReportTextBoxes::Box& box : laidOut.boxes)
            EXPECT_LE(box.rect.right(), report.bandWidth() + 19) << box.text.toStdString(); // within the paper
        EXPECT_EQ(overlappingTexts(report), QStringList()) << "type " << type;
    }
}
