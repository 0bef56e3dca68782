// The tender screen, driven through its buttons as an operator does.
#include "../support/EscPosPrinterSimulator.h"
#include "../support/LocaleOfTheTill.h"
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/SetMenuOrder.h"
#include "payment/fm_MethodOfPayment.h"
#include "widgets/AdvDialogs.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// (PMODE, TENDERED with two decimals)
using Rows = QList<std::pair<int, QString>>;

// Order 1, open for payment (confirmed at the counter); any earlier payments of it are gone.
void openOrderOne(const QSqlDatabase& db)
{
    Sql::exec(db, "delete from TB_PAYMENTS");
    Sql::exec(db, "delete from TB_TRANSACTIONS");
    // PRICE can stay 0 because the caller hands the total to ProcessPayment, so this one order
    // serves payments of different size. The tender screen accepts STATUS 10 as open; 99, set in
    // later tests, it does not.
    Sql::exec(db, "insert into TB_TRANSACTIONS (TAID, PRICE, STATUS, ORIGIN) values (1, 0, 10, 4)");
}

// What the counter's settlement of a payment does: marks order 1 paid here, refused when the
// order is no longer open.
void markOrderOnePaid(const QSqlDatabase& db) { SetMenuOrder::setStatus(db, 1, taPaidLocally); }

Rows paymentRowsOfOrderOne(const QSqlDatabase& db)
{
    Rows r;
    // The tests compare whole lists, so the order matters: PAYID puts the tenders first, then the
    // change, then the rounding.
    QSqlQuery q = Sql::exec(db, "select PMODE, TENDERED from TB_PAYMENTS where TAID = 1 order by PAYID");
    while (q.next())
        r.append({q.value(0).toInt(), QString::number(q.value(1).toDouble(), 'f', 2)});
    return r;
}

// Each test gets a running site with the simulated card terminal and one open order. A test fills
// a UiScript with taps and checks and then calls pay(), which runs the screen and the script
// together; what the script checks is seen while the screen is up, and rows() shows what was
// stored.
class TenderScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // extra comes last, so it can add lines to the simulator's section or open a section of
        // its own.
        site.writeSettings("[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                           "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nScheme=VISA\nLast4=4242\n" + extra);
        site.start();
        openOrderOne(site.db());
    }
    // Takes payment of `total` for order 1; the settlement marks it paid.
    bool pay(UiScript& script, double total)
    {
        return runModal(script, [&] {
            return ProcessPayment(1, Currency::fromDouble(total), [this](const QSqlDatabase& db) {
                // Counted before the status is changed, so a settlement that then throws is
                // counted as well.
                ++settlements;
                markOrderOnePaid(db);
            });
        });
    }
    Rows rows() const { return paymentRowsOfOrderOne(site.db()); }
    static std::function<void(QWidget*)> expectText(const char* label, const QString& text)
    {
        // The check runs later, when the script reaches it. text is copied into it, but label is
        // kept as a bare pointer and has to outlive the script, as a string literal does.
        return [label, text](QWidget* w) { EXPECT_EQ(w->findChild<QLabel*>(label)->text(), text) << label; };
    }
    static void pause(UiScript& script) // longer than a double tap
    {
        // A press that follows too closely can be taken for a repeat of the one before and
        // dropped. The extra 50 ms keeps clear of that limit.
        script.with("fmMethodOfPayment", [](QWidget*) { waitFor(TouchInput::kDoubleTapMs + 50); });
    }

    // Further settings text, read once in SetUp, so a derived fixture has to fill it in its
    // constructor.
    QString extra;
    TempSite site;
    // Supplies the answers to message boxes and keeps their texts, so the script has no box to
    // tap. The tests with SlowTerminal use the real boxes instead.
    ScriptedDialogs dialogs;
    int settlements = 0;
};

} // namespace

TEST_F(TenderScreen, CashWithChangeWritesTheTenderTheChangeAndTheRounding)
{
    // These steps are only queued here. They run once pay() opens the screen, which is why the
    // stored rows are checked at the very end.
    UiScript script;
    script.with("fmMethodOfPayment", [](QWidget* s) {
        EXPECT_EQ(s->findChild<QLabel*>("Label3")->text(), "Balance");
        EXPECT_EQ(s->findChild<QLabel*>("lbBalance")->text(), "4.37");
        EXPECT_TRUE(s->findChild<QPushButton*>("cmExactCash")->text().endsWith("4.37"));
        EXPECT_TRUE(s->findChild<QPushButton*>("Twenty")->text().endsWith("20"));
        for (const char* disabled : {"MOP4", "MOP3", "MOP15", "MOP18"})
            EXPECT_FALSE(s->findChild<QPushButton*>(disabled)->isEnabled()) << disabled;
        s->grab().save(artifactFolder() + "tender-screen.png");
    });
    // The digits 5, 0, 0 fill the two decimals first and read 5.00.
    script.clickAll("fmMethodOfPayment", {"cmKey5", "cmKey00"});
    script.with("fmMethodOfPayment", expectText("lbInBuffer", "5.00"));
    script.click("fmMethodOfPayment", "MOP1");
    script.with("fmPaymentConfirmation", [](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("lbTotal")->text(), "4.37");
        EXPECT_EQ(d->findChild<QLabel*>("lbTendered")->text(), "5.00");
        // The plain difference is 0.63; the button shows the amount rounded to 0.05, which is what
        // the operator hands over.
        EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n0.65");
        d->grab().save(artifactFolder() + "payment-confirmation.png");
    });
    script.click("fmPaymentConfirmation", "cmChange");
    EXPECT_TRUE(pay(script, 4.37));
    // The rounding row accounts for the 0.02 given away by rounding up: 5.00 - 0.65 + 0.02 is the
    // total of 4.37.
    EXPECT_EQ(rows(), (Rows{{1, "5.00"}, {9000, "0.65"}, {85, "-0.02"}}));
    EXPECT_EQ(settlements, 1);
}

