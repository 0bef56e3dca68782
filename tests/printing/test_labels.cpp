// Price labels and the long ticket label.
#include "../support/DemoSite.h"
#include "../support/PrintoutImages.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "printing/TicketPrinter.h"
#include "printing/fm_printLabel.h"
#include "widgets/PictureLoaders.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Checks label printing end to end: label rows are loaded from a demo site's order, painted to an
// image, and the barcode scanned from that image is compared with the stored one. The fixture's
// three-line order serves the per-product labels, the single order label and the page-size test,
// while the ticket label builds an order of its own. The logo test needs no database and looks at
// pixels alone. A barcode font has to be loaded before a label is rendered for scanning.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two barcodes differ so that a label carrying the wrong product's code is caught. The
        // crisps (1701) get PRINT_SEL = 'N', which drops them from the per-product labels but not
        // from the order total.
        Sql::exec(site.db(), "update TB_PRODUCTS set BARCODE = '5901234123457' where SID = 1001");
        Sql::exec(site.db(), "update TB_PRODUCTS set BARCODE = '4006381333931', PRINT_SEL = 'Y' where SID = 1603");
        Sql::exec(site.db(), "update TB_PRODUCTS set PRINT_SEL = 'N' where SID = 1701");
        taid = OrderStorage::createOrder(site.db());
        const int blt = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
        Sql::exec(site.db(), "update TB_TRANSACTION_LINES set QTY = 3 where TALID = :L", {{"L", blt}});
        OrderStorage::addProductLine(site.db(), taid, site.productKey(1603));
        OrderStorage::addProductLine(site.db(), taid, site.productKey(1701));
    }
    DemoSite site;
    int taid = 0;
};
} // namespace

