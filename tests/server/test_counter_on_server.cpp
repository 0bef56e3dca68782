// The counter paying an order while other tills, each a process of its own on the Firebird
// server, close the day or finish the order in the kitchen.
#include "../support/TempSite.h"
#include "../support/TestServer.h"
#include "../support/TillRace.h"
#include "../support/UiScript.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "operations/PrepOrders.h"
#include "ordering/SetMenuOrder.h"
#include "payment/fm_MethodOfPayment.h"
#include "widgets/AdvDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CounterOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        try {
            m_name = TestServer::createSite(m_dir.path(), true);
        } catch (const std::exception& error) {
            FAIL() << TestServer::missingServer(error);
        }
        m_site.writeSettings(
            QStringLiteral("[Setup]\nRemoteDataFolder=%1/\n[Database]\nPassword=%2\n"
                           "[CardTerminal]\nLibrary=%3/OrvantaCardSimulator.so\nTimeoutSeconds=30\n"
                           "[CardTerminalSimulator]\nScheme=VISA\nLast4=4242\nDelayMs=4000\n")
                .arg(TestServer::on(m_dir.path()), TestServer::password(), QCoreApplication::applicationDirPath()));
        m_site.start();
        setDialogService(&m_dialogs);
    }
    void TearDown() override { setDialogService(nullptr); }

    // A counter order of one product, being taken on this till (not yet confirmed).
    int counterOrder()
    {
        const int order = SetMenuOrder::createOrder(m_site.db(), 5, -1, soTakeaway);
        SetMenuOrder::addUpdateProduct(m_site.db(), order, TillRace::addProduct(m_site.db()), 0, 0, -1);
        return order;
    }
    // Another till: a process of its own doing `work` with `argument` on the site's database.
    std::unique_ptr<QProcess> otherTill(const QString& work, const QString& argument)
    {
        auto till = std::make_unique<QProcess>();
        till->start(QStringLiteral(ORVANTA_BINARY_DIR "/bin/till_worker"),
                    {m_name, TestServer::password(), work, argument});
        EXPECT_TRUE(till->waitForStarted(10000));
        till->write("go 0\n");
        return till;
    }
    static void finish(QProcess& till)
    {
        // It may have ended already, while the screen's events ran.
        const bool ended = till.state() == QProcess::NotRunning || till.waitForFinished(60000);
        EXPECT_TRUE(ended && till.exitStatus() == QProcess::NormalExit && till.exitCode() == 0)
            << till.readAllStandardError().toStdString();
        const QByteArray said = till.readAllStandardOutput();
        EXPECT_TRUE(said.contains("done")) << said.toStdString();
    }
    int status(int order)
    {
        return Sql::scalar(m_site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toInt();
    }
    bool pay(UiScript& script, int order, double total)
    {
        return runModal(
            script,
            [order, total] {
                return ProcessPayment(order, Currency::fromDouble(total), [order](const QSqlDatabase& db) {
                    SetMenuOrder::setStatus(db, order, taPaidLocally);
                });
            },
            60000);
    }

    QTemporaryDir m_dir;
    QString m_name;
    TempSite m_site;
    AdvDialogService m_dialogs;
};

} // namespace

// Another till's day end sweeps the order while the card terminal works on it: the charge is
// told to the operator, with what to do, and nothing is paid.
TEST_F(CounterOnServer, ADayEndElsewhereWhileTheCardIsChargedIsToldWithTheAmountCharged)
{
    const int order = counterOrder();
    const int number =
        Sql::scalar(m_site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", order}})
            .toInt();
    QTemporaryDir dayEndFolder;
    std::unique_ptr<QProcess> dayEnd;
    QString told;
    UiScript script;
    script.with("fmMethodOfPayment", [&](QWidget* screen) {
        QTimer::singleShot(500, screen, [&] { dayEnd = otherTill("dayend:" + dayEndFolder.path(), "0"); });
    });
    script.click("fmMethodOfPayment", "MOP13");
    script.with("MessageForm", [&](QWidget* box) { told = box->findChild<QLabel*>("MsgLabel")->text(); });
    script.click("MessageForm", "cmOk");
    EXPECT_FALSE(pay(script, order, 4.50));
    ASSERT_TRUE(dayEnd);
    finish(*dayEnd);
    EXPECT_EQ(status(order), taCancelled);
    EXPECT_EQ(told, QString("The card was charged %1, but order #%2 was closed meanwhile: refund it on the terminal")
                        .arg(TenderRules::shownAmount(Currency::fromDouble(4.50)))
                        .arg(number > 0 ? number : order));
    EXPECT_EQ(Sql::scalar(m_site.db(), "select count(*) from TB_PAYMENTS where TAID = :T", {{"T", order}}).toInt(), 0);
}

// The kitchen's display, another process, finishes the order before it is paid: paid, it
// stays finished (30) and never comes back to the display.
TEST_F(CounterOnServer, AnOrderFinishedByTheKitchenElsewhereStaysFinishedWhenPaidHere)
{
    const int order = counterOrder();
    SetMenuOrder::setStatus(m_site.db(), order, taStaffTaken); // suspended: on the display
    auto display = otherTill("done", QString::number(order));
    finish(*display);
    ASSERT_EQ(status(order), taCompleted);
    UiScript script;
    script.click("fmMethodOfPayment", "cmExactCash");
    EXPECT_TRUE(pay(script, order, 4.50));
    EXPECT_EQ(status(order), taPaid);
    for (const PrepOrder& shown : PrepOrders::open(m_site.db()))
        EXPECT_NE(shown.orderKey, order);
}