TEST_F(TenderScreen, SmallShortfallNeedsNoDialogAndCashTendersAddUp)
{
    {
        UiScript script;
        // 10.00 is 0.02 short of 10.02. The change rounds to 0, so the tender counts as enough and
        // the screen closes without a confirmation; the shortfall is kept as the rounding row.
        script.clickAll("fmMethodOfPayment", {"cmKey1", "cmKey0", "cmKey00", "MOP1"});
        EXPECT_TRUE(pay(script, 10.02));
        EXPECT_EQ(rows(), (Rows{{1, "10.00"}, {85, "-0.02"}}));
    }
    // The payment above marked order 1 as paid, and the tender screen does not open for an order
    // that is no longer open.
    openOrderOne(site.db());
    UiScript script;
    script.click("fmMethodOfPayment", "Five");
    script.with("fmMethodOfPayment", [](QWidget* s) {
        EXPECT_EQ(s->findChild<QLabel*>("lbPaid")->text(), "5.00");
        EXPECT_EQ(s->findChild<QLabel*>("lbBalance")->text(), "4.00");
    });
    // The same button is pressed twice on purpose. Without the pause the second tap would count as
    // part of a double tap and only 5.00 would be tendered.
    pause(script);
    script.click("fmMethodOfPayment", "Five");
    script.with("fmPaymentConfirmation",
                [](QWidget* d) { EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n1.00"); });
    script.click("fmPaymentConfirmation", "cmChange");
    EXPECT_TRUE(pay(script, 9.00));
    EXPECT_EQ(rows(), (Rows{{1, "5.00"}, {1, "5.00"}, {9000, "1.00"}}));
}

TEST_F(TenderScreen, CancellingTheChangeKeepsTheTenderAndAnEmptyCashPressBringsItBack)
{
    UiScript script;
    script.clickAll("fmMethodOfPayment", {"cmKey5", "cmKey00", "MOP1"});
    script.click("fmPaymentConfirmation", "cmCancel");
    script.with("fmMethodOfPayment", [this](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(rows().isEmpty()); // nothing written yet
    });
    // With nothing typed, cash adds a tender of 0.00. The amount paid stays 5.00, but the change
    // is worked out again and the confirmation opens a second time.
    script.click("fmMethodOfPayment", "MOP1");
    script.with("fmPaymentConfirmation",
                [](QWidget* d) { EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n0.65"); });
    script.click("fmPaymentConfirmation", "cmChange");
    EXPECT_TRUE(pay(script, 4.37));
    // The empty press leaves a row of its own, a cash tender of 0.00 after the first one. The
    // change and its rounding are written once, although the confirmation was shown twice.
    EXPECT_EQ(rows(), (Rows{{1, "5.00"}, {1, "0.00"}, {9000, "0.65"}, {85, "-0.02"}}));
}

TEST_F(TenderScreen, ANothingOrderIsPaidByOneEmptyCashPress)
{
    UiScript script;
    // Nothing is owed, so a tender of 0.00 covers the order and there is no change to confirm. The
    // row is still written, so the order has a payment on record.
    script.click("fmMethodOfPayment", "MOP1");
    EXPECT_TRUE(pay(script, 0));
    EXPECT_EQ(rows(), (Rows{{1, "0.00"}}));
}

TEST_F(TenderScreen, CancelWritesNothingAndAnAmountTooLargeIsRefused)
{
    UiScript script;
    // Eight nines fill the amount up to 999999.99. The ninth is refused and leaves the typed
    // amount as it was, with the reason on the screen's message line.
    script.clickAll("fmMethodOfPayment",
                    {"cmKey9", "cmKey9", "cmKey9", "cmKey9", "cmKey9", "cmKey9", "cmKey9", "cmKey9", "cmKey9"});
    script.with("fmMethodOfPayment", expectText("lbInBuffer", "999999.99"));
    script.with("fmMethodOfPayment", expectText("MessageBox", "Amount too large"));
    script.click("fmMethodOfPayment", "cmClear");
    script.with("fmMethodOfPayment", expectText("lbInBuffer", ""));
    script.click("fmMethodOfPayment", "cmCancel");
    EXPECT_FALSE(pay(script, 4.37));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(settlements, 0);
}

TEST_F(TenderScreen, ADoubleTapOnAQuickCashButtonTendersOnce)
{
    UiScript script;
    script.with("fmMethodOfPayment", [](QWidget* s) {
        auto* five = s->findChild<QPushButton*>("Five");
        waitFor(TouchInput::kDoubleTapMs + 50); // a newly shown screen takes no touch at first
        // Only the first of the two taps may tender, so the amount paid has to read 5.00 and not
        // 10.00.
        tapRepeatedly(five, five->rect().center(), 2, 120);
        EXPECT_EQ(s->findChild<QLabel*>("lbPaid")->text(), "5.00");
    });
    script.click("fmMethodOfPayment", "cmCancel");
    // 20.00 is more than one five or two, so the screen stays open in either case and the paid
    // amount can be read.
    EXPECT_FALSE(pay(script, 20.00));
}

TEST_F(TenderScreen, TheExactButtonShowsTheBalanceItTenders)
{
    UiScript script;
    // mid(1) leaves out the one character in front of the amount, so the rest has to match in
    // full.
    script.with("fmMethodOfPayment",
                [](QWidget* s) { EXPECT_EQ(s->findChild<QPushButton*>("cmExactCash")->text().mid(1), "7.75"); });
    script.click("fmMethodOfPayment", "Five");
    script.with("fmMethodOfPayment",
                [](QWidget* s) { EXPECT_EQ(s->findChild<QPushButton*>("cmExactCash")->text().mid(1), "2.75"); });
    pause(script);
    script.click("fmMethodOfPayment", "cmExactCash");
    EXPECT_TRUE(pay(script, 7.75));
    // 5.00 + 2.75 is exactly 7.75, so there is neither a change row nor a rounding row, and the
    // script needs no step for a confirmation.
    EXPECT_EQ(rows(), (Rows{{1, "5.00"}, {1, "2.75"}}));
}

TEST_F(TenderScreen, ACardCoveringTheBalanceClosesWithoutAChangeDialog)
{
    UiScript script;
    script.click("fmMethodOfPayment", "Five");
    pause(script);
    // No amount was typed, so the card is charged what is still owed: 12.34 - 5.00 = 7.34.
    script.click("fmMethodOfPayment", "MOP13");
    EXPECT_TRUE(pay(script, 12.34));
    EXPECT_EQ(rows(), (Rows{{1, "5.00"}, {4, "7.34"}}));
    const QString details = Sql::scalar(site.db(), "select CARD_DETAILS from TB_PAYMENTS where PMODE = 4").toString();
    EXPECT_TRUE(details.contains("PAN:**** **** **** 4242")) << details.toStdString();
    EXPECT_FALSE(details.contains("476173")); // never more of the card number than its last four digits
    EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(TenderScreen, ACardIsNotChargedTheChangeOfAnOrderAlreadyCovered)
{
    // Cash covers the order but the change dialog is cancelled: the balance shown is the change.
    UiScript script;
    script.click("fmMethodOfPayment", "Twenty");
    script.click("fmPaymentConfirmation", "cmCancel");
    // 20.00 has been tendered against 9.70, so the 10.30 on the screen is owed to the customer. A
    // card sale that took its amount from that label would charge the customer's own change.
    script.click("fmMethodOfPayment", "MOP13");
    script.with("fmMethodOfPayment", [this](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(dialogs.warnings.size(), 1); // not completed: nothing was charged
        EXPECT_EQ(s->findChild<QLabel*>("lbPaid")->text(), "20.00");
    });
    script.click("fmMethodOfPayment", "MOP1");
    script.click("fmPaymentConfirmation", "cmChange");
    EXPECT_TRUE(pay(script, 9.70));
    // The refused card press leaves no row. The 0.00 is the empty cash press that opened the
    // confirmation again, and 10.30 is the change of the first tender.
    EXPECT_EQ(rows(), (Rows{{1, "20.00"}, {1, "0.00"}, {9000, "10.30"}}));
}

// The tender screen stands over the main window whichever window is active, never over the
// customer display beside it.
TEST_F(TenderScreen, StandsOverTheMainWindowWhateverWindowIsActive)
{
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    QWidget main;
    main.setGeometry(QRect(monitor.topLeft(), QSize(1024, 768)));
    main.show();
    setMainWindow(&main);
    QWidget display; // the customer display, beside the main window
    display.setGeometry(QRect(monitor.left() + 1024, monitor.top(), 640, 480));
    // Making the display the active window is the point of the test: a screen placed by the active
    // window would land here and fail the checks below.
    makeActive(display);
    QRect placed;
    UiScript script;
    // The position is taken while the screen is up, because the screen has closed by the time
    // pay() returns.
    script.with("fmMethodOfPayment", [&](QWidget* s) { placed = s->frameGeometry(); });
    script.click("fmMethodOfPayment", "cmCancel");
    pay(script, 6.50);
    // main lives only as long as this test, so the pointer kept for it has to be cleared before it
    // goes.
    setMainWindow(nullptr);
    EXPECT_TRUE(main.frameGeometry().intersects(placed)) << placed.x() << "," << placed.y();
    EXPECT_FALSE(display.frameGeometry().intersects(placed)) << placed.x() << "," << placed.y();
    EXPECT_TRUE(monitor.contains(placed.topLeft())) << placed.x() << "," << placed.y();
}

TEST_F(TenderScreen, ADeclinedCardLeavesTheOrderUnpaid)
{
    // The site is already running at this point. The new outcome still takes effect because the
    // simulator's settings are not read before the sale.
    site.writeSettings("[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                       "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nOutcome=Decline\n");
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.with("fmMethodOfPayment", [this](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(dialogs.warnings,
                  QStringList{"The EFT Card Payment has NOT been completed,\r\nso this transaction remains UNPAID"
                              "\r\nNothing was charged: try the card again, another card, or cash."});
    });
    // A declined card adds no tender, so the order is still unpaid when the screen is left and
    // pay() returns false.
    script.click("fmMethodOfPayment", "cmCancel");
    EXPECT_FALSE(pay(script, 6.50));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(TenderScreen, AnApprovedCardIsNotDroppedByCancelUnlessTheOperatorSaysItWasRefunded)
{
    // The first attempt to record the payment fails, so the approved card tender stays on the
    // screen; Cancel then asks before it lets go of it.
    dialogs.answers = {7, 6};
    bool failOnce = true;
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    // A second journal object on the same file as the till's, so the checks see what was really
    // written down.
    const CardApprovals journal(site.dm().settings().localDataFolder + "CardApprovals.txt");
    script.with("fmMethodOfPayment", [this, &journal](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(dialogs.errors.size(), 1); // the database error was shown
        // Between the approval and its payment rows (a till stopped here): the approval is
        // on record, with its order and amount, for the next start to show.
        const QList<CardApprovals::Approval> open = journal.unrecorded();
        // Stops this step before the entry is read by index.
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0].orderKey, 1);
        // The card journal is written by the site's user alone.
        EXPECT_EQ(int(QFileInfo(site.dm().settings().localDataFolder + "CardApprovals.txt").permissions() & 0x0777),
                  int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup));
        EXPECT_EQ(open[0].amount, Currency::fromDouble(6.50));
    });
    script.click("fmMethodOfPayment", "cmCancel"); // "No": the screen stays
    script.with("fmMethodOfPayment", [this](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(dialogs.questions.first(),
                  "A card payment of 6.50 has been approved.\r\nHas it been refunded on the card terminal?");
    });
    script.click("fmMethodOfPayment", "cmCancel"); // "Yes"
    // ProcessPayment is called directly because pay() brings a settlement that succeeds, and this
    // test needs one that fails.
    const bool paid = runModal(script, [&] {
        return ProcessPayment(1, Currency::fromDouble(6.50), [&](const QSqlDatabase& db) {
            // std::exchange clears the flag while reading it, so only the first settlement runs
            // the update on a table that does not exist. Its error has to undo the payment rows
            // written in the same transaction and leave the tender on the screen.
            if (std::exchange(failOnce, false))
                Sql::exec(db, "update NO_SUCH_TABLE set X = 1");
        });
    });
    EXPECT_FALSE(paid);
    EXPECT_TRUE(rows().isEmpty()); // the failed attempt left no rows behind
    // Both Cancel presses asked. The "No" did not count as an answer for the second press.
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_TRUE(journal.unrecorded().isEmpty()); // refunded on the terminal, as the operator said
}

TEST_F(TenderScreen, AGermanTillReadsTypedQuickAndExactCashAsWrittenAndShowsItsOwnSeparators)
{
    // Stays in force for the whole test, so it covers every screen opened in the loop below.
    LocaleOfTheTill german("de_DE");
    struct Case {
        const char* name;
        double total;
        QStringList typed;  // keypad taps before the tender button
        QString shownTyped; // the typed amount as shown
        const char* tender;
        QString shownTotal, shownChange;
        Rows rows;
    };
    // Only what is shown may change with the locale; the rows must hold the same amounts as on any
    // till. In German the dot separates thousands, so an inner text such as 5.00 must not be read
    // by the rules used for display. Totals are shown with that separator (1.234,50), the typed
    // amount without it (2000,00).
    const Case cases[] = {
        {"quick cash", 4.37, {}, "", "Five", "4,37", "Change\n0,65", {{1, "5.00"}, {9000, "0.65"}, {85, "-0.02"}}},
        {"keypad",
         4.37,
         {"cmKey5", "cmKey00"},
         "5,00",
         "MOP1",
         "4,37",
         "Change\n0,65",
         {{1, "5.00"}, {9000, "0.65"}, {85, "-0.02"}}},
        {"exact", 1234.50, {}, "", "cmExactCash", "1.234,50", "", {{1, "1234.50"}}},
        {"keypad thousands",
         1234.50,
         {"cmKey2", "cmKey0", "cmKey0", "cmKey0", "cmKey00"},
         "2000,00",
         "MOP1",
         "1.234,50",
         "Change\n765,50",
         {{1, "2000.00"}, {9000, "765.50"}}},
    };
    for (const Case& c : cases) {
        // Each case pays order 1, so it has to be opened again, without payments, for the next
        // one.
        openOrderOne(site.db());
        UiScript script;
        // The steps refer to c and not to a copy, which works because pay() runs them before the
        // loop moves on.
        script.with("fmMethodOfPayment", [&](QWidget* s) {
            EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), c.shownTotal) << c.name;
            EXPECT_EQ(s->findChild<QPushButton*>("cmExactCash")->text().mid(1), c.shownTotal) << c.name;
        });
        for (const QString& tap : c.typed)
            script.click("fmMethodOfPayment", tap.toLatin1().constData());
        script.with("fmMethodOfPayment", expectText("lbInBuffer", c.shownTyped));
        script.click("fmMethodOfPayment", c.tender);
        // An exact payment opens no confirmation. A step queued for one would wait for a window
        // that does not come.
        if (!c.shownChange.isEmpty()) {
            script.with("fmPaymentConfirmation", [&](QWidget* d) {
                EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), c.shownChange) << c.name;
                EXPECT_EQ(d->findChild<QLabel*>("lbTotal")->text(), c.shownTotal) << c.name;
            });
            script.click("fmPaymentConfirmation", "cmChange");
        }
        EXPECT_TRUE(pay(script, c.total)) << c.name;
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
}

TEST_F(TenderScreen, TheKeypadReadsSevenEightNineOverFourFiveSix)
{
    UiScript script;
    script.with("fmMethodOfPayment", [](QWidget* s) {
        // geometry() is relative to a button's parent, so these comparisons hold only while all
        // the keys share one parent.
        auto at = [s](const char* name) { return s->findChild<QPushButton*>(name)->geometry(); };
        const char* rows[3][3] = {
            {"cmKey7", "cmKey8", "cmKey9"}, {"cmKey4", "cmKey5", "cmKey6"}, {"cmKey1", "cmKey2", "cmKey3"}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                // Keys of one row share the y of its first key. Further down, x has to grow from
                // left to right and y, which counts downwards, from one row to the next.
                EXPECT_EQ(at(rows[row][column]).y(), at(rows[row][0]).y()) << rows[row][column];
                if (column > 0) {
                    EXPECT_GT(at(rows[row][column]).x(), at(rows[row][column - 1]).x()) << rows[row][column];
                }
                if (row > 0) {
                    EXPECT_GT(at(rows[row][column]).y(), at(rows[row - 1][column]).y()) << rows[row][column];
                }
            }
    });
    script.click("fmMethodOfPayment", "cmCancel");
    EXPECT_FALSE(pay(script, 1.00));
}

TEST_F(TenderScreen, TheChangeShownOnTheScreenIsTheChangeTheDialogGives)
{
    UiScript script;
    script.click("fmMethodOfPayment", "Five");
    script.with("fmPaymentConfirmation",
                [](QWidget* d) { EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n0.65"); });
    script.click("fmPaymentConfirmation", "cmCancel");
    // After the confirmation is cancelled the label changes from Balance to Change. The amount
    // beside it has to be the rounded 0.65 and not the plain difference of 0.63, or screen and
    // dialog would name two amounts.
    script.with("fmMethodOfPayment", expectText("Label3", "Change"));
    script.with("fmMethodOfPayment", expectText("lbBalance", "0.65"));
    script.click("fmMethodOfPayment", "cmCancel");
    EXPECT_FALSE(pay(script, 4.37));
}

TEST_F(TenderScreen, ANegativeBalanceIsNeverChargedToACardAndItsPayoutIsConfirmed)
{
    // The call log is switched on so that its absence can show that the terminal was left alone.
    site.writeSettings("[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                       "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nCallLog=" + site.folder() + "calls.txt\n");
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.with("fmMethodOfPayment", [this](QWidget* s) {
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(dialogs.warnings, QStringList{"Nothing is owed on this order, so no card payment can be taken."});
        EXPECT_FALSE(QFile::exists(site.folder() + "calls.txt")); // the terminal was never asked
    });
    // Cash with nothing typed is a tender of 0.00 against a total of -5.00, which leaves 5.00 to
    // pay out. The payout goes through the same confirmation as any change.
    script.click("fmMethodOfPayment", "MOP1");
    script.with("fmPaymentConfirmation",
                [](QWidget* d) { EXPECT_EQ(d->findChild<QPushButton*>("cmChange")->text(), "Change\n5.00"); });
    script.click("fmPaymentConfirmation", "cmChange");
    EXPECT_TRUE(pay(script, -5.00));
    EXPECT_EQ(rows(), (Rows{{1, "0.00"}, {9000, "5.00"}}));
}

TEST_F(TenderScreen, CashBackIsSettledOnTheCardAndLeavesTheDrawerAsChange)
{
    // CashBack is in cents: 1000 is the 10.00 of the message below.
    site.writeSettings("[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                       "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nScheme=VISA\nCashBack=1000\n");
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    // The card settles 12.34 + 10.00 = 22.34. With the 10.00 written as change the rows still come
    // to the total of 12.34, so the order counts as exactly paid.
    EXPECT_TRUE(pay(script, 12.34));
    EXPECT_EQ(dialogs.infos, QStringList{"Give the customer 10.00 cash back."});
    // The card row is what the terminal settled; the cash handed over leaves the drawer.
    EXPECT_EQ(rows(), (Rows{{4, "22.34"}, {9000, "10.00"}}));
}

namespace {
// A tender screen on a terminal that answers after `delayMs`, with the real message boxes.
struct SlowTerminal {
    // timeout is text so that a test can pass values that are no number. setup runs once the site
    // has its folder and returns lines for the [Setup] section, since such lines may have to name
    // that folder. With the default limit of one second, a delay above 1000 ms brings up the
    // question whether to keep waiting.
    explicit SlowTerminal(int delayMs, const QString& timeout = "1",
                          const std::function<QString(const TempSite&)>& setup = {})
    {
        site.writeSettings("[Setup]\n" + (setup ? setup(site) : QString()) +
                           "\n[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                           "/OrvantaCardSimulator.so\nTimeoutSeconds=" + timeout +
                           "\n[CardTerminalSimulator]\nScheme=VISA\nLast4=4242\nDelayMs=" + QString::number(delayMs) +
                           "\nCallLog=" + site.folder() + "calls.txt\n");
        site.start();
        openOrderOne(site.db());
        // With the real service in place the boxes open as windows, so the script has to find them
        // and tap their buttons.
        setDialogService(&dialogs);
    }
    // The service was registered by its address, so it is taken out before the member goes.
    ~SlowTerminal() { setDialogService(nullptr); }
    int commits() const
    {
        QFile f(site.folder() + "calls.txt");
        // Counted in the simulator's own log, so it shows how often a charge was asked for,
        // whatever the till recorded. No log means no charge.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count("CommitTransaction") : 0;
    }
    Rows rows() const { return paymentRowsOfOrderOne(site.db()); }
    // Made anew on each call, so the answer comes from the file as it is at that moment.
    CardApprovals journal() { return CardApprovals(site.dm().settings().localDataFolder + "CardApprovals.txt"); }
    bool pay(UiScript& script)
    {
        return runModal(script, [] { return ProcessPayment(1, Currency::fromDouble(6.50), markOrderOnePaid); });
    }
    TempSite site;
    AdvDialogService dialogs;
};

// The text of the open message box once it is up.
std::function<void(QWidget*)> readMessage(QString& text)
{
    // The text is copied while the box is up, because the label goes with it. The string passed in
    // has to live until the script has run.
    return [&text](QWidget* box) { text = box->findChild<QLabel*>("MsgLabel")->text(); };
}
} // namespace

// The terminal approves while "Keep waiting for the terminal?" is open, and nobody answers it:
// the question goes by itself and the order is paid with that approval, once.
TEST(CardTimeOut, AnApprovalArrivingWhileTheQuestionIsOpenClosesItAndPaysTheOrder)
{
    // The limit is 1 second and the answer needs 2.5, so the question opens and has been up for
    // about 1.5 seconds when the approval arrives.
    SlowTerminal terminal(2500);
    QString waiting, question;
    UiScript script;
    script.with("fmMethodOfPayment", [&](QWidget* s) {
        // The timer is set before the card button is pressed and fires during the first second of
        // waiting, ahead of the question. Giving it the screen as context means it does not fire
        // once the screen is gone.
        QTimer::singleShot(400, s, [&waiting, s] { waiting = s->findChild<QLabel*>("MessageBox")->text(); });
    });
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", readMessage(question));
    // No step answers the box, so the payment can only go on if the box closes by itself.
    script.waitUntil([] { return !UiScript::visibleWindow("MessageForm"); }, "the question to go by itself");
    EXPECT_TRUE(terminal.pay(script));
    EXPECT_EQ(waiting, "Waiting for the card terminal... 6.50");
    EXPECT_TRUE(question.contains("Keep waiting for the terminal?")) << question.toStdString();
    EXPECT_EQ(terminal.rows(), (Rows{{4, "6.50"}}));
    EXPECT_EQ(terminal.commits(), 1);
    EXPECT_TRUE(terminal.journal().unrecorded().isEmpty()); // written down, then recorded
}

TEST(CardTimeOut, KeepingOnWaitingTakesTheApprovalThatComesDuringTheNextWait)
{
    // 1.8 seconds is past the first limit of 1 second and within the second wait, which starts
    // when "Yes" is tapped.
    SlowTerminal terminal(1800);
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.click("MessageForm", "cmYes"); // the terminal answers during the second wait
    EXPECT_TRUE(terminal.pay(script));
    EXPECT_EQ(terminal.rows(), (Rows{{4, "6.50"}}));
    EXPECT_EQ(terminal.commits(), 1);
    EXPECT_TRUE(terminal.journal().unrecorded().isEmpty());
}

// "No" to waiting: the screen says the terminal has not answered; a second "Chip & Pin" starts
// no sale; and the approval, when it comes, pays this order at once.
TEST(CardTimeOut, AfterStoppingTheWaitTheLateApprovalPaysThisOrderAndNoSecondSaleStarts)
{
    // 3.5 seconds leaves time for the question after 1 second, the "No", the pause and a second
    // press of the card button, all while the first sale is still running.
    SlowTerminal terminal(3500);
    QString busy;
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.click("MessageForm", "cmNo"); // stop waiting
    script.with("fmMethodOfPayment", [](QWidget* s) {
        EXPECT_EQ(s->findChild<QLabel*>("MessageBox")->text(), "No answer from the terminal yet");
        EXPECT_EQ(s->findChild<QLabel*>("lbPaid")->text(), "0.00");
        // The next step presses the same button again, and it has to count as a new press and not
        // as a double tap.
        waitFor(TouchInput::kDoubleTapMs + 50);
    });
    script.click("fmMethodOfPayment", "MOP13"); // the terminal is still working on the first
    script.with("MessageForm", readMessage(busy));
    script.click("MessageForm", "cmOk");
    EXPECT_TRUE(terminal.pay(script)); // the late approval closes the screen, paid
    EXPECT_TRUE(busy.contains("no new one can start")) << busy.toStdString();
    EXPECT_EQ(terminal.commits(), 1); // never charged twice
    EXPECT_EQ(terminal.rows(), (Rows{{4, "6.50"}}));
    // 32 is the status that markOrderOnePaid leaves, so the late approval went through the same
    // settlement as a prompt one.
    EXPECT_EQ(Sql::scalar(terminal.site.db(), "select STATUS from TB_TRANSACTIONS where TAID = 1").toInt(), 32);
    EXPECT_TRUE(terminal.journal().unrecorded().isEmpty());
}

// Leaving the payment while the terminal works: the late approval is kept and shown (once) at
// the next payment or start.
TEST(CardTimeOut, LeavingWhileTheTerminalWorksKeepsTheLateApprovalAndShowsIt)
{
    // The answer comes after 2.5 seconds, which leaves time to stop waiting at 1 second and to
    // leave the screen before it.
    SlowTerminal terminal(2500);
    QString leave;
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.click("MessageForm", "cmNo");
    script.with("fmMethodOfPayment", [](QWidget*) { waitFor(TouchInput::kDoubleTapMs + 50); });
    script.click("fmMethodOfPayment", "cmCancel");
    script.with("MessageForm", readMessage(leave));
    script.click("MessageForm", "cmYes");
    EXPECT_FALSE(terminal.pay(script));
    EXPECT_TRUE(leave.contains("Leave this payment anyway?")) << leave.toStdString();
    EXPECT_TRUE(terminal.rows().isEmpty());
    // The first script ended with the screen, so another one is needed to keep events flowing
    // until the approval arrives. There is no window left by then, so the journal file is the
    // place to look for it.
    UiScript late;
    late.waitUntil([&] { return !terminal.journal().unrecorded().isEmpty(); }, "the late approval");
    EXPECT_TRUE(late.runUntil([&] { return late.finished(); }));

    const QList<CardApprovals::Approval> kept = terminal.journal().unrecorded();
    // The checks below read the first entry, so anything but one entry ends the test here.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].orderKey, 1);
    EXPECT_EQ(kept[0].amount, Currency::fromDouble(6.50));
    EXPECT_FALSE(kept[0].authCode.isEmpty());
    EXPECT_EQ(kept[0].maskedCard, "**** **** **** 4242");
    QString shown;
    UiScript next;
    next.with("MessageForm", readMessage(shown));
    next.click("MessageForm", "cmOk");
    runModal(next, [] {
        ShowUnrecordedCardApprovals();
        return 0;
    });
    EXPECT_TRUE(shown.contains("order #1")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(kept[0].authCode)) << shown.toStdString();
    // Showing the approval settles it in the journal, so the next payment or start does not show
    // it again.
    EXPECT_TRUE(terminal.journal().unrecorded().isEmpty());
}

// A till killed after the payment rows were committed and before the journal heard of it:
// the next start finds the approval in the rows and says nothing.
TEST(CardTimeOut, AnApprovalFoundInThePaymentRowsIsRecordedWithoutAWord)
{
    // No sale is made in this test. The journal entries and the payment row are written by hand to
    // look like a till stopped between the two.
    SlowTerminal terminal(0);
    const CardApprovals journal = terminal.journal();
    // Both approvals have the same order, amount and card, so only the auth code can tell which of
    // them the payment row belongs to.
    journal.approved(1, Currency::fromDouble(6.50), Currency(), "A1234", "**** **** **** 4242");
    journal.approved(1, Currency::fromDouble(6.50), Currency(), "B999", "**** **** **** 4242");
    // The card details have the form the till writes for a card tender, with the auth code on the
    // line that starts with ACD:. Only A1234 gets a row, so B999 has to be left over.
    Sql::exec(terminal.site.db(),
              "insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS) values (1, 4, 6.50, :C)",
              {{"C", QString("ACD:A1234\r\nMCD:21234567\r\nPAN:**** **** **** 4242\r\nTID:SIM00001")}});
    QStringList shown;
    UiScript script;
    // Texts are added to a list and not put in a single string, so the number of boxes read can be
    // checked too.
    script.with("MessageForm", [&](QWidget* box) { shown << box->findChild<QLabel*>("MsgLabel")->text(); });
    script.click("MessageForm", "cmOk");
    runModal(script, [] {
        ShowUnrecordedCardApprovals();
        return 0;
    });
    ASSERT_EQ(shown.size(), 1); // only the approval no payment row holds
    EXPECT_TRUE(shown[0].contains("B999")) << shown[0].toStdString();
    // Both entries are off the list, one because its payment row was found and the other because
    // the operator has seen it.
    EXPECT_TRUE(journal.unrecorded().isEmpty());
}

// Another till closes the order (a day end sweeps it) while the tender screen shows it.
TEST(OrderClosedMeanwhile, NoCardSaleStartsForAnOrderNoLongerOpen)
{
    SlowTerminal terminal(0);
    QString told;
    UiScript script;
    // The order is closed after the screen has opened and before the card button is pressed. The
    // check made at opening cannot notice this, so the order has to be looked at again before the
    // terminal is asked.
    script.with("fmMethodOfPayment", [&](QWidget*) {
        Sql::exec(terminal.site.db(), "update TB_TRANSACTIONS set STATUS = 99 where TAID = 1");
    });
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", readMessage(told));
    script.click("MessageForm", "cmOk");
    EXPECT_FALSE(terminal.pay(script)); // the screen closes
    EXPECT_EQ(told, "This order is no longer open: it has been paid, cancelled or closed.");
    EXPECT_EQ(terminal.commits(), 0);
    EXPECT_TRUE(terminal.rows().isEmpty());
}

TEST(OrderClosedMeanwhile, ACardChargedWhileTheOrderClosedIsToldAndNeverDropped)
{
    // With a limit of 30 seconds an answer after 1.5 comes without the question about waiting, so
    // the one message box is the one about the closed order.
    SlowTerminal terminal(1500, "30");
    // The day's number is 7 while the order's key is 1, so the message shows which of the two the
    // operator is told.
    Sql::exec(terminal.site.db(), "update TB_TRANSACTIONS set DAY_ORDER_NUMBER = 7 where TAID = 1");
    QString told;
    UiScript script;
    // The timer starts before the card button is pressed and fires at 700 ms, inside the 1500 ms
    // the terminal needs. The order is therefore open when the sale starts and closed when the
    // approval arrives.
    script.with("fmMethodOfPayment", [&](QWidget* s) {
        // While the terminal works.
        QTimer::singleShot(
            700, s, [&] { Sql::exec(terminal.site.db(), "update TB_TRANSACTIONS set STATUS = 99 where TAID = 1"); });
    });
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", readMessage(told));
    script.click("MessageForm", "cmOk");
    EXPECT_FALSE(terminal.pay(script));
    EXPECT_EQ(told, "The card was charged 6.50, but order #7 was closed meanwhile: refund it on the terminal");
    EXPECT_EQ(terminal.commits(), 1);
    EXPECT_TRUE(terminal.rows().isEmpty());
    // On record in the journal, and dealt with now that the operator has been told.
    QFile journal(terminal.site.dm().settings().localDataFolder + "CardApprovals.txt");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The raw text is read because unrecorded() leaves out entries that have been dealt with, and
    // the test has to see both: the approval first and the dealt-with entry on a line of its own.
    const QString content = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(content.startsWith("approved\t")) << content.toStdString();
    EXPECT_TRUE(content.contains("\ndealt-with\t")) << content.toStdString();
    EXPECT_TRUE(terminal.journal().unrecorded().isEmpty());
}

TEST(OrderClosedMeanwhile, TheTenderScreenDoesNotOpenForAnOrderNoLongerOpen)
{
    SlowTerminal terminal(0);
    Sql::exec(terminal.site.db(), "update TB_TRANSACTIONS set STATUS = 99 where TAID = 1");
    QString told;
    UiScript script;
    script.with("MessageForm", readMessage(told));
    script.click("MessageForm", "cmOk");
    // This step is meant to stay undone. It runs only if the screen opens, and then fails the
    // test.
    script.with("fmMethodOfPayment", [](QWidget*) { ADD_FAILURE() << "the tender screen opened"; });
    EXPECT_FALSE(runModal(script, [] { return ProcessPayment(1, Currency::fromDouble(6.50), markOrderOnePaid); }));
    EXPECT_EQ(told, "This order is no longer open: it has been paid, cancelled or closed.");
}

TEST(CardTimeOut, ATimeLimitOutsideOneSecondToAnHourIsRefusedForTheDefault)
{
    using std::chrono::seconds;
    // Both ends of the range, 1 and 3600, are still accepted. The last value is a valid number of
    // seconds, but as milliseconds it would be 9.3e18, more than the 9.22e18 or so that a signed
    // 64-bit integer holds, so the range has to be checked before such a conversion.
    const std::pair<const char*, seconds> cases[] = {
        {"1", seconds(1)},
        {"3600", seconds(3600)},
        {"0", seconds(180)},
        {"3601", seconds(180)},
        {"-5", seconds(180)},
        {"abc", seconds(180)},
        {"9300000000000000", seconds(180)},
    };
    for (const auto& [text, expected] : cases) {
        // configuredTimeout() takes no argument and reads the settings of the running site, so
        // each case starts a site of its own.
        SlowTerminal terminal(0, text);
        EXPECT_EQ(CardSale::configuredTimeout(), expected) << text;
    }
}

TEST(CardApprovalJournal, AnApprovalStaysOnRecordUntilItIsRecordedOrDealtWith)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("CardApprovals.txt");
    const CardApprovals journal(file);
    const QString first = journal.approved(7, Currency::fromDouble(12.34), Currency(), "A01", "**** **** **** 4242");
    // The amount includes the cash back, as in a sale of 12.34 with 10.00 handed out. The tab in
    // the auth code is there to test the file's format, which uses tabs between the fields.
    const QString second =
        journal.approved(8, Currency::fromDouble(22.34), Currency::fromDouble(10), "A\t02", "**** **** **** 0119");
    // Read back as another program run would: the entries are on the disk.
    QList<CardApprovals::Approval> open = CardApprovals(file).unrecorded();
    // The entries come back in the order they were written, which the index checks below count on.
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].orderKey, 7);
    EXPECT_EQ(open[0].amount, Currency::fromDouble(12.34));
    EXPECT_EQ(open[1].authCode, "A 02"); // a tab cannot split a line
    EXPECT_EQ(open[1].cashBack, Currency::fromDouble(10));
    EXPECT_TRUE(CardApprovals::message(open[1]).contains("10.00 cash back"))
        << CardApprovals::message(open[1]).toStdString();
    // recorded() and dealtWith() take the id that approved() returned, and either of them takes
    // the approval off the open list.
    journal.recorded(first);
    // A line cut short by a crash is ignored.
    QFile torn(file);
    ASSERT_TRUE(torn.open(QIODevice::Append));
    // The text has neither the other fields nor an end of line, as if the program had stopped
    // while writing it.
    torn.write("approved\tcut-sh");
    torn.close();
    open = CardApprovals(file).unrecorded();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].id, second);
    // The file now ends in the middle of a line. This entry must not simply run on from the torn
    // text, or it would be lost with it and the approval would still be open in the check below.
    journal.dealtWith(second);
    EXPECT_TRUE(CardApprovals(file).unrecorded().isEmpty());
}

