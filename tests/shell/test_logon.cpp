// The PIN pad, driven by its buttons and by the keyboard, on a real database.
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "data/EngineerPin.h"
#include "data/PinThrottle.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "shell/fm_logon.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for every test, so each one works on its own TempSite and
// finds no operators or journal rows that another test added.
class LogonTest : public ::testing::Test {
protected:
    void SetUp() override { site.start(); }

    // The PIN is stored in the form storedPin() gives it, because findOperator() is asked with
    // that form too; a row holding the clear digits would not be found by the pad.
    void addOperator(const QString& name, const QString& pin, int type, const char* active)
    {
        Sql::exec(site.db(),
                  "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (9, :N, :P, :T, :A)",
                  {{"N", name}, {"P", site.dm().storedPin(pin)}, {"T", type}, {"A", QString::fromLatin1(active)}});
    }
    // Sign-ons and wrong PINs both go to the journal under JTYPE 4, so the exact description is
    // what tells them apart here.
    int journalRows(const QString& description)
    {
        return Sql::scalar(site.db(), "select count(*) from TB_JOURNAL where JTYPE = 4 and DESCRIPTION = :D",
                           {{"D", description}})
            .toInt();
    }
    // Runs the pad with the script; returns the logon type and sets the key.
    TLogonType runPad(UiScript& script, int& key)
    {
        TLogonType type = ltNone;
        bool finished = false;
        // logon() returns only when the pad has closed, so it is started from a zero timer inside
        // the loop that runUntil() turns. Called directly, it would block before the script could
        // press a key.
        QTimer::singleShot(0, [&] {
            type = logon(key);
            finished = true;
        });
        // The flag is waited for and not the type, since ltNone is also a proper result: it is
        // what Back gives.
        EXPECT_TRUE(script.runUntil([&] { return finished; })) << "waiting for " << script.waitingFor().toStdString();
        return type;
    }

    TempSite site;
};

} // namespace

TEST_F(LogonTest, EngineerPinOnTheButtonsSignsOnAndIsJournalled)
{
    UiScript script;
    script.with("fmLogon", [](QWidget* pad) { pad->grab().save(artifactFolder() + "logon-pad.png"); });
    script.tapPin(EngineerPin::kept());
    int key = 0;
    EXPECT_EQ(runPad(script, key), ltEngineer);
    EXPECT_EQ(key, Sql::scalar(site.db(), "select OPID from TB_OPERATORS where OP_TYPE = 4").toInt());
    EXPECT_EQ(journalRows("Sign On: Engineer"), 1);
    const int subtype = Sql::scalar(site.db(), "select JSUBTYPE from TB_JOURNAL where JTYPE = 4").toInt();
    EXPECT_EQ(subtype, key);
}

TEST_F(LogonTest, KeyboardBehavesLikeThePadAndIgnoresLetters)
{
    addOperator("Maria", "1234", ltManager, "Y");
    UiScript script;
    // The letters a, b and x are dropped, which leaves 1234, and the line feed acts as Ok.
    script.type("fmLogon", "1a2b3x4\n");
    int key = 0;
    EXPECT_EQ(runPad(script, key), ltManager);
    EXPECT_EQ(journalRows("Sign On: Maria"), 1);
}

TEST_F(LogonTest, WrongPinBeepsClearsAndStaysOnThePad)
{
    addOperator("Sam", "55", ltOperator, "Y");
    UiScript script;
    int refused = 0;
    script.with("fmLogon", [&](QWidget* pad) {
        // The signal can be connected only inside a script step, because the pad does not exist
        // until logon() has opened it.
        QObject::connect(static_cast<TfmLogon*>(pad), &TfmLogon::pinRefused, [&] { ++refused; });
    });
    const auto dots = [](QWidget* pad) { return pad->findChild<QLabel*>("lbTyped")->text(); };
    script.with("fmLogon", [&](QWidget* pad) { EXPECT_EQ(dots(pad), ""); });
    script.clickAll("fmLogon", {"cmOk"});          // empty PIN
    script.clickAll("fmLogon", {"cm9", "cmStar"}); // a dot for every key, digits never shown
    script.with("fmLogon", [&](QWidget* pad) { EXPECT_EQ(dots(pad), QString::fromUtf8("\u25CF \u25CF")); });
    script.clickAll("fmLogon", {"cmOk"}); // wrong PIN
    script.with("fmLogon", [&](QWidget* pad) { EXPECT_EQ(dots(pad), ""); });
    // Had the refused 9* stayed in the buffer, the pad would now hold 9*55 and refuse again.
    script.clickAll("fmLogon", {"cm5", "cm5", "cmOk"}); // what was typed before was cleared
    int key = 0;
    EXPECT_EQ(runPad(script, key), ltOperator);
    // One refusal for the empty PIN and one for 9*; the final 55 adds none.
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(journalRows("Sign On: Sam"), 1);
}

