// Card payments through the card-terminal simulator, loaded as the program loads any
// card-terminal library.
#include "../support/Taps.h"
#include "../support/TempSite.h"

#include "payment/CardSale.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The library is looked for in the folder of the test program itself, so the build has to put it
// there; take() is given this full path and not a bare library name.
QString simulator() { return QCoreApplication::applicationDirPath() + "/OrvantaCardSimulator.so"; }

// A settings file for the simulator, and the calls it was asked to make.
struct Terminal {
    explicit Terminal(const QString& answer)
    {
        // answer is added to the simulator's own section, so each line in it must end with a
        // newline, as "Outcome=Decline\n" does. The call log lies in this site's folder, where
        // calls() reads it back.
        site.writeSettings("[CardTerminalSimulator]\nCallLog=" + site.folder() + "calls.txt\n" + answer);
    }
    CardSaleResult sell(int amount, std::chrono::milliseconds timeout = 10s)
    {
        return CardSale::take(simulator(), site.settingsFile(), amount, timeout);
    }
    QStringList calls() const
    {
        QFile f(site.folder() + "calls.txt");
        // A log that cannot be opened counts as no calls, which is what a terminal that was never
        // asked leaves behind.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    TempSite site;
};

} // namespace

TEST(CardSale, SchemeNamesAreRecordedAsTheirMethodCodes)
{
    // Upper and lower case do not matter: VISA and Visa both give 4. An empty scheme gives 8 and
    // an unknown name gives 20, so the two cases stay apart in the payment rows.
    const std::pair<const char*, int> cases[] = {
        {"VISA", 4}, {"Visa", 4},      {"MasterCard", 5}, {"maestro", 11},
        {"JCB", 15}, {"Electron", 14}, {"", 8},           {"Unheard Of Card", 20}};
    for (const auto& [scheme, mop] : cases)
        EXPECT_EQ(CardSale::methodForScheme(scheme), mop) << scheme;
}

TEST(CardSale, AnApprovedSaleCallsTheTerminalInOrderAndReadsItsOutputs)
{
    Terminal terminal("Scheme=VISA\nLast4=4242\n");
    // The amount is in cents: 1234 reaches CommitTransaction unchanged and comes back as a value
    // of 12.34.
    const CardSaleResult sale = terminal.sell(1234);
    EXPECT_EQ(sale.mop, 4);
    EXPECT_EQ(sale.value, Currency::fromDouble(12.34));
    EXPECT_EQ(sale.info.strPanLast4Digits, "4242");
    EXPECT_EQ(sale.info.strSchemeName, "VISA");
    EXPECT_FALSE(sale.info.strAuthorisationCode.isEmpty());
    EXPECT_EQ(sale.info.strTerminalId, "SIM00001");
    // Comparing the whole list pins the order of the calls as well as their arguments. The sale's
    // amount appears only in the commit; the product call carries 10.00 and 1.00 for a sale of
    // 12.34.
    EXPECT_EQ(terminal.calls(), (QStringList{"Visible(false)", "AddProductToTransaction(10.00, 1.00)",
                                             "CommitTransaction(0, 1234, \"Name1\", \"Address1\", \"Address2\", "
                                             "\"Address3\", \"Address4\", \"01234\", \"1\")"}));
}

TEST(CardSale, DeclinedAbortedFailedOrMissingTerminalsTakeNothing)
{
    for (const char* outcome : {"Decline", "Abort", "Error"}) {
        Terminal terminal(QString("Outcome=%1\n").arg(outcome));
        const CardSaleResult sale = terminal.sell(500);
        EXPECT_EQ(sale.mop, 0) << outcome;
        EXPECT_EQ(sale.value, Currency()) << outcome;
        EXPECT_TRUE(sale.info.strAuthorisationCode.isEmpty()) << outcome;
        // An approved sale makes three calls too, so the refusal comes at the end of the full
        // sequence.
        EXPECT_EQ(terminal.calls().size(), 3) << outcome; // it was asked
    }
    Terminal terminal("");
    EXPECT_EQ(terminal.sell(0).mop, 0); // nothing to charge: the terminal is not asked
    EXPECT_TRUE(terminal.calls().isEmpty());
    // An empty path, a file that does not exist and a file that is no library (the settings file
    // itself) must each end as mop 0, not as a crash.
    EXPECT_EQ(CardSale::take("", terminal.site.settingsFile(), 500, 1s).mop, 0);
    EXPECT_EQ(CardSale::take(terminal.site.folder() + "missing.so", terminal.site.settingsFile(), 500, 1s).mop, 0);
    EXPECT_EQ(CardSale::take(terminal.site.settingsFile(), terminal.site.settingsFile(), 500, 1s).mop, 0);
}

TEST(CardSale, TheScreenKeepsWorkingWhileTheTerminalWaitsAndGivesUpAfterTheTimeLimit)
{
    // The answer needs 1500 ms and the limit is 600 ms, so the sale gives up first. A 50 ms timer
    // can fire about 12 times in that time; asking for 5 leaves room for a busy machine, while a
    // take() that blocked the event loop would leave ticks at 0.
    Terminal terminal("DelayMs=1500\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    const CardSaleResult sale = terminal.sell(800, 600ms);
    EXPECT_EQ(sale.mop, 0);
    EXPECT_GE(ticks, 5); // events kept flowing while it waited
    // With the 600 ms already spent this reaches 1800 ms, past the answer at 1500 ms, so the
    // answer arrives while the site still exists.
    waitFor(1200);       // the late answer finishes on its own thread without harm
}