namespace {
// The till's local data folder (where the card approval journal lives) on a small file system
// of its own.
struct SmallLocalDisk {
    SmallLocalDisk()
    {
        // The folder has to exist before a file system can be mounted on it.
        QDir().mkpath(folder.path() + "/local");
        // Mounting needs special rights. A failure is only noted here, because the test can end
        // with a clear message and a constructor cannot.
        mounted = ::mount("tmpfs", (folder.path() + "/local").toLocal8Bit().constData(), "tmpfs", 0, "size=16m") == 0;
    }
    // This runs before the folder member is destroyed, which matters because a folder cannot be
    // removed while something is still mounted on it.
    ~SmallLocalDisk()
    {
        if (mounted)
            ::umount((folder.path() + "/local").toLocal8Bit().constData());
    }
    QString path() const { return folder.path() + "/local/"; }
    // The ASSERT needs a function that returns void, and a failure leaves only fill(), not the
    // test that called it.
    void fill() const
    {
        QFile filler(path() + "filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // Large blocks fill the disk quickly, then small ones use up the rest that cannot take
        // another 65536 bytes. flush() is part of the condition because QFile buffers what it
        // writes, so a full disk may only show when the data is handed on.
        for (const QByteArray& block : {QByteArray(65536, 'x'), QByteArray(512, 'x')})
            while (filler.write(block) == block.size() && filler.flush()) {
            }
    }
    QTemporaryDir folder;
    bool mounted = false;
};
} // namespace

TEST(CardApprovalOnAFullDisk, NoSaleStartsWhenItsApprovalCouldNotBeWrittenDown)
{
    // Declared before the terminal, whose local data lies on this disk, so it is unmounted only
    // after the terminal's site has gone.
    SmallLocalDisk disk;
    ASSERT_TRUE(disk.mounted) << "a small tmpfs could not be mounted (the test needs root)";
    // The database stays in the site's own folder.
    SlowTerminal terminal(0, "30", [&](const TempSite& site) {
        return "LocalDataFolder=" + disk.path() + "\nRemoteDataFolder=" + site.folder() + "Data/";
    });
    // The disk is filled only once the site is running, so that start-up still had room for its
    // own files.
    disk.fill();
    QString told;
    UiScript script;
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", readMessage(told));
    script.click("MessageForm", "cmOk");
    // The refusal leaves the screen open with nothing paid, so the script has to leave by Cancel.
    script.with("fmMethodOfPayment", [](QWidget* s) { EXPECT_EQ(s->findChild<QLabel*>("lbPaid")->text(), "0.00"); });
    script.click("fmMethodOfPayment", "cmCancel");
    EXPECT_FALSE(terminal.pay(script));
    EXPECT_TRUE(told.contains("The card approval journal cannot be written")) << told.toStdString();
    EXPECT_TRUE(told.contains("No card payment was started")) << told.toStdString();
    // The journal is tried before the terminal is asked, so the customer has not been charged at
    // this point.
    EXPECT_EQ(terminal.commits(), 0);
}

TEST(CardApprovalOnAFullDisk, AnApprovalThatCannotBeWrittenDownIsShownWithItsAuthCodeAndAmount)
{
    // The terminal needs 1.5 seconds, so the journal can still be written when the sale starts and
    // the refusal of the test above does not apply. The limit of 30 seconds keeps the question
    // about waiting away.
    SlowTerminal terminal(1500, "30");
    const QString journal = terminal.site.dm().settings().localDataFolder + "CardApprovals.txt";
    QString told;
    UiScript script;
    script.with("fmMethodOfPayment", [&](QWidget* s) {
        // While the terminal works, the journal stops being writable.
        QTimer::singleShot(700, s, [&] {
            // A folder takes the place of the file. Opening it for writing fails even for root,
            // whom file permissions would not stop.
            QFile::remove(journal);
            QDir().mkpath(journal);
        });
    });
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", readMessage(told));
    script.click("MessageForm", "cmOk");
    EXPECT_TRUE(terminal.pay(script)); // the card was charged: the order is paid all the same
    EXPECT_EQ(terminal.rows(), (Rows{{4, "6.50"}}));
    const QString details =
        Sql::scalar(terminal.site.db(), "select CARD_DETAILS from TB_PAYMENTS where TAID = 1").toString();
    // The first line of the details is the label ACD: and then the code, so leaving out four
    // characters gives the code alone. The message has to name the same code as the payment row,
    // because the journal has no entry to look it up in.
    const QString authCode = details.section("\r\n", 0, 0).mid(4);
    ASSERT_FALSE(authCode.isEmpty());
    EXPECT_TRUE(told.contains("6.50")) << told.toStdString();
    EXPECT_TRUE(told.contains("auth code " + authCode)) << told.toStdString();
    EXPECT_TRUE(told.contains("Note the auth code and the amount by hand")) << told.toStdString();
}

namespace {

// The till's receipt printer is a thermal printer with the cash drawer on its drawer port.
class TenderScreenWithDrawer : public TenderScreen {
protected:
    // The members exist when the constructor's body runs, so the printer can be asked for its
    // device here. SetUp comes later and writes the text into the settings before the site starts.
    TenderScreenWithDrawer() { extra = "[ReceiptPrinter]\nProtocol=ESC/POS\nDevice=" + printer.device() + "\n"; }
    EscPosPrinterSimulator printer;
};

} // namespace

TEST_F(TenderScreenWithDrawer, ACashSaleOpensTheDrawerOnceAndACardSaleLeavesItShut)
{
    UiScript cash;
    cash.clickAll("fmMethodOfPayment", {"cmKey5", "cmKey00"});
    cash.click("fmMethodOfPayment", "MOP1");
    cash.click("fmPaymentConfirmation", "cmChange");
    ASSERT_TRUE(pay(cash, 4.37));
    // The pulse can reach the printer after pay() has returned, so the count is taken only once it
    // has arrived.
    printer.waitForPulses(1);
    EXPECT_EQ(printer.drawerPulses(), 1);
    // The opening is also written to the till's journal with its reason, a sale, and must appear
    // there once, like the pulse.
    EXPECT_EQ(
        Sql::scalar(site.db(), "select count(*) from TB_JOURNAL where DESCRIPTION like 'Cash drawer opened: sale%'")
            .toInt(),
        1);

    // The cash sale left order 1 paid, so it is opened again for the card sale. The printer keeps
    // its count, so a pulse from the card sale would show as a second one.
    openOrderOne(site.db());
    UiScript card;
    card.click("fmMethodOfPayment", "MOP13");
    ASSERT_TRUE(pay(card, 12.34));
    EXPECT_EQ(rows(), (Rows{{4, "12.34"}}));
    EXPECT_EQ(printer.drawerPulses(), 1); // still the cash sale's only
}
