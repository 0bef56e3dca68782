// Every button of the counter's order screen (departments, products, "Suspend", "Confirm & Pay",
// "Cancel") and of the staff board it is opened from, tapped twice, 100 ms apart, with real
// input through the X server: where one tap
// opens, closes or replaces something, two taps do exactly what one does; where one tap only
// adds to the order on the same screen, as a key types, two quick taps do what two slow ones do.
// Nothing is opened, asked or added that the finger did not aim at. Questions are the program's
// own boxes, so a second tap meets a box that has just opened, as at the counter.
#include "RealTaps.h"

#include "../support/DemoSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "operations/fm_deliStaff.h"
#include "ordering/SetMenuOrder.h"
#include "ordering/fm_selectMenu.h"
#include "ordering/fm_setMenu.h"
#include "widgets/TouchInput.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr int kAmericano = 1601;

struct Seen {
    QStringList windows;
    QString department; // the department named over the products
    QStringList lines;  // product, option and status of each line of the order
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "windows [" << seen.windows.join(", ").toStdString() << "], department \""
               << seen.department.toStdString() << "\", lines [" << seen.lines.join(", ").toStdString() << "]";
}

class RealCounterTaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORVANTA_TEST_DISPLAY"))
            << "No private X display for the tests (scripts/xvfb-display.sh start, then "
               "ORVANTA_TEST_DISPLAY=its display)";
        board = staffBoardBeneath(site.db(), 1000);
    }

    // A take-out order with an americano on it, as the screen is opened for it.
    int newOrder()
    {
        const int order = SetMenuOrder::createOrder(site.db(), 5, -1, soTakeaway);
        SetMenuOrder::addUpdateProduct(site.db(), order, site.productKey(kAmericano), psRegularProduct, 0, -1);
        return order;
    }

    QStringList lines(int order) const { return orderLines(site.db(), order, order); }

    // A new order's screen showing `department` (none: as it opens), the button named `name`
    // tapped `taps` times `apartMs` apart; what the till shows a moment later.
    Seen afterTapping(int department, const QString& name, int taps, int apartMs = 100)
    {
        const int order = newOrder();
        Seen seen;
        tapAndLook(
            "fmSetMenu", name, taps, apartMs,
            [&] {
                TfmSetMenu screen(testArea(), 5, order, soTakeaway, -1);
                screen.exec();
            },
            [&] {
                seen.windows = visibleWindows();
                if (QWidget* screen = UiScript::visibleWindow("fmSetMenu"))
                    if (auto* title = screen->findChild<QLabel*>("lbDepartment"))
                        seen.department = title->text();
                seen.lines = lines(order);
            },
            [&](QWidget* screen) { showDepartment(screen, department); });
        return seen;
    }

    static void showDepartment(QWidget* screen, int department)
    {
        if (department)
            static_cast<TfmSetMenu*>(screen)->SelectDepartmentClick(department);
    }

    // The names of the buttons a finger can reach on a new order's screen showing `department`.
    QStringList buttons(int department)
    {
        QStringList names;
        const int order = newOrder();
        UiScript script;
        script.with("fmSetMenu", [&](QWidget* screen) {
            showDepartment(screen, department);
            waitUntilSettled();
            for (const Control& control : controlsOf(screen))
                names << control.name;
            screen->close();
        });
        runModal(script, [&] {
            TfmSetMenu screen(testArea(), 5, order, soTakeaway, -1);
            return screen.exec();
        });
        return names;
    }

    // What the board's buttons show and leave after `taps` taps on `name`: the windows, and the
    // orders and journal rows written.
    Seen afterTappingTheBoard(const QString& name, int taps)
    {
        const auto count = [&](const char* table) {
            return Sql::scalar(site.db(), QString("select count(*) from %1").arg(table)).toInt();
        };
        const int ordersBefore = count("TB_TRANSACTIONS"), journalBefore = count("TB_JOURNAL");
        Seen seen;
        tapAndLook(
            "fmDeliStaff", name, taps, 100,
            [] {
                ShowOperatorScreen(testArea(), 5, [](int operatorKey, int orderKey) {
                    return ShowSetMenu(testArea(), operatorKey, orderKey) ? orderKey : 0;
                });
            },
            [&] {
                seen.windows = visibleWindows();
                seen.lines = {QString("orders +%1").arg(count("TB_TRANSACTIONS") - ordersBefore),
                              QString("journal +%1").arg(count("TB_JOURNAL") - journalBefore)};
            });
        return seen;
    }

    DemoSite site;
    std::unique_ptr<TfmDeliStaff> board;
};

} // namespace

TEST_F(RealCounterTaps, EveryButtonOfTheOrderScreenDoesOnTwoTapsWhatItAimedAt)
{
    constexpr int kFirstView = 0, kSandwiches = 10, kBurger = 15, kHotDrinks = 65;
    const QStringList firstView = buttons(kFirstView);
    ASSERT_TRUE(firstView.contains("Confirm & Pay") && firstView.contains("Suspend") && firstView.contains("Burger"))
        << firstView.join(", ").toStdString();

    const QStringList before = visibleWindows();
    const qsizetype linesBefore = lines(newOrder()).size();
    for (const int department : {kFirstView, kSandwiches, kBurger, kHotDrinks}) {
        QStringList names = buttons(department);
        if (department != kFirstView) // the departments and the order's buttons are swept once
            names.removeIf([&](const QString& name) { return firstView.contains(name); });
        ASSERT_FALSE(names.isEmpty()) << "department " << department;
        for (const QString& name : names) {
            const Seen once = afterTapping(department, name, 1);
            const Seen twice = afterTapping(department, name, 2);
            const bool addsInPlace = once.windows.contains("fmSetMenu") && once.lines.size() > linesBefore &&
                                     once.windows.size() == before.size() + 1;
            if (addsInPlace)
                EXPECT_EQ(twice, afterTapping(department, name, 2, TouchInput::kTapGuardMs + 250))
                    << "\"" << name.toStdString() << "\" tapped twice quickly and twice slowly";
            else
                EXPECT_EQ(twice, once) << "\"" << name.toStdString() << "\" tapped twice";
        }
    }
}

