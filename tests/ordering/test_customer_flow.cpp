// A self-service customer's visit, end to end through the main window: logon, idle prompt,
// a department product with remarks, a product found by search.
#include "../support/DemoSite.h"
#include "../support/PrintoutImages.h"
#include "../support/UiScript.h"

#include "data/EngineerPin.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "shell/fm_main.h"
#include "widgets/PictureLoaders.h"

#include <QAbstractButton>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(CustomerFlow, IdlePromptDepartmentDetailsAndSearchFillTheOrder)
{
    DemoSite site("[Setup]\n3StepEnabled=1\n");
    Sql::exec(site.db(),
              "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (20, 'Kiosk', :P, 1, 'Y')",
              {{"P", site.dm().storedPin("8080")}});
    const int blt = site.productKey(1001);
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    TfmMain main;
    UiScript script;
    script.type("fmLogon", "8080\n");
    script.with("fmStartNewTransaction",
                [](QWidget* prompt) { prompt->grab().save(artifactFolder() + "idle-prompt.png"); });
    script.click("fmStartNewTransaction", "cmNewOrder");
    script.click("fmProductType", "cmItem10");
    script.click("fmShowDepartment", QString("cmItem%1").arg(blt));
    script.click("fmProductDetails", "cmOk");          // BLT has remarks: "Add to Order"
    script.click("fmTransactionDetails", "cmAddMore"); // the review screen: add more
    script.click("fmProductType", "cmFind");
    script.clickAll("fmFind", {"keyF", "keyL", "keyA", "keyT", "keySpace", "keyW"});
    script.with("fmFind", [](QWidget*) { UiScript().runUntil([] { return false; }, 700); }); // the list follows
    script.click("fmFind", "cmOk");
    script.click("fmTransactionDetails", "cmAddMore");
    script.with("fmProductType", [&](QWidget*) {
        // The order now holds exactly the two products.
        QSqlQuery q = Sql::exec(site.db(), "select p.DESCRIPTION from TB_TRANSACTION_LINES l "
                                           "join TB_PRODUCTS p on p.PID = l.PID order by l.TALID");
        QStringList lines;
        while (q.next())
            lines << q.value(0).toString();
        EXPECT_EQ(lines.mid(0, 2), (QStringList{"BLT", "Flat White"}));
        EXPECT_EQ(Sql::scalar(site.db(), "select count(distinct TAID) from TB_TRANSACTION_LINES").toInt(), 1);
        EXPECT_DOUBLE_EQ(Sql::scalar(site.db(), "select PRICE from TB_TRANSACTIONS where STATUS = 0").toDouble(),
                         4.50 + 2.90);
    });
    // A build-your-own sandwich: bread, sauce, a filling, confirmed.
    auto iid = [&](int sid) {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    };
    script.click("fmProductType", "cm3Step");
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(302)));
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(311)));
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(325)));
    script.click("fmProductWizard", "cmConfirmProduct");
    script.click("fmProductDetails", "cmOk");
    script.with("fmTransactionDetails", [](QWidget* review) { review->grab().save(artifactFolder() + "review.png"); });
    script.click("fmTransactionDetails", "cmConfirm");
    script.click("fmEatInOrOut", "cmTakeOut");
    script.click("fmDialog", "cmOk"); // "Thank you for your order."
    // The next customer's idle prompt; staff exit: "Back" after a self-service logon asks for a
    // staff PIN, and the engineer's ends the program.
    script.doubleClick("fmStartNewTransaction", "pnExit");
    script.click("fmLogon", "cmBack");
    script.type("fmLogon", EngineerPin::kept() + "\n"); // the site's own
    main.show();
    ASSERT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }, 60000))
        << "waiting for " << script.waitingFor().toStdString();
    QSqlDatabase db = site.db();
    ASSERT_TRUE(db.open());
    // The confirmed order: status, take-out, its lines, day number and barcode.
    SqlCursor order(Sql::exec(db, "select * from TB_TRANSACTIONS where STATUS = 10"));
    ASSERT_TRUE(order.next());
    EXPECT_EQ(order.integer("DELIVERY_LOCATION"), 2);
    EXPECT_EQ(order.integer("DAY_ORDER_NUMBER"), 1);
    const QString barcode = order.text("TA_BARCODE");
    EXPECT_EQ(barcode.size(), 13);
    QSqlQuery q = Sql::exec(db,
                            "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p on p.PID = l.PID "
                            "where l.TAID = :T order by l.TALID",
                            {{"T", order.integer("TAID")}});
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString();
    EXPECT_EQ(stored, (QStringList{"BLT", "Flat White", "Build Your Own Sandwich", "Take Out"}));
    EXPECT_DOUBLE_EQ(order.number("PRICE"), 4.50 + 2.90 + 3.50);
    // The printed order ticket carries a barcode that scans back to the order.
    const QStringList tickets = QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"});
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(scanPdf(site.folder() + "Data/Printouts/" + tickets.first()), barcode);
}