TEST_F(LogonTest, InactiveOperatorsAreRefusedButEngineerAndDisplayStayUsable)
{
    addOperator("Gone", "77", ltOperator, "N");
    Sql::exec(site.db(), "update TB_OPERATORS set IS_ACTIVE = 'N' where OP_TYPE in (4, 5)");
    EXPECT_EQ(findOperator(site.db(), site.dm().storedPin("77")).opId, 0);
    EXPECT_EQ(findOperator(site.db(), site.dm().storedPin(EngineerPin::kept())).type, ltEngineer);
    EXPECT_EQ(findOperator(site.db(), site.dm().storedPin("*5869#")).type, ltPrepScreen);
    EXPECT_EQ(findOperator(site.db(), EngineerPin::kept()).opId, 0); // the clear PIN is not what is stored
}

TEST_F(LogonTest, BackLeavesWithoutALogon)
{
    UiScript script;
    // A digit is typed first to show that a half-entered PIN does not keep Back from leaving.
    script.clickAll("fmLogon", {"cm1", "cmBack"});
    int key = 0;
    EXPECT_EQ(runPad(script, key), ltNone);
    // The key went in as 0, so -1 shows that logon() itself set it.
    EXPECT_EQ(key, -1);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_JOURNAL").toInt(), 0);
}

TEST(PinThrottleRule, ThreeFreeTriesThenADoublingWaitOfAtMostThirtySeconds)
{
    // Pairs of wrong tries and seconds to wait. The first three cost nothing, the fourth starts at
    // 1 and each further one doubles it: 5 gives 2, 6 gives 4, 8 gives 16. The ninth would give 32
    // and is held at 30, as is the fortieth.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 4}, {8, 16}, {9, 30}, {40, 30}};
    for (const auto& [wrong, seconds] : cases)
        EXPECT_EQ(PinThrottle::waitAfter(wrong), seconds) << wrong;
}

// An operator who knows their own PIN cannot undo the slowdown by signing on between guesses,
// nor by restarting the program: wrong PINs count at this till for the window.
TEST_F(LogonTest, WrongPinsCountOverTheWindowWhateverPinIsRightAndSurviveARestart)
{
    addOperator("Sam", "2468", ltOperator, "Y");
    QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    Clock::setSource([&] { return now; });
    site.stop();
    site.start(); // the count is read at the start
    std::vector<int> waits;
    // The guesser waits as long as the pad makes them, until its keys take taps again.
    const auto waitOut = [&](UiScript& script) {
        script.with("fmLogon", [&](QWidget*) { now = now.addSecs(site.dm().pinThrottle().secondsLeft(now)); });
        script.waitUntil(
            [] {
                QWidget* pad = UiScript::visibleWindow("fmLogon");
                return pad && pad->findChild<QPushButton*>("cmOk")->isEnabled();
            },
            "the wait to end");
    };
    for (int round = 0; round < 3; ++round) {
        UiScript script;
        for (int i = 0; i < 3; ++i) {
            waitOut(script);
            script.clickAll("fmLogon", {"cm1", "cm3", "cm5", "cm7", "cmOk"});
            script.with("fmLogon", [&](QWidget*) { waits.push_back(site.dm().pinThrottle().secondsLeft(now)); });
        }
        waitOut(script);
        script.clickAll("fmLogon", {"cm2", "cm4", "cm6", "cm8", "cmOk"}); // the guesser's own PIN
        int key = 0;
        EXPECT_EQ(runPad(script, key), ltOperator) << "round " << round;
    }
    // The wait grew though the right PIN was typed between the rounds.
    EXPECT_EQ(waits, (std::vector<int>{0, 0, 0, 1, 2, 4, 8, 16, 30}));

    // A restart keeps the count; once the window has passed, the pad is free again.
    site.stop();
    site.start();
    site.dm().pinThrottle().refused(now);
    EXPECT_EQ(site.dm().pinThrottle().secondsLeft(now), 30);
    now = now.addSecs(60 * PinThrottle::kWindowMinutes + 1);
    site.stop();
    site.start();
    site.dm().pinThrottle().refused(now);
    EXPECT_EQ(site.dm().pinThrottle().secondsLeft(now), 0);
    Clock::setSource({});
}

