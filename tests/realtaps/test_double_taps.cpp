// Every button of the tender screen tapped twice, 100 ms apart, with real input through the X
// server (xdotool), does what one tap does: nothing opened, paid or asked unasked, also where
// the first tap closed the screen and uncovered the staff board beneath. The buttons are found
// by their accessible names, as an assistive tool finds them.
#include "RealTaps.h"

#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "operations/fm_deliStaff.h"
#include "ordering/SetMenuOrder.h"
#include "payment/fm_MethodOfPayment.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Keys of a keypad are typed: a second tap on one types again, as it should.
bool isKeypadKey(const QString& name)
{
    static const QRegularExpression key(QStringLiteral("^(\\d+|\\.)$"));
    return key.match(name).hasMatch();
}

// What the till shows and has written after the taps.
struct Seen {
    QStringList windows; // the visible windows, by name
    QString typed;       // the tender screen's entry
    QStringList payments;
    QStringList said; // what the program asked or told
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "windows [" << seen.windows.join(", ").toStdString() << "], typed \"" << seen.typed.toStdString()
               << "\", payments [" << seen.payments.join(", ").toStdString() << "], said ["
               << seen.said.join(" | ").toStdString() << "]";
}

class RealDoubleTaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORVANTA_TEST_DISPLAY"))
            << "No private X display for the tests (scripts/xvfb-display.sh start, then "
               "ORVANTA_TEST_DISPLAY=its display)";
        site.writeSettings("[CardTerminal]\nLibrary=" + QCoreApplication::applicationDirPath() +
                           "/OrvantaCardSimulator.so\n[CardTerminalSimulator]\nScheme=VISA\nLast4=4242\n");
        site.start();
        board = staffBoardBeneath(site.db(), 2);
    }

    // Order 1, open for payment of 4.37, and nothing paid yet.
    void openOrderOne()
    {
        Sql::exec(site.db(), "delete from TB_PAYMENTS");
        Sql::exec(site.db(), "delete from TB_TRANSACTIONS where TAID = 1");
        Sql::exec(site.db(), "insert into TB_TRANSACTIONS (TAID, PRICE, STATUS, ORIGIN) values (1, 0, 10, 4)");
    }

    QStringList payments() const
    {
        QStringList rows;
        QSqlQuery q = Sql::exec(site.db(), "select PMODE, TENDERED from TB_PAYMENTS where TAID = 1 order by PAYID");
        while (q.next())
            rows << QString("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toDouble(), 0, 'f', 2);
        return rows;
    }

    // The tender screen for order 1, the button named `name` tapped `taps` times; what the till
    // shows a moment later, after which every open screen is closed as if cancelled.
    Seen afterTapping(const QString& name, int taps)
    {
        openOrderOne();
        dialogs.errors.clear();
        dialogs.warnings.clear();
        dialogs.infos.clear();
        dialogs.questions.clear();
        Seen seen;
        tapAndLook(
            "fmMethodOfPayment", name, taps, 100,
            [] {
                ProcessPayment(1, Currency::fromDouble(4.37),
                               [](const QSqlDatabase& db) { SetMenuOrder::setStatus(db, 1, taPaidLocally); });
            },
            [&] {
                seen.windows = visibleWindows();
                if (QWidget* tender = UiScript::visibleWindow("fmMethodOfPayment"))
                    seen.typed = tender->findChild<QLabel*>("lbInBuffer")->text();
                seen.payments = payments();
                seen.said = dialogs.errors + dialogs.warnings + dialogs.infos + dialogs.questions;
            });
        return seen;
    }

    TempSite site;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfmDeliStaff> board;
};

} // namespace

TEST_F(RealDoubleTaps, EveryButtonOfTheTenderScreenDoesOnTwoTapsWhatItDoesOnOne)
{
    // The buttons, by name, as the screen first shows them.
    QStringList names;
    openOrderOne();
    UiScript script;
    script.with("fmMethodOfPayment", [&](QWidget* screen) {
        waitUntilSettled();
        for (const Control& control : controlsOf(screen))
            if (!isKeypadKey(control.name))
                names << control.name;
        screen->close();
    });
    runModal(script, [] { return ProcessPayment(1, Currency::fromDouble(4.37), [](const QSqlDatabase&) {}); });
    ASSERT_GE(names.size(), 8) << names.join(", ").toStdString();

    for (const QString& name : names) {
        const Seen once = afterTapping(name, 1);
        const Seen twice = afterTapping(name, 2);
        EXPECT_EQ(twice, once) << "\"" << name.toStdString() << "\" tapped twice";
    }
}
