// A self-service order left without a touch: the question with its countdown in a real box on a
// real event loop, the order cancelled and every screen over the loop closed; a customer who
// answers, or an order confirmed meanwhile, keeps it.
#include "../support/DemoSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "ordering/OrderStorage.h"
#include "shell/AbandonedOrderWatch.h"
#include "widgets/AdvDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AbandonedOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDialogService(&m_dialogs);
        m_touch.start();
        order = Sql::scalar(site.db(), "insert into TB_TRANSACTIONS (STATUS) values (0) returning TAID").toInt();
    }
    void TearDown() override { setDialogService(nullptr); }

    AbandonedOrderWatch::Hooks hooks()
    {
        return {[this] { return m_touch.elapsed(); }, DlgAskCountdown,
                [this](int key) { return OrderStorage::cancelUnconfirmed(site.db(), key); }};
    }
    int status() const
    {
        return Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toInt();
    }
    // A screen with a dialog over it, as the department screen with its size dialog; returns
    // once both are closed, recording what was asked on the way.
    void runScreens(AbandonedOrderWatch& watch, const std::function<void(QWidget* question)>& answer = {})
    {
        QDialog screen(testArea());
        screen.setObjectName("screen");
        QTimer::singleShot(0, &screen, [&] {
            QDialog sizes(&screen);
            sizes.setObjectName("sizes");
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* label = QApplication::activeModalWidget()
                                  ? QApplication::activeModalWidget()->findChild<QLabel*>("MsgLabel")
                                  : nullptr;
                if (!label)
                    return;
                texts.insert(label->text());
                if (answer)
                    answer(QApplication::activeModalWidget());
            });
            poll.start(100);
            if (sizes.exec() == QDialog::Accepted)
                screen.accept(); // the customer went on
        });
        watch.watch(order);
        screen.exec();
    }

    void touched() { m_touch.restart(); } // a tap, as the program's input filter notes it

    DemoSite site;
    int order = 0;
    QSet<QString> texts;

private:
    AdvDialogService m_dialogs;
    QElapsedTimer m_touch;
};

} // namespace

TEST_F(AbandonedOrder, UnansweredTheOrderIsCancelledAndEveryScreenClosed)
{
    AbandonedOrderWatch watch(1, 2, hooks());
    QElapsedTimer took;
    took.start();
    runScreens(watch);
    EXPECT_EQ(status(), 99);
    EXPECT_TRUE(texts.contains("Are you still ordering?\n\n2 s") || texts.contains("Are you still ordering?\n\n1 s"))
        << texts.values().join(" | ").toStdString();
    EXPECT_GE(took.elapsed(), 2900); // a second idle, two to answer
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(watch.takeAbandoned());
    EXPECT_FALSE(watch.takeAbandoned()); // told once
}

TEST_F(AbandonedOrder, AnsweredYesTheOrderStaysAndNoScreenCloses)
{
    AbandonedOrderWatch watch(1, 5, hooks());
    bool answered = false;
    runScreens(watch, [&](QWidget* question) {
        if (answered)
            return;
        answered = true;
        touched();
        question->findChild<QPushButton*>("cmYes")->click();
        QTimer::singleShot(200, [] {
            auto* sizes = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sizes && sizes->objectName() == "sizes");
            sizes->accept(); // the size chosen
        });
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(status(), 0);
    EXPECT_FALSE(watch.takeAbandoned());
}

TEST_F(AbandonedOrder, AnOrderConfirmedWhileTheQuestionIsOpenIsNeverCancelled)
{
    AbandonedOrderWatch watch(1, 2, hooks());
    bool confirmed = false;
    runScreens(watch, [&](QWidget*) {
        if (std::exchange(confirmed, true))
            return;
        Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10 where TAID = :T", {{"T", order}});
        QTimer::singleShot(3500, [this] {
            touched();
            auto* sizes = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(sizes && sizes->objectName() == "sizes");
            sizes->accept();
        });
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(status(), 10);
    EXPECT_FALSE(watch.takeAbandoned());
}
