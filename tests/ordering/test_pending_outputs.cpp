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
    OrderReview::confirmOrder(site.db(), order, 2, 0, {PendingOutputs::Ticket, PendingOutputs::OrderFile},
                              site.dm().settings().tillName);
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
    EXPECT_EQ(PendingOutputs::owedBy(site.db(), site.dm().settings().tillName),
              (QList<PendingOutputs::Pending>{{order, PendingOutputs::Ticket}, {order, PendingOutputs::OrderFile}}));

    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_TRUE(PendingOutputs::owedBy(site.db(), site.dm().settings().tillName).isEmpty());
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
    EXPECT_EQ(PendingOutputs::owedBy(site.db(), site.dm().settings().tillName),
              (QList<PendingOutputs::Pending>{{order, PendingOutputs::OrderFile}}));

    QFile::remove(site.folder() + "Data/Export");
    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_TRUE(QFile::exists(site.folder() + "Data/Export/" + barcodeOf(site, order) + ".xml"));
}

TEST(PendingOutputs, OnlyTheTillThatOwesAnOutputProducesItAndOnlyOnce)
{
    DemoSite site;
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const QString thisTill = site.dm().settings().tillName;
    const QString display = "kitchen-pc:/opt/orvanta/";
    EXPECT_TRUE(thisTill.endsWith(site.folder())) << thisTill.toStdString(); // the machine and the site's folder

    // A receipt owed by the kitchen display's machine: this till leaves it alone.
    const int theirs = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), theirs, site.productKey(1007));
    OrderReview::confirmOrder(site.db(), theirs, 2, 0, {PendingOutputs::Ticket}, display);
    EXPECT_TRUE(PendingOutputs::owedBy(site.db(), thisTill).isEmpty());
    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_EQ(PendingOutputs::owedBy(site.db(), display),
              (QList<PendingOutputs::Pending>{{theirs, PendingOutputs::Ticket}}));
    EXPECT_TRUE(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).isEmpty());

    // Two programs claiming the same output: one gets it; a claim never finished runs out.
    const int ours = confirmedBeforeACrash(site);
    EXPECT_TRUE(PendingOutputs::claim(site.db(), ours, PendingOutputs::Ticket, thisTill));
    EXPECT_FALSE(PendingOutputs::claim(site.db(), ours, PendingOutputs::Ticket, thisTill));
    EXPECT_FALSE(PendingOutputs::claim(site.db(), ours, PendingOutputs::OrderFile, display));
    EXPECT_EQ(finishPendingOutputs(), 0); // the claimed ticket is left to its claimer
    EXPECT_TRUE(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).isEmpty());
    Sql::exec(site.db(), "update TB_PENDING_OUTPUTS set CLAIMED = dateadd(-3 minute to current_timestamp)");
    EXPECT_EQ(finishPendingOutputs(), 0);
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).size(), 1);
    EXPECT_EQ(PendingOutputs::owedBy(site.db(), display).size(), 1); // still the display's
}