TEST_F(LabelTest, IndividualLabelsCarryEachSelectedProductsOwnBarcode)
{
    const QList<LabelRow> rows = Labels::rows(site.db(), taid, true);
    ASSERT_EQ(rows.size(), 2); // the crisps are not selected for labels
    EXPECT_EQ(rows[0].product, "3x BLT");
    // The price is that of the whole line, 3 x 4.50, to match the quantity in the product text.
    EXPECT_EQ(rows[0].price, Currency::fromDouble(13.50));
    EXPECT_EQ(rows[1].product, "Latte");

    ASSERT_TRUE(LoadResourceFont("BAREAN"));
    const LabelPrintout labels(rows, true, "Orvanta Deli", QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    EXPECT_EQ(labels.pageCount(), 2);
    EXPECT_EQ(scanBarcode(renderPrintout(labels, 0, 12000), "label-ean13-1.png"), "5901234123457");
    EXPECT_EQ(scanBarcode(renderPrintout(labels, 1, 12000), "label-ean13-2.png"), "4006381333931");
    for (int page = 0; page < labels.pageCount(); ++page)
        EXPECT_EQ(overlappingTexts(labels, page), QStringList()) << "label " << page;
}

TEST_F(LabelTest, SingleLabelForTheWholeOrder)
{
    const QList<LabelRow> rows = Labels::rows(site.db(), taid, false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].product, "Deli Products");
    // The order label sums the lines whatever their PRINT_SEL: 17.40 includes 1.10 for the crisps,
    // which get no label of their own.
    EXPECT_EQ(rows[0].price, Currency::fromDouble(13.50 + 2.80 + 1.10));
    const QString barcode =
        Sql::scalar(site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toString();
    EXPECT_EQ(rows[0].barcode, barcode);
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const LabelPrintout label(rows, false, "Orvanta Deli", QDateTime());
    EXPECT_EQ(scanBarcode(renderPrintout(label, 0, 16000), "label-order.png"), barcode);
    EXPECT_EQ(overlappingTexts(label), QStringList());
}

TEST_F(LabelTest, TicketLabelCountsItemsAndScans)
{
    // Two sandwiches (1 and 2) with four ingredients each: three items.
    const int taid2 = OrderStorage::createOrder(site.db());
    for (int qty : {1, 2}) {
        const int line = OrderStorage::addProductLine(site.db(), taid2, site.productKey(1002));
        Sql::exec(site.db(), "update TB_TRANSACTION_LINES set QTY = :Q where TALID = :L", {{"Q", qty}, {"L", line}});
        // addIngredient takes the key IID, so each SID is looked up first. The ingredients must
        // not raise the item count, which stays 1 + 2 = 3.
        for (int sid : {301, 311, 321, 341})
            OrderStorage::addIngredient(
                site.db(), line,
                Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt(), -1);
    }
    OrderStorage::addLocationLine(site.db(), taid2, 2);
    const OrderTicketData data = OrderTicket::load(site.db(), taid2);
    EXPECT_DOUBLE_EQ(data.totalItems, 3);
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    QImage logo(220, 72, QImage::Format_RGB32);
    logo.fill(QColor(30, 30, 120));
    const TicketLabelReport report(data, "Orvanta Deli", logo, QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    EXPECT_EQ(scanBarcode(renderPrintout(report, 0, 12000), "ticket-label.png"), data.barcode);
}

TEST(LabelLogo, BlackWhereDarkWhiteWhereLight)
{
    struct Case {
        uint32_t colour;
        bool black;
    };
    // Colours are 0xBBGGRR, with red in the low byte. Greys split between 0x7F (black) and 0x80
    // (white), and pure red is black where pure green is white, so the channels cannot count
    // equally.
    for (const Case& c : {Case{0x000000, true}, Case{0xFFFFFF, false}, Case{0x0000FF, true} /* red */,
                          Case{0x00FF00, false} /* green */, Case{0x808080, false}, Case{0x7F7F7F, true}})
        EXPECT_EQ(IsBlack(c.colour), c.black) << std::hex << c.colour;

    QImage picture(100, 40, QImage::Format_RGB32);
    picture.fill(QColor(250, 240, 200)); // light background
    // The unnamed painter is destroyed at the end of this statement, which ends painting on the
    // picture before it is converted.
    QPainter(&picture).fillRect(10, 10, 30, 20, QColor(20, 20, 80));
    const QImage logo = monochromeLogo(picture, 300, 40);
    EXPECT_EQ(logo.width(), 300);
    // This point lies inside the dark rectangle (x 10 to 39, y 10 to 29), so the picture must stay
    // at the left when 100 columns are widened to 300.
    EXPECT_EQ(logo.pixelColor(20, 20), QColor(Qt::black));
    EXPECT_EQ(logo.pixelColor(80, 5), QColor(Qt::white));
    EXPECT_EQ(logo.pixelColor(250, 20), QColor(Qt::white)); // the widened area takes the background
}

TEST_F(LabelTest, ALabelKeepsItsSizeWhileARollGrowsWithItsContent)
{
    // The page size of a saved printout in millimetres, as pdfinfo reports it.
    auto pageSizeMm = [](const QString& pdf) {
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(10000);
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")
                                                 .match(QString::fromUtf8(info.readAllStandardOutput()));
        // A point is 1/72 inch, so 184.25 pts gives 184.25 * 25.4 / 72 = 65 mm. If pdfinfo gives
        // no matching line, the captures are empty and the size is 0 x 0, which fails the checks
        // below.
        return QSizeF(size.captured(1).toDouble() * 25.4 / 72, size.captured(2).toDouble() * 25.4 / 72);
    };
    const LabelPrintout label(Labels::rows(site.db(), taid, true), true, "Orvanta Deli", QDateTime());
    const PrintResult labelFile = printOut(label, "no such printer");
    ASSERT_FALSE(labelFile.pdfFile.isEmpty());
    const QSizeF labelSize = pageSizeMm(labelFile.pdfFile);
    EXPECT_NEAR(labelSize.width(), 65, 0.5);
    EXPECT_NEAR(labelSize.height(), 36, 0.5);

    // An unknown printer name sends the job to a PDF, whose page can be measured. The 57 extra
    // lines must add more than 50 mm.
    const PrintResult shortRoll = printOut(TicketPrintout(QStringList(3, "1 x BLT")), "no such printer");
    const PrintResult longRoll = printOut(TicketPrintout(QStringList(60, "1 x BLT")), "no such printer");
    EXPECT_NEAR(pageSizeMm(shortRoll.pdfFile).width(), 80, 0.5);
    EXPECT_GT(pageSizeMm(longRoll.pdfFile).height(), pageSizeMm(shortRoll.pdfFile).height() + 50);
}
