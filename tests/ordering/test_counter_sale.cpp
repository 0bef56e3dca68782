// Counter sales end to end through the main window: logon in counter mode, the service option
// with a table, a burger meal with an extra, a large coffee voided again, payment in cash or by
// card, and what was stored and printed.
#include "../support/DemoSite.h"
#include "../support/PrintoutImages.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "data/EngineerPin.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/fm_selectIngredients.h"
#include "shell/fm_main.h"

#include "widgets/TouchInput.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Product numbers go through site.productKey() before they become part of a button name, while
// department numbers are used in the name as they stand.
constexpr int kClassicBurger = 2201, kSkinnyFries = 1707, kLemonade = 1510, kAmericano = 1601;
constexpr int kBurgerDepartment = 15, kHotDrinks = 65;

// A counter site with tables, a customer-type logon and the card-terminal simulator.
class CounterSale : public ::testing::Test {
protected:
    // Scheme and Last4 set here are what PaidByCard looks for on the receipt, so change them
    // together. The simulator library is loaded from the folder of the test program. GoogleTest
    // builds a new fixture for each test, so each one starts with its own DemoSite.
    CounterSale()
        : site("[SetMenu]\nActive=Y\n[Tables]\nScheme=1\nCount=10\n[CardTerminal]\nLibrary=" +
               QCoreApplication::applicationDirPath() +
               "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nScheme=MasterCard\nLast4=4444\n")
    {
        // PASS holds what storedPin() makes of the PIN, not the typed digits; takeOrder() types
        // the plain 4321 at the logon.
        Sql::exec(site.db(),
                  "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (30, 'Counter', :P, 1, "
                  "'Y')",
                  {{"P", site.dm().storedPin("4321")}});
    }

