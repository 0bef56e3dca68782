// Every button of the self-service screens (the idle prompt, the departments, a department's
// products, a product's details, the order review) tapped twice, 100 ms apart, with real input
// through the X server, on the real kiosk: logged on, one screen opening as the one before
// closes. Where one tap opens or closes a screen, two do exactly what one does; where one tap
// only adds on the same screen, two quick taps do what two slow ones do.
#include "RealTaps.h"

#include "../support/DemoSite.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "shell/fm_main.h"
#include "widgets/TouchInput.h"

#include <QTimer>
#include <climits>
#include <gtest/gtest.h>
#include <utility>

namespace {

constexpr int kSandwiches = 10, kBurger = 15, kBlt = 1001;

struct Seen {
    QStringList windows;
    QStringList lines; // product, option and status of each line the try added
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "windows [" << seen.windows.join(", ").toStdString() << "], lines ["
               << seen.lines.join(", ").toStdString() << "]";
}

// Where a try starts: the controls a customer tapped (programmatically) to reach `window`.
struct Screen {
    QString window;
    QList<std::pair<QString, QString>> path; // window, control
};

class RealKioskTaps : public ::testing::Test {
protected:
    RealKioskTaps() : site("[Setup]\n3StepEnabled=1\n") {}

    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORVANTA_TEST_DISPLAY"))
            << "No private X display for the tests (scripts/xvfb-display.sh start, then "
               "ORVANTA_TEST_DISPLAY=its display)";
        Sql::exec(site.db(),
                  "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) values (20, 'Kiosk', :P, 1, "
                  "'Y')",
                  {{"P", site.dm().storedPin("8080")}});
    }

    int lastOrder() const
    {
        return Sql::scalar(site.db(), "select coalesce(max(TAID), 0) from TB_TRANSACTIONS").toInt();
    }

    QStringList linesAfter(int order) const { return orderLines(site.db(), order + 1, INT_MAX); }

    // The kiosk logged on and led to `screen`; its button `name` tapped `taps` times `apartMs`
    // apart (no taps: left alone) and what the kiosk shows 0.9 s later; or, given `buttons`, the
    // names of the buttons a finger can reach there. The session is then ended.
    Seen afterTapping(const Screen& screen, const QString& name, int taps, int apartMs = 100,
                      QStringList* buttons = nullptr)
    {
        const int before = lastOrder();
        Seen seen;
        bool looked = false;
        TfmMain main;
        const auto end = [&] {
            looked = true;
            main.endSession();
        };
        UiScript script;
        script.type("fmLogon", "8080\n");
        for (const auto& [window, control] : screen.path)
            script.click(window, control);
        script.with(screen.window, [&](QWidget* shown) {
            waitUntilSettled();
            if (buttons) {
                for (const Control& control : controlsOf(shown))
                    *buttons << control.name;
                return end();
            }
            const QPoint at = taps > 0 ? whereIs(shown, name) : QPoint();
            if (taps > 0 && at.isNull()) {
                ADD_FAILURE() << "No \"" << name.toStdString() << "\" on " << screen.window.toStdString();
                return end();
            }
            QTimer::singleShot(900, &main, [&] {
                seen.windows = visibleWindows();
                seen.lines = linesAfter(before);
                end();
            });
            if (taps > 0)
                tapThroughTheXServer(at, taps, apartMs);
        });
        main.show();
        EXPECT_TRUE(script.runUntil([&] { return looked && !main.isVisible(); }, 20000))
            << "waiting for " << script.waitingFor().toStdString();
        QSqlDatabase db = site.db(); // closed as the program ends
        EXPECT_TRUE(db.open());
        return seen;
    }

    QStringList buttonsOf(const Screen& screen)
    {
        QStringList names;
        afterTapping(screen, {}, 0, 0, &names);
        names.removeAll("Staff exit"); // a double tap there is the staff's way out, by design
        return names;
    }

    DemoSite site;
};

} // namespace

TEST_F(RealKioskTaps, EveryButtonOfTheSelfServiceScreensDoesOnTwoTapsWhatItAimedAt)
{
    const std::pair<QString, QString> newOrder{"fmStartNewTransaction", "cmNewOrder"};
    const std::pair<QString, QString> sandwiches{"fmProductType", QString("cmItem%1").arg(kSandwiches)};
    const std::pair<QString, QString> blt{"fmShowDepartment", QString("cmItem%1").arg(site.productKey(kBlt))};
    const std::pair<QString, QString> addToOrder{"fmProductDetails", "cmOk"};
    const QList<Screen> screens{
        {"fmStartNewTransaction", {}},
        {"fmProductType", {newOrder}},
        {"fmShowDepartment", {newOrder, {"fmProductType", QString("cmItem%1").arg(kBurger)}}},
        {"fmProductDetails", {newOrder, sandwiches, blt}},
        {"fmTransactionDetails", {newOrder, sandwiches, blt, addToOrder}},
    };
    for (const Screen& screen : screens) {
        const QStringList names = buttonsOf(screen);
        ASSERT_FALSE(names.isEmpty()) << screen.window.toStdString();
        const Seen still = afterTapping(screen, {}, 0); // what the screen shows untouched
        for (const QString& name : names) {
            const Seen once = afterTapping(screen, name, 1);
            const Seen twice = afterTapping(screen, name, 2);
            const bool addsInPlace = once.windows == still.windows && once.lines.size() > still.lines.size();
            const std::string what = "\"" + name.toStdString() + "\" on " + screen.window.toStdString();
            if (addsInPlace)
                EXPECT_EQ(twice, afterTapping(screen, name, 2, TouchInput::kTapGuardMs + 250))
                    << what << " tapped twice quickly and twice slowly";
            else
                EXPECT_EQ(twice, once) << what << " tapped twice";
        }
    }
}
