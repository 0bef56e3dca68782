// Outputs of a confirmed order that a crash kept from being done are finished at the next start.
#include "../support/DemoSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderOutputs.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "widgets/PictureLoaders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// An order confirmed as the review screen does it, the program ending before any output.
int confirmedBeforeACrash(DemoSite& site)
{
    const int order = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), order, site.productKey(1007));
    OrderReview::confirmOrder(site.db(), order, 2, 0, {PendingOutputs::Ticket, PendingOutputs::OrderFile});
    return order;
}

QString barcodeOf(DemoSite& site, int order)
{
    return Sql::scalar(site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toString();
}

} // namespace

TEST(PendingOutputs, TheNextStartPrintsTheTicketAndWritesTheOrderFile)
{
    DemoSite site;
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const int order = confirmedBeforeACrash(site);
    EXPECT_EQ(PendingOutputs::all(site.db()),
              (QList<PendingOutputs::Pending>{{order, PendingOutputs::Ticket}, {order, PendingOutputs::OrderFile}}));

    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_TRUE(PendingOutputs::all(site.db()).isEmpty());
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).size(), 1);
    EXPECT_TRUE(QFile::exists(site.folder() + "Data/Export/" + barcodeOf(site, order) + ".xml"));
    EXPECT_EQ(finishPendingOutputs(), 0); // nothing twice
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).size(), 1);
}

TEST(PendingOutputs, AnOutputThatFailsAgainStaysDue)
{
    DemoSite site;
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const int order = confirmedBeforeACrash(site);
    QFile blocker(site.folder() + "Data/Export"); // a file where the folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(finishPendingOutputs(), 1);
    EXPECT_EQ(PendingOutputs::all(site.db()), (QList<PendingOutputs::Pending>{{order, PendingOutputs::OrderFile}}));

    QFile::remove(site.folder() + "Data/Export");
    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_TRUE(QFile::exists(site.folder() + "Data/Export/" + barcodeOf(site, order) + ".xml"));
}