// Four wrong PINs make the pad wait a second (shown on Ok, the keys off); each is journalled
// without its digits; once the wait is over the right PIN signs on.
TEST_F(LogonTest, WrongPinsMakeThePadWaitAndAreJournalledWithoutTheirDigits)
{
    addOperator("Sam", "2468", ltOperator, "Y");
    QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
    // The clock reads the local variable by reference, so moving it forward lets the wait pass
    // without real seconds going by.
    Clock::setSource([&] { return now; });
    UiScript script;
    for (int i = 0; i < 4; ++i)
        script.clickAll("fmLogon", {"cm1", "cm3", "cm5", "cm7", "cmOk"});
    script.with("fmLogon", [&](QWidget* pad) {
        auto* ok = pad->findChild<QPushButton*>("cmOk");
        EXPECT_EQ(ok->text(), "Wait 1 s");
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(pad->findChild<QPushButton*>("cm2")->isEnabled());
        // The jump comes after the checks, which need the one-second wait to be still running.
        now = now.addSecs(2);
    });
    // The pad has to notice the new time before its keys come back, so the script waits for the Ok
    // button itself. Clicks sent earlier would meet disabled keys.
    script.waitUntil(
        [] {
            QWidget* pad = UiScript::visibleWindow("fmLogon");
            return pad && pad->findChild<QPushButton*>("cmOk")->isEnabled();
        },
        "the wait to end");
    script.clickAll("fmLogon", {"cm2", "cm4", "cm6", "cm8", "cmOk"});
    int key = 0;
    EXPECT_EQ(runPad(script, key), ltOperator);
    // The source refers to a local variable of this test, so it is taken away before that variable
    // goes out of scope.
    Clock::setSource({});
    EXPECT_EQ(journalRows("Wrong PIN entered"), 4);
    // 1357 is the wrong PIN typed above; containing is Firebird's substring search, so the digits
    // would be found anywhere in the text.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_JOURNAL where DESCRIPTION containing '1357'").toInt(), 0);
    EXPECT_EQ(site.dm().pinThrottle().secondsLeft(now), 0);
}

// After a self-service logon "Back" does not end the program for whoever stands at the pad: it
// asks for a staff PIN; a customer's PIN is refused, a member of staff's closes.
TEST_F(LogonTest, BackAfterASelfServiceLogonNeedsAStaffPin)
{
    addOperator("Kiosk", "1111", ltCustomer, "Y");
    UiScript script;
    script.clickAll("fmLogon", {"cmBack"});
    script.with("fmLogon", [](QWidget* pad) {
        EXPECT_EQ(pad->findChild<QPushButton*>("cmOk")->text(), "Close");
        EXPECT_EQ(pad->findChild<QPushButton*>("cmBack")->text(), "Cancel");
    });
    script.clickAll("fmLogon", {"cm1", "cm1", "cm1", "cm1", "cmOk"}); // the kiosk's own PIN: refused
    script.with("fmLogon", [](QWidget* pad) { EXPECT_TRUE(pad->isVisible()); });
    script.tapPin(EngineerPin::kept());
    TLogonType type = ltCustomer;
    int key = 0;
    bool finished = false;
    QTimer::singleShot(0, [&] {
        type = logon(key, nullptr, true);
        finished = true;
    });
    EXPECT_TRUE(script.runUntil([&] { return finished; })) << "waiting for " << script.waitingFor().toStdString();
    EXPECT_EQ(type, ltNone);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(journalRows("Wrong PIN entered"), 1);
}