    // Logon, sit in at table 3, a large burger meal with fries, lemonade and extra cheddar, a
    // large Americano, then the Americano voided; the set-menu screen is left open.
    void takeOrder(UiScript& script)
    {
        // The steps are lined up before the main window is shown; leave() shows it and runs them.
        // Each lambda therefore gets its screen as it stands when its turn comes, and the order of
        // the calls is the order of the sale.
        script.type("fmLogon", "4321\n");
        script.with("fmEatInOrOut", [](QWidget* d) { release(d->findChild<QWidget*>("table3")); });
        script.with("fmSetMenu", [](QWidget*) { waitFor(50); }); // its buttons are built once it is up
        script.click("fmSetMenu", QString("department%1").arg(kBurgerDepartment));
        script.click("fmSetMenu", QString("product%1").arg(site.productKey(kClassicBurger)));
        script.click("fmSelectMenu", "cmLargeMenu");
        script.click("fmSelectMenu", QString("component%1").arg(site.productKey(kSkinnyFries)));
        script.click("fmSelectMenu", QString("component%1").arg(site.productKey(kLemonade)));
        script.click("fmSelectMenu", "SpeedButton1");
        // The row is found by its name in column 2, with cells that have no item skipped. If no
        // row matched, nothing would be tapped and the price check in the next step would show
        // 8.70 instead of 9.30.
        script.with("fmSelectIngredients", [](QWidget* d) {
            auto* dialog = static_cast<TfmSelectIngredients*>(d);
            for (int row = 0; row < dialog->sg->rowCount(); ++row)
                if (dialog->sg->item(row, 2) && dialog->sg->item(row, 2)->text() == "Mature Cheddar")
                    dialog->tapCell(row, 4); // an extra portion
        });
        script.click("fmSelectIngredients", "cmConfirm");
        script.with("fmSelectMenu", [](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lbLinePrice")->text(), "9.30"); // 7.00 + 0.70 + 1.00 + 0.60
        });
        script.click("fmSelectMenu", "cmOk");
        script.click("fmSetMenu", QString("department%1").arg(kHotDrinks));
        script.click("fmSetMenu", QString("product%1").arg(site.productKey(kAmericano)));
        script.click("fmSelectProductSize", "cmLargeSize");
        script.with("fmSetMenu", [](QWidget* s) {
            // A line takes one row for its text and one for its price, and mid(2) drops the first
            // two rows. The extra has a row of its own, but its 0.60 is already in the burger's
            // 7.60, so the total is 0.00 + 7.60 + 0.70 + 1.00 + 2.80 = 12.10.
            EXPECT_EQ(lines(s).mid(2), (QStringList{"1x Sit In", "0.00", "1x Classic Burger Large Meal",
                                                    "   + Mature Cheddar +0.60", "7.60", "1x Skinny Fries", "0.70",
                                                    "1x Lemonade 330ml", "1.00", "1x Large Americano", "2.80"}));
            EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 12.10");
            s->grab().save(artifactFolder() + "counter-order.png");
            // This tap brings up the menu pop1 that the next step waits for, so it has to be the
            // last thing done here.
            tapLine(s, "1x Large Americano");
        });
        // The action is looked up first, then the menu is closed, and the trigger is left to the
        // event loop. This step can so return before the action opens its dialog, which the
        // following steps handle. With the action as the timer's context, the call is dropped if
        // the action is destroyed first.
        script.with("pop1", [](QWidget* menu) {
            QAction* voidLine = menu->findChild<QAction*>("cmVoidLine");
            static_cast<QMenu*>(menu)->close();
            QTimer::singleShot(0, voidLine, &QAction::trigger);
        });
        script.with("fmDialog", [](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lbMain")->text(),
                      "Do you want to void 1 line(s)?\n1x Large Americano: 2.80");
        });
        script.click("fmDialog", "cmOk");
        script.with("fmSetMenu", [](QWidget* s) {
            // 12.10 less the voided 2.80.
            EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 9.30");
            EXPECT_FALSE(lines(s).contains("1x Large Americano"));
            tapLine(s, "1x Classic Burger Large Meal");
        });
        // A note on the burger, typed on the notes keyboard, stands under its line at once.
        script.with("pop1", [](QWidget* menu) {
            QAction* note = menu->findChild<QAction*>("cmNote");
            static_cast<QMenu*>(menu)->close();
            QTimer::singleShot(0, note, &QAction::trigger);
        });
        // Shift holds for one letter only: the keys after N come out small, giving "No sauce".
        script.clickAll("fmLineNotes",
                        {"keyShift", "keyN", "keyO", "keySpace", "keyS", "keyA", "keyU", "keyC", "keyE", "cmOk"});
        script.with("fmSetMenu", [](QWidget* s) {
            const QStringList texts = lines(s);
            const qsizetype burger = texts.indexOf("1x Classic Burger Large Meal");
            // indexOf() gives -1 when the line is missing, and mid(burger + 1, 3) would then
            // compare the first three rows of the list. The ASSERT leaves only this lambda, not
            // the test.
            ASSERT_GE(burger, 0);
            EXPECT_EQ(texts.mid(burger + 1, 3), (QStringList{"   + Mature Cheddar +0.60", "   No sauce", "7.60"}));
        });
    }
    // After the sale the till is back at the PIN pad; after the self-service logon "Back" asks
    // for a staff PIN, and the engineer's ends the program.
    void leave(UiScript& script, TfmMain& main)
    {
        script.click("fmLogon", "cmBack");
        script.type("fmLogon", EngineerPin::kept() + "\n"); // the site's own
        // Showing the window comes after the last step has been added, so a test calls leave()
        // once its own payment steps are in the script.
        main.show();
        // Both conditions count: a window that closes while steps are still open does not end the
        // wait as a success.
        ASSERT_TRUE(script.runUntil([&] { return !main.isVisible() && script.finished(); }, 60000))
            << "waiting for " << script.waitingFor().toStdString();
        // Copies of a QSqlDatabase share one connection, so opening this one also serves the later
        // queries through site.db().
        QSqlDatabase db = site.db(); // the program closed its connection on leaving
        ASSERT_TRUE(db.open());
    }

    // Sends a release without a press before it, straight to the widget and handled before the
    // call returns. The left button is named as the one that changed, while no button is held any
    // more.
    static void release(QWidget* target)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    // Returns column 2 from top to bottom, where texts, extras, notes and prices are all rows of
    // their own. Every row needs an item in that column, as the pointer is used unchecked.
    static QStringList lines(QWidget* screen)
    {
        auto* grid = screen->findChild<QTableWidget*>("sgLines");
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << grid->item(row, 2)->text();
        return texts;
    }
    // Taps the line list's row with the text, as a finger does.
    static void tapLine(QWidget* screen, const QString& text)
    {
        auto* grid = screen->findChild<QTableWidget*>("sgLines");
        for (int row = 0; row < grid->rowCount(); ++row) {
            // The whole text has to match, quantity included, and the first such row is the one
            // tapped.
            if (grid->item(row, 2)->text() != text)
                continue;
            // visualItemRect() gives viewport coordinates, which is why the events go to the
            // viewport and not to the table itself.
            const QPoint at = grid->visualItemRect(grid->item(row, 2)).center();
            waitFor(TouchInput::kTapGuardMs + 150); // a moment after the list changed
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &e);
            }
            return;
        }
        // Reached only when no row matched. The failure is recorded and the script goes on.
        ADD_FAILURE() << "no line " << text.toStdString();
    }

    struct Stored {
        int order = 0;
        QStringList lines;
        // PMODE with TENDERED as text to two decimals, so that amounts compare exactly.
        QList<std::pair<int, QString>> payments;
    };
    Stored stored() const
    {
        Stored s;
        SqlCursor order(Sql::exec(site.db(), "select * from TB_TRANSACTIONS where STATUS = 32"));
        // EXPECT is used because a function that returns a value cannot hold a GoogleTest ASSERT.
        // Only the first order with this status is read.
        EXPECT_TRUE(order.next());
        s.order = order.integer("TAID");
        EXPECT_EQ(order.integer("TABLE_NO"), 3);
        EXPECT_EQ(order.integer("DELIVERY_LOCATION"), soSitIn);
        EXPECT_FALSE(order.value("COMMITTED").isNull());
        EXPECT_DOUBLE_EQ(order.number("PRICE"), 9.30);
        // The descriptions come from the product table, so they lack the "1x" and "Large" of the
        // screen. Sorting by TALID keeps the list comparable with a fixed one.
        QSqlQuery q = Sql::exec(site.db(),
                                "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p on p.PID = l.PID "
                                "where l.TAID = :T order by l.TALID",
                                {{"T", s.order}});
        while (q.next())
            s.lines << q.value(0).toString();
        // Sorting by PAYID fixes the order of the rows: the cash test expects the tendered note
        // before the change.
        q = Sql::exec(site.db(), "select PMODE, TENDERED from TB_PAYMENTS where TAID = :T order by PAYID",
                      {{"T", s.order}});
        while (q.next())
            s.payments.append({q.value(0).toInt(), QString::number(q.value(1).toDouble(), 'f', 2)});
        return s;
    }
    // The texts of the printed tickets: the preparation ticket and the receipt.
    QStringList printed() const
    {
        QStringList texts;
        const QString folder = site.folder() + "Data/Printouts/";
        for (const QString& file : QDir(folder).entryList({"*_ticket.pdf"}, QDir::Files, QDir::Name))
            texts << pdfText(folder + file);
        return texts;
    }

    // Outlives the TfmMain of a test, which is local to the test body and destroyed before the
    // fixture.
    DemoSite site;
};

} // namespace