TEST_F(RealCounterTaps, EveryButtonOfTheStaffBoardDoesOnTwoTapsWhatItDoesOnOne)
{
    board.reset(); // the board under test is the one opened here, over its rows
    QStringList names;
    UiScript script;
    script.with("fmDeliStaff", [&](QWidget* shown) {
        waitUntilSettled();
        for (const Control& control : controlsOf(shown))
            names << control.name;
        static_cast<QDialog*>(shown)->reject();
    });
    runModal(script, [] {
        ShowOperatorScreen(testArea(), 5, [](int, int) { return 0; });
        return true;
    });
    for (const char* name : {"New Order", "Safe Drop", "Legend", "Log off"})
        ASSERT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();
    for (const QString& name : names)
        EXPECT_EQ(afterTappingTheBoard(name, 2), afterTappingTheBoard(name, 1))
            << "\"" << name.toStdString() << "\" tapped twice";
}

// The meal dialog's buttons (sizes, sides, drinks, "Ingredients", "Add to Order", "Cancel"):
// one that closes or opens something does on two taps what it does on one; one that changes
// the dialog's own choices does on two quick taps what two slow ones do.
TEST_F(RealCounterTaps, EveryButtonOfTheMealDialogDoesOnTwoTapsWhatItAimedAt)
{
    constexpr int kClassicBurger = 2201;
    const int burger = site.productKey(kClassicBurger);
    struct Meal {
        QStringList windows;
        QString price;   // the line's price as the dialog shows it
        QStringList on;  // the buttons chosen
        QString outcome; // what the dialog returned, with the components chosen
        bool operator==(const Meal&) const = default;
    };
    const auto describe = [](const Meal& meal) {
        return "windows [" + meal.windows.join(", ").toStdString() + "], price " + meal.price.toStdString() + ", on [" +
               meal.on.join(", ").toStdString() + "], outcome " + meal.outcome.toStdString();
    };
    // The dialog as it opens, or with a regular meal chosen (its sides and drinks then shown).
    const auto prepare = [](bool regularMeal) {
        return [regularMeal](QWidget* dialog) {
            if (regularMeal)
                dialog->findChild<QAbstractButton*>("cmRegularMenu")->click();
        };
    };
    const auto afterTappingTheMeal = [&](bool regularMeal, const QString& name, int taps, int apartMs) {
        Meal meal;
        int result = 0;
        TCompoundArray choices;
        tapAndLook(
            "fmSelectMenu", name, taps, apartMs, [&] { result = SelectMenu(burger, choices); },
            [&] {
                meal.windows = visibleWindows();
                if (QWidget* dialog = UiScript::visibleWindow("fmSelectMenu")) {
                    meal.price = dialog->findChild<QLabel*>("lbLinePrice")->text();
                    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                        if (button->isChecked())
                            meal.on << button->text();
                }
            },
            prepare(regularMeal));
        meal.outcome = QString("%1 with %2").arg(result).arg(choices.size());
        return meal;
    };
    const auto buttonsOf = [&](bool regularMeal) {
        QStringList names;
        UiScript script;
        script.with("fmSelectMenu", [&](QWidget* dialog) {
            prepare(regularMeal)(dialog);
            waitUntilSettled();
            for (const Control& control : controlsOf(dialog))
                names << control.name;
            static_cast<QDialog*>(dialog)->reject();
        });
        TCompoundArray none;
        runModal(script, [&] { return SelectMenu(burger, none); });
        return names;
    };
    const QStringList asOpened = buttonsOf(false);
    ASSERT_TRUE(asOpened.contains("Regular Meal\nEUR 6.00") && asOpened.contains("Cancel"))
        << asOpened.join(", ").toStdString();
    QStringList withAMeal = buttonsOf(true);
    withAMeal.removeIf([&](const QString& name) { return asOpened.contains(name); });
    ASSERT_GE(withAMeal.size(), 4) << "the sides and drinks";

    const qsizetype windowsBefore = visibleWindows().size();
    for (const bool regularMeal : {false, true})
        for (const QString& name : regularMeal ? withAMeal : asOpened) {
            const Meal once = afterTappingTheMeal(regularMeal, name, 1, 100);
            const Meal twice = afterTappingTheMeal(regularMeal, name, 2, 100);
            const std::string what = "\"" + QString(name).replace('\n', ' ').toStdString() + "\"";
            if (once.windows.contains("fmSelectMenu") && once.windows.size() == windowsBefore + 1)
                EXPECT_EQ(twice, afterTappingTheMeal(regularMeal, name, 2, TouchInput::kTapGuardMs + 250))
                    << what << " tapped twice quickly, then slowly: " << describe(twice);
            else
                EXPECT_EQ(twice, once) << what << " tapped twice: " << describe(twice)
                                       << " against once: " << describe(once);
        }
}