// The order comes to 9.30 and is paid with a twenty, so the change is 20.00 - 9.30 = 10.70.
TEST_F(CounterSale, PaidInCashWithChange)
{
    TfmMain main;
    UiScript script;
    takeOrder(script);
    script.click("fmSetMenu", "cmConfirmOrder");
    script.click("fmMethodOfPayment", "Twenty");
    script.with("fmPaymentConfirmation",
                [](QWidget* d) { EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n10.70"); });
    script.click("fmPaymentConfirmation", "cmChange");
    leave(script, main);

    const Stored s = stored();
    EXPECT_EQ(s.lines, (QStringList{"Sit In", "Classic Burger", "Skinny Fries", "Lemonade 330ml"}));
    // Change is a payment row of its own under mode 9000, with a positive amount; the order's
    // price is the first row less the second.
    EXPECT_EQ(s.payments, (QList<std::pair<int, QString>>{{1, "20.00"}, {9000, "10.70"}}));
    // The voided Americano is gone from the order's lines but leaves one row here.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_LINE_VOIDS where TAID = :T", {{"T", s.order}}).toInt(),
              1);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_PENDING_OUTPUTS").toInt(), 0); // all printed

    const QStringList tickets = printed();
    ASSERT_EQ(tickets.size(), 2);
    // The tickets are told apart by their content, not by file order. value(0) gives an empty
    // string when nothing matches, so the contains checks below fail instead of reading past the
    // list.
    const QString prep = tickets.filter("Order #").value(0);
    const QString receipt = tickets.filter("Tendered").value(0);
    EXPECT_TRUE(prep.contains("Burger")) << prep.toStdString();
    EXPECT_TRUE(prep.contains("Fries")) << prep.toStdString();
    // The Americano was voided before the order was confirmed, so the preparation ticket must not
    // name it.
    EXPECT_FALSE(prep.contains("Americano")) << prep.toStdString();
    EXPECT_TRUE(receipt.contains("9.30")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("20.00")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("10.70")) << receipt.toStdString();
}

TEST_F(CounterSale, PaidByCard)
{
    TfmMain main;
    UiScript script;
    takeOrder(script);
    script.click("fmSetMenu", "cmConfirmOrder");
    script.click("fmMethodOfPayment", "MOP13");
    leave(script, main);

    const Stored s = stored();
    // One row for the exact amount and no change row, unlike the cash sale. The stored mode 5 is
    // not the number in the pressed button's name, MOP13.
    EXPECT_EQ(s.payments, (QList<std::pair<int, QString>>{{5, "9.30"}})); // MasterCard
    const QString receipt = printed().filter("Tendered").value(0);
    EXPECT_TRUE(receipt.contains("MasterCard")) << receipt.toStdString();
    // Only the last four digits, set in the fixture's constructor, are printed; the others are
    // masked.
    EXPECT_TRUE(receipt.contains("**** **** **** 4444")) << receipt.toStdString();
}
