// The counter's order screen and its size and meal dialogs, on the demo catalogue: prices,
// what may be added, menu hours, the line list and voids.
#include "../support/BurgerMeal.h"
#include "../support/DemoSite.h"
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/MealOptions.h"
#include "ordering/SetMenuOrder.h"
#include "ordering/fm_selectMenu.h"
#include "ordering/fm_selectProductSize.h"
#include "ordering/fm_setMenu.h"
#include "widgets/TouchInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Demo products by head-office number.
constexpr int kClassicBurger = 2201, kVeggieBurger = 2202, kSkinnyFries = 1707, kLemonade = 1510, kTapWater = 1511,
              kAmericano = 1601, kGreekSalad = 1301;

// Searches the whole tree below w by object name. A name that is not found is reported with its
// text, but the null pointer is still handed back because an EXPECT does not end the function;
// callers use the result at once, so pass names the window is known to have.
QPushButton* button(QWidget* w, const QString& name)
{
    auto* b = w->findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
}

// Taps a part of a scroll bar (an arrow, the bar beside the handle) as a finger does.
void tapScrollBar(QScrollBar* bar, QStyle::SubControl part)
{
    // The option is filled by hand because QScrollBar keeps its own initStyleOption protected. The
    // style works out where the arrows, the handle and the bar beside it lie from orientation,
    // range, page step and position, so a field left at its default would send the tap to the
    // wrong place.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    // Both are set to the current value, so the page areas are measured around the handle where it
    // stands now. At value 0 the bar beside the handle is all on the add side.
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    // One tap in the middle of the part. The wait afterwards lets the event loop deliver it, so a
    // caller can read the new value straight after this function returns.
    tapRepeatedly(bar, rect.center(), 1, 0);
    waitFor(50);
}

} // namespace

// Runs a table of moments and settings through ValidMenuHours. The moment is passed in, so the
// outcome does not depend on the day or hour of the run. Each row carries a name that is printed
// when its expectation fails.
TEST(MenuHours, DaysAndTimesOfTheSetMenuSettings)
{
    // 2025-03-20 was a Thursday (day 4), 2025-03-22 a Saturday (day 6).
    const QDateTime thursdayNoon(QDate(2025, 3, 20), QTime(12, 0));
    // The two days lie on either side of the weekend boundary: with the mask YYYYYNN, whose first
    // letter is Monday, Thursday reads the fourth letter, Y, and Saturday the sixth, N.
    const QDateTime saturdayNoon(QDate(2025, 3, 22), QTime(12, 0));
    struct Case {
        const char* name;
        QDateTime when;
        const char* days;
        const char* from;
        const char* till;
        bool valid;
    };
    // A short mask is filled from the left: NNN becomes YYYYNNN, so Thursday is allowed and
    // Saturday is not. Times count in whole minutes with both ends included, which is why 14:00:59
    // still passes an end of 1400. When the start is later than the end, the span runs over
    // midnight: 2200 to 0200 takes in 23:00 and 01:30 but not noon. Settings that cannot be read
    // fall back to every day, or to the start or end of the day.
    const Case cases[] = {
        {"defaults allow every day", saturdayNoon, "", "0000", "2359", true},
        {"weekdays only, on a Thursday", thursdayNoon, "YYYYYNN", "0000", "2359", true},
        {"weekdays only, on a Saturday", saturdayNoon, "YYYYYNN", "0000", "2359", false},
        {"seven N", thursdayNoon, "NNNNNNN", "0000", "2359", false},
        {"short mask padded with Y on the left", thursdayNoon, "NNN", "0000", "2359", true},
        {"short mask reaching Saturday", saturdayNoon, "NNN", "0000", "2359", false},
        {"before the start", thursdayNoon, "", "1130", "1400", true},
        {"the end minute is included", QDateTime(QDate(2025, 3, 20), QTime(14, 0, 59)), "", "1130", "1400", true},
        {"after the end", QDateTime(QDate(2025, 3, 20), QTime(14, 1)), "", "1130", "1400", false},
        {"the start minute is included", QDateTime(QDate(2025, 3, 20), QTime(11, 30)), "", "1130", "1400", true},
        {"before the start minute", QDateTime(QDate(2025, 3, 20), QTime(11, 29)), "", "1130", "1400", false},
        {"whole hours", thursdayNoon, "", "7", "20", true},
        {"whole hours, after the end", QDateTime(QDate(2025, 3, 20), QTime(20, 1)), "", "7", "20", false},
        {"with colons", thursdayNoon, "", "07:00", "20:00", true},
        {"with colons, before the start", QDateTime(QDate(2025, 3, 20), QTime(6, 59)), "", "07:00", "20:00", false},
        {"across midnight, late", QDateTime(QDate(2025, 3, 20), QTime(23, 0)), "", "2200", "0200", true},
        {"across midnight, early", QDateTime(QDate(2025, 3, 20), QTime(1, 30)), "", "2200", "0200", true},
        {"across midnight, at noon", thursdayNoon, "", "2200", "0200", false},
        {"unreadable days: every day", saturdayNoon, "XYZ", "0000", "2359", true},
        {"lower-case days", saturdayNoon, "yyyyynn", "0000", "2359", false},
        {"unreadable start: from midnight", QDateTime(QDate(2025, 3, 20), QTime(0, 5)), "", "abc", "1400", true},
        {"an hour past 23: the default end", QDateTime(QDate(2025, 3, 20), QTime(23, 30)), "", "0000", "2400", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetMenuOrder::ValidMenuHours(c.when, c.days, c.from, c.till), c.valid) << c.name;
}

// Covers the parser for the time settings. Its result is optional, so midnight, minute 0, stays
// distinct from a text that cannot be read, and a caller can choose its own default for the
// latter.
TEST(MenuHours, TimesAreReadAsAPersonWritesThem)
{
    // One or two digits are whole hours, so 20 gives 20 x 60 = 1200. With three or four digits the
    // last two are minutes: 700 is 7 x 60 = 420 and 2359 is 23 x 60 + 59 = 1439. Blanks around the
    // digits are ignored.
    const std::pair<const char*, int> readable[] = {{"0700", 420}, {"07:00", 420}, {"7:00", 420},  {"700", 420},
                                                    {"7", 420},    {"20", 1200},   {"2359", 1439}, {" 1130 ", 690}};
    for (const auto& [text, minute] : readable)
        EXPECT_EQ(SetMenuOrder::minuteOfDay(text), minute) << text;
    // These fail for different reasons: no digits at all, an hour past 23, a minute past 59, too
    // many digits, a dot where only a colon is accepted, and a sign.
    for (const char* unreadable : {"", "abc", "2400", "0760", "12345", "7.00", "-1"})
        EXPECT_FALSE(SetMenuOrder::minuteOfDay(unreadable).has_value()) << unreadable;
}

// Checks the meal arithmetic without opening a dialog. The same burger, side and drink are priced
// under different options, so a wrong sum here points to MealOptions and not to the screens that
// use it.
TEST(MealOptionsTest, LinePricesAndWhatMayBeAdded)
{
    DemoSite site;
    // The product brings the keys of its sides and drinks departments along, and the two component
    // lists below are read from those departments.
    const MealProduct burger = MealOptions::mealProduct(site.db(), site.productKey(kClassicBurger));
    EXPECT_EQ(burger.department, "Burger");
    const QList<MealComponent> sides = MealOptions::components(site.db(), burger.sidesDepartment);
    const QList<MealComponent> drinks = MealOptions::components(site.db(), burger.drinksDepartment);
    // Finds a component by head-office number, translated to the product key of this database. If
    // none matches, the failure is recorded and an empty component returned, so the price checks
    // that follow may fail as a consequence; look at the first message.
    auto find = [&](const QList<MealComponent>& list, int sid) {
        for (const MealComponent& c : list)
            if (c.pid == site.productKey(sid))
                return c;
        ADD_FAILURE() << "component " << sid << " missing";
        return MealComponent{};
    };
    const MealComponent fries = find(sides, kSkinnyFries), lemonade = find(drinks, kLemonade),
                        water = find(drinks, kTapWater);

    // Regular meal 6.00 + side 0.50 + drink 0.80.
    EXPECT_EQ(fts(MealOptions::linePrice(site.db(), burger, psRegularMeal, fries, lemonade, {})), "7.30");
    // Large meal 7.00 + 0.70 + 1.00, with an extra cheddar (0.60) and the bacon left out.
    const int cheddar = Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 331").toInt();
    const int bacon = Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 325").toInt();
    // In an entry the first number is a product key and the second an ingredient key, so 0 in
    // front marks an ingredient. The first flag means added, the second left out.
    const TCompoundArray extras = {{0, cheddar, true, false}, {0, bacon, false, true}};
    // 7.00 + 0.70 + 1.00 + 0.60 = 9.30. The bacon left out takes nothing off the price.
    EXPECT_EQ(fts(MealOptions::linePrice(site.db(), burger, psLargeMeal, fries, lemonade, extras)), "9.30");
    // The burger alone ignores components that may still be remembered.
    EXPECT_EQ(fts(MealOptions::linePrice(site.db(), burger, psRegularProduct, fries, lemonade, {})), "4.50");
    // A component free in the meal shows no price and adds nothing.
    EXPECT_EQ(MealOptions::componentCaption(water, psRegularMeal), "Tap Water");
    EXPECT_EQ(MealOptions::componentCaption(fries, psLargeMeal), "Skinny Fries\n+0.70");
    // The water is free in the meal, so only the side is added: 6.00 + 0.50 = 6.50.
    EXPECT_EQ(fts(MealOptions::linePrice(site.db(), burger, psRegularMeal, fries, water, {})), "6.50");

    // The two flags tell whether the components have been chosen. The burger alone needs neither,
    // while a meal with just one of them cannot be added.
    EXPECT_TRUE(MealOptions::canAdd(psRegularProduct, false, false));
    EXPECT_FALSE(MealOptions::canAdd(psRegularMeal, true, false));
    EXPECT_TRUE(MealOptions::canAdd(psLargeMeal, true, true));
    // Two extras, the side and a drink key of 0 make four entries: a drink not yet chosen still
    // takes its place. That fixes the side at index 2, right after the two extras. For the burger
    // alone the component keys are dropped and the extras come back unchanged.
    EXPECT_EQ(MealOptions::choices(psRegularMeal, extras, fries.pid, 0).size(), 4); // extras, side, then drink
    EXPECT_EQ(MealOptions::choices(psRegularMeal, extras, fries.pid, 0).at(2).PID, fries.pid);
    EXPECT_EQ(MealOptions::choices(psRegularProduct, extras, fries.pid, lemonade.pid), extras);
}

// Walks through one whole visit to the meal dialog. The steps are queued first and run in order
// once runModal opens the dialog near the end, so each step sees the state the earlier ones left
// behind. Moving a step changes what the later ones find.
TEST(MealDialog, ChoosingAMealShowsTheComponentsAndPricesTheLine)
{
    DemoSite site;
    UiScript script;
    script.with("fmSelectMenu", [&](QWidget* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Panel1")->text(), "   Classic Burger:  Burger Option");
        EXPECT_EQ(button(d, "cmSingleProduct")->text(), "Burger Only\nEUR 4.50");
        EXPECT_EQ(button(d, "cmRegularMenu")->text(), "Regular Meal\nEUR 6.00");
        EXPECT_FALSE(d->findChild<QWidget*>("Panel5")->isVisible()); // the burger alone: no components
        EXPECT_TRUE(button(d, "cmOk")->isEnabled());
        EXPECT_EQ(d->findChild<QLabel*>("lbLinePrice")->text(), "4.50");
    });
    script.click("fmSelectMenu", "cmRegularMenu");
    // Component buttons are named after the product key in this database, not the head-office
    // number. The later steps hold these strings by reference, so they must live until runModal
    // has returned.
    const QString fries = QString("component%1").arg(site.productKey(kSkinnyFries));
    const QString lemonade = QString("component%1").arg(site.productKey(kLemonade));
    script.with("fmSelectMenu", [&](QWidget* d) {
        EXPECT_TRUE(d->findChild<QWidget*>("Panel5")->isVisible());
        EXPECT_EQ(button(d, fries)->text(), "Skinny Fries\n+0.50");
        // A meal is selected but neither component is, so the order cannot be confirmed yet.
        EXPECT_FALSE(button(d, "cmOk")->isEnabled());
        // One row that scrolls sideways.
        auto* strip = d->findChild<QWidget*>("fp1");
        // The same top edge for every button proves that none has wrapped onto a second row. The
        // strip being wider than its box then proves that there is something to scroll to.
        for (QPushButton* b : strip->findChildren<QPushButton*>())
            EXPECT_EQ(b->y(), 2);
        auto* box = d->findChild<QScrollArea*>("Panel5");
        EXPECT_GT(strip->width(), box->width());
        // A tap on the strip's arrow moves it by one whole button, a tap beside the handle by
        // the whole buttons in view.
        QScrollBar* bar = box->horizontalScrollBar();
        const QList<QPushButton*> buttons = strip->findChildren<QPushButton*>();
        // The distance between two neighbours includes the gap between them, so it is the step
        // that brings the next button to the left edge. Using the button width alone would fall
        // short by that gap.
        const int pitch = buttons[1]->x() - buttons[0]->x();
        const auto tapOn = [&](QStyle::SubControl part) { tapScrollBar(bar, part); };
        // Taps made before this wait is over would be swallowed, and the scroll bar would seem not
        // to react.
        waitFor(TouchInput::kDoubleTapMs + 50); // the dialog takes no tap at first
        tapOn(QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(bar->value(), pitch);
        tapOn(QStyle::SC_ScrollBarSubLine);
        EXPECT_EQ(bar->value(), 0);
        tapOn(QStyle::SC_ScrollBarAddPage);
        // Integer division drops a button that is only partly in view. With a pitch of 100 and a
        // view of 350, three whole buttons fit, so a page moves by 300, or less when the end of
        // the strip comes first.
        const int inView = box->viewport()->width() / pitch;
        EXPECT_EQ(bar->value(), std::min(inView * pitch, bar->maximum())); // the last page ends on the last button
    });
    script.with("fmSelectMenu", [&](QWidget* d) {
        // A choice standing half past the strip's edge comes into view when tapped.
        auto* box = d->findChild<QScrollArea*>("Panel6");
        // Starts from the left end, so that scroll values and button positions share one origin
        // when the cut button is looked for.
        box->horizontalScrollBar()->setValue(0);
        QPushButton* cut = nullptr;
        // A button is cut when it begins inside the view and ends at or past its right edge. In a
        // single row of buttons that do not overlap, at most one can do so.
        for (QPushButton* b : d->findChild<QWidget*>("fp2")->findChildren<QPushButton*>())
            if (b->x() < box->viewport()->width() && b->geometry().right() >= box->viewport()->width())
                cut = b;
        ASSERT_NE(cut, nullptr);
        cut->click();
        // Button positions belong to the strip, so the scroll value is subtracted to get the place
        // within the view. Both edges are then checked, since scrolling too far would hide the
        // left side instead.
        const int left = cut->x() - box->horizontalScrollBar()->value();
        EXPECT_GE(left, 0);
        EXPECT_LE(left + cut->width(), box->viewport()->width());
        // The choice has to be undone because the buttons toggle. Left checked, it would disturb
        // the next step, which starts from a meal with no component chosen.
        cut->click(); // taken back
        EXPECT_FALSE(cut->isChecked());
    });
    script.clickAll("fmSelectMenu", {fries, lemonade});
    script.with("fmSelectMenu", [&](QWidget* d) {
        // 6.00 for the regular meal, 0.50 for the fries and 0.80 for the lemonade.
        EXPECT_EQ(d->findChild<QLabel*>("lbLinePrice")->text(), "7.30");
        EXPECT_TRUE(button(d, "cmOk")->isEnabled());
        d->grab().save(artifactFolder() + "meal-dialog.png");
    });
    // Back to the burger alone releases the components; the meal again shows them unchosen.
    script.click("fmSelectMenu", "cmSingleProduct");
    // Goes to the large meal and not back to the regular one, so the price below, 7.00, shows both
    // that the new base price is used and that no component is still counted.
    script.click("fmSelectMenu", "cmLargeMenu");
    script.with("fmSelectMenu", [&](QWidget* d) {
        EXPECT_FALSE(button(d, fries)->isChecked());
        EXPECT_FALSE(button(d, lemonade)->isChecked());
        EXPECT_FALSE(button(d, "cmOk")->isEnabled());
        EXPECT_EQ(d->findChild<QLabel*>("lbLinePrice")->text(), "7.00");
    });
    // Both components must be clicked again before cmOk, which stays disabled without them.
    script.clickAll("fmSelectMenu", {fries, lemonade, "cmOk"});
    TCompoundArray choices;
    // Everything queued above runs inside this call. SelectMenu returns the chosen option and
    // fills choices with the components; the size is asserted before the entries are read by
    // index, side first and drink second.
    EXPECT_EQ(runModal(script, [&] { return SelectMenu(site.productKey(kClassicBurger), choices); }), psLargeMeal);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].PID, site.productKey(kSkinnyFries));
    EXPECT_EQ(choices[1].PID, site.productKey(kLemonade));
}

// The meal dialog stands over the main window it was opened from and wholly on its monitor,
// however far the main window reaches past the monitor's edge.
TEST(MealDialog, StandsWhollyOnTheMonitorOfTheMainWindow)
{
    DemoSite site;
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    // The window starts 150 pixels left of the monitor's right edge and is 1024 wide, so most of
    // it lies beyond the screen. A dialog merely centred on it would fall outside as well. The
    // object is kept in a variable so that it lasts for the whole test.
    const ScreenOverMainWindow till(QRect(monitor.right() - 150, monitor.top(), 1024, 768));
    QRect placed;
    UiScript script;
    // The frame geometry counts the window frame too, so a title bar or border off the monitor
    // would also fail. It is copied out because the dialog is gone by the time it is compared.
    script.with("fmSelectMenu", [&](QWidget* d) { placed = d->frameGeometry(); });
    script.click("fmSelectMenu", "Button2");
    TCompoundArray choices;
    runModal(script, [&] { return SelectMenu(site.productKey(kClassicBurger), choices); });
    EXPECT_TRUE(monitor.contains(placed)) << placed.x() << "," << placed.y();
}

// Two ways in which a meal cannot be sold: the product has no meal prices, so the meal buttons are
// hidden, or a needed component has nothing to offer, so the meal can be picked but not confirmed.
TEST(MealDialog, AProductWithoutMealPricesOrWithoutDrinksCanOnlyBeHadAlone)
{
    DemoSite site;
    {
        UiScript script;
        script.with("fmSelectMenu", [](QWidget* d) {
            EXPECT_FALSE(button(d, "cmRegularMenu")->isVisible());
            EXPECT_FALSE(button(d, "cmLargeMenu")->isVisible());
            EXPECT_TRUE(button(d, "cmOk")->isEnabled());
        });
        script.click("fmSelectMenu", "cmOk");
        TCompoundArray choices;
        EXPECT_EQ(runModal(script, [&] { return SelectMenu(site.productKey(kVeggieBurger), choices); }),
                  psRegularProduct);
        EXPECT_TRUE(choices.isEmpty());
    }
    // No active drinks: the meal can never be completed.
    Sql::exec(site.db(), "update TB_PRODUCTS set IS_ACTIVE = 'N' where DID = 60");
    UiScript script;
    // The side is chosen on purpose, so the missing drink is the one thing that still keeps cmOk
    // disabled.
    script.click("fmSelectMenu", "cmRegularMenu");
    script.click("fmSelectMenu", QString("component%1").arg(site.productKey(kSkinnyFries)));
    script.with("fmSelectMenu", [](QWidget* d) {
        EXPECT_FALSE(d->findChild<QWidget*>("Panel7")->isVisible());
        EXPECT_FALSE(button(d, "cmOk")->isEnabled());
    });
    script.click("fmSelectMenu", "Button2");
    // Starts with a leftover entry, so the empty list at the end proves that leaving the dialog
    // clears what the caller passed in. With an empty list to begin with, the check would prove
    // nothing.
    TCompoundArray choices{{1, 1, false, false}};
    EXPECT_EQ(runModal(script, [&] { return SelectMenu(site.productKey(kClassicBurger), choices); }), psNone);
    EXPECT_TRUE(choices.isEmpty());
}

// Opens the dialog once for each way out of it and compares the returned option. The layout checks
// are repeated each time, and closing must give psNone, which a caller can tell apart from both
// sizes.
TEST(SizeDialog, CaptionsCarryThePricesAndCloseChoosesNothing)
{
    DemoSite site;
    const struct {
        const char* button;
        int result;
    } cases[] = {{"cmRegularSize", psRegularProduct}, {"cmLargeSize", psLargeProduct}, {"cmMenuClose", psNone}};
    for (const auto& c : cases) {
        UiScript script;
        script.with("fmSelectProductSize", [](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>("lbProduct")->text(), "Greek Salad");
            const QRect close = d->findChild<QWidget*>("cmMenuClose")->geometry();
            EXPECT_GE(close.height(), 44);
            // The close button is at least 44 pixels high for a finger, and must not gain that
            // height by covering the product name.
            EXPECT_FALSE(close.intersects(d->findChild<QLabel*>("lbProduct")->geometry()));
            for (const auto& [name, caption] :
                 {std::pair{"cmRegularSize", "Regular Size\n5.50"}, std::pair{"cmLargeSize", "Large Size\n7.25"}}) {
                // Looked up as QAbstractButton, the common base class, so the test does not depend
                // on which kind of button the dialog uses.
                auto* size = d->findChild<QAbstractButton*>(name);
                EXPECT_EQ(size->text(), caption);
                // Each caption line fits its button beside the frame.
                for (const QString& line : size->text().split('\n'))
                    EXPECT_LE(size->fontMetrics().horizontalAdvance(line), size->width() - 8) << line.toStdString();
            }
            d->grab().save(artifactFolder() + "size-dialog.png");
        });
        script.click("fmSelectProductSize", c.button);
        EXPECT_EQ(runModal(script, [&] { return SelectProductSize(site.productKey(kGreekSalad)); }), c.result)
            << c.button;
    }
}

TEST(SizeDialog, AProductWithoutALargePriceOffersOnlyItsRegularSize)
{
    DemoSite site;
    // A price of 0 stands for a size that is not sold. The change is bound to this one product and
    // made before the dialog opens, since the dialog takes its prices from the database.
    Sql::exec(site.db(), "update TB_PRODUCTS set PRICE_OPTION_1 = 0 where SID = :S", {{"S", kGreekSalad}});
    UiScript script;
    script.with("fmSelectProductSize", [](QWidget* d) {
        EXPECT_FALSE(d->findChild<QAbstractButton*>("cmLargeSize")->isVisible());
        // With the large size hidden, the remaining button has to move to the middle of the dialog
        // and not stay on its own side.
        const QRect regular = d->findChild<QAbstractButton*>("cmRegularSize")->geometry();
        EXPECT_EQ(regular.center().x(), d->rect().center().x());
    });
    script.click("fmSelectProductSize", "cmRegularSize");
    EXPECT_EQ(runModal(script, [&] { return SelectProductSize(site.productKey(kGreekSalad)); }), psRegularProduct);
}

namespace {

// An order at the counter, its lines written as the order screen writes them.
struct CounterOrder {
    // Creates the order in the database at once, for operator 5; a table of -1 means none. A new
    // order already holds one line, the sit-in or take-out line, which the row and line counts in
    // the tests below include.
    explicit CounterOrder(DemoSite& s, int serviceOption = soTakeaway, int table = -1) : site(s)
    {
        order = SetMenuOrder::createOrder(site.db(), 5, table, serviceOption);
    }
    // Writes one product line and returns its key. A linkedTo of 0 makes the line stand for
    // itself, while the key of another line makes it a component of that line.
    int add(int sid, int option = psRegularProduct, int linkedTo = 0)
    {
        return SetMenuOrder::addUpdateProduct(site.db(), order, site.productKey(sid), option, linkedTo, -1);
    }
    // A regular burger meal with fries and lemonade: the main line.
    int burgerMeal()
    {
        // The main line has to be written first because both components need its key. The three
        // keys then follow one another, which the void test relies on when it counts up from the
        // main line.
        const int main = add(kClassicBurger, psRegularMeal);
        add(kSkinnyFries, psRegularMeal, main);
        add(kLemonade, psRegularMeal, main);
        return main;
    }
    // The table name is put into the text because SQL cannot bind an identifier; the order key is
    // bound. It works for tables that have a TAID column.
    int count(const char* table) const
    {
        return Sql::scalar(site.db(), QString("select count(*) from %1 where TAID = :T").arg(table), {{"T", order}})
            .toInt();
    }
    // Held by reference, so the DemoSite must be declared before the order and outlive it.
    DemoSite& site;
    // The TAID of the order, set by the constructor and used by each query for this order.
    int order = 0;
};

} // namespace

TEST(CounterOrderLines, ASitInOrderWithoutATableShowsNoTableLine)
{
    DemoSite site;
    CounterOrder order(site, soSitIn);
    order.add(kAmericano);
    const SetMenuOrder::Lines lines = SetMenuOrder::load(site.db(), order.order);
    // Makes sure that row 1 exists before it is read. Row 0 is the transaction header; with a real
    // table its line would come next, and the location line would move to row 2.
    ASSERT_GE(lines.rows.size(), 2);
    EXPECT_EQ(lines.rows[1].text, "1x Sit In"); // no "Table #-1"
}

TEST(CounterOrderLines, AMealWithTwoComponentsReadsAsThreeLinesWithTheirPrices)
{
    DemoSite site;
    CounterOrder order(site, soSitIn, 7);
    order.burgerMeal();
    order.add(kAmericano, psLargeProduct);
    const SetMenuOrder::Lines lines = SetMenuOrder::load(site.db(), order.order);
    QStringList texts;
    for (const SetMenuOrder::Row& row : lines.rows)
        texts << row.text;
    // Each line gives a text row followed by a price row, the location line included at 0.00. A
    // large single product has its size in front of the name, while a meal has it behind.
    EXPECT_EQ(texts, (QStringList{QString("Transaction #%1").arg(order.order), "Table #7", "1x Sit In", "0.00",
                                  "1x Classic Burger Meal", "6.00", "1x Skinny Fries", "0.50", "1x Lemonade 330ml",
                                  "0.80", "1x Large Americano", "2.80"}));
    EXPECT_EQ(lines.total, Currency::fromDouble(6.00 + 0.50 + 0.80 + 2.80));
    // The last argument marks a component. It keeps its plain name even in a large meal, since the
    // size already stands on the main line.
    EXPECT_EQ(SetMenuOrder::lineText(1, "Wrap", psLargeMeal, false), "1x Wrap Large Meal");
    EXPECT_EQ(SetMenuOrder::lineText(2, "Fries", psLargeMeal, true), "2x Fries");
    // The order row: a counter order of the operator, at the table.
    SqlCursor row(Sql::exec(site.db(), "select * from TB_TRANSACTIONS where TAID = :T", {{"T", order.order}}));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer("ORIGIN"), toOrvantaPaid);
    EXPECT_EQ(row.integer("OPID"), 5);
    EXPECT_EQ(row.integer("TABLE_NO"), 7);
}

TEST(CounterOrderLines, WhatWasAddedOrLeftOutAndTheNotesStandUnderTheirLine)
{
    DemoSite site;
    CounterOrder order(site);
    const int burger = addBurgerMeal(site, order.order);
    const SetMenuOrder::Lines lines = SetMenuOrder::load(site.db(), order.order);
    QStringList texts;
    // The first three rows are the transaction header, the take-out line and its price. This order
    // has no table, so there is no table row to skip.
    for (const SetMenuOrder::Row& row : lines.rows.mid(3)) {
        texts << row.text;
        if (row.kind == SetMenuOrder::Row::Detail) {
            EXPECT_EQ(row.lineKey, burger) << row.text.toStdString(); // a tap on it is a tap on its line
        }
    }
    EXPECT_EQ(texts, (QStringList{"1x Classic Burger Meal", "   + Mature Cheddar +0.60", "   - Lettuce", "   No sauce",
                                  "6.60", "1x Sea Salt Crisps", "0.70", "1x Cola 330ml", "0.90"}));
    // The 0.60 for the cheddar is already within the burger's 6.60, so the detail row must not be
    // added again: 6.60 + 0.70 + 0.90 = 8.20.
    EXPECT_EQ(lines.total, Currency::fromDouble(6.60 + 0.70 + 0.90));
}

// Repeats the same void from each of the three lines, with a new order each time. A coffee outside
// the meal shows that the void stops at the meal's own lines.
TEST(CounterOrderLines, VoidingAMealFromAnyOfItsLinesVoidsAllThree)
{
    DemoSite site;
    for (int from : {0, 1, 2}) { // the main line, the side, the drink
        CounterOrder order(site);
        const int main = order.burgerMeal();
        const int other = order.add(kAmericano);
        // Line keys are consecutive, so adding 0, 1 or 2 to the main key gives the burger, the
        // fries or the lemonade.
        const int clicked = main + from;
        const QList<int> lines = SetMenuOrder::linesToVoid(site.db(), clicked);
        EXPECT_EQ(lines, (QList<int>{main, main + 1, main + 2})) << "from line " << from;
        // The question names the lines and their sum, 6.00 + 0.50 + 0.80 = 7.30, and is built
        // before the void, while the lines are still in the order.
        EXPECT_EQ(SetMenuOrder::voidQuestion(site.db(), lines),
                  "Do you want to void 3 line(s)?\r\n1x Classic Burger Meal, 1x Skinny Fries, 1x Lemonade 330ml: 7.30");
        SetMenuOrder::voidLines(site.db(), lines, 5);
        EXPECT_EQ(order.count("TB_LINE_VOIDS"), 3);
        EXPECT_DOUBLE_EQ(
            Sql::scalar(site.db(), "select sum(TTL) from TB_LINE_VOIDS where TAID = :T", {{"T", order.order}})
                .toDouble(),
            7.30);
        // One location line, three meal lines and one coffee make five; three are voided and two
        // remain.
        EXPECT_EQ(order.count("TB_TRANSACTION_LINES"), 2); // the take-out line and the coffee stay
        EXPECT_TRUE(SetMenuOrder::linesToVoid(site.db(), other).contains(other));
    }
    CounterOrder order(site);
    // A new order without products has a single line, so looking it up by order is enough to get
    // the location line.
    const int location =
        Sql::scalar(site.db(), "select TALID from TB_TRANSACTION_LINES where TAID = :T", {{"T", order.order}}).toInt();
    EXPECT_TRUE(SetMenuOrder::linesToVoid(site.db(), location).isEmpty()); // never the take-out line
}

TEST(CounterOrderLines, IngredientChoicesAreStoredAndPricedInTheLine)
{
    DemoSite site;
    CounterOrder order(site);
    const int line = order.add(kClassicBurger, psRegularProduct);
    const int cheddar = Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 331").toInt();
    const int lettuce = Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 341").toInt();
    SetMenuOrder::addUpdateIngredient(site.db(), line, {0, cheddar, true, false});
    SetMenuOrder::addUpdateIngredient(site.db(), line, {0, lettuce, false, true});
    // A second write for the same line and ingredient must update the row already there. A second
    // row would raise the count below to 3.
    SetMenuOrder::addUpdateIngredient(site.db(), line, {0, lettuce, false, true}); // written again: one row
    EXPECT_EQ(
        Sql::scalar(site.db(), "select count(*) from TB_LINE_INGREDIENTS where TALID = :L", {{"L", line}}).toInt(), 2);
    EXPECT_EQ(Sql::scalar(site.db(), "select QDEF from TB_LINE_INGREDIENTS where TALID = :L and IID = :I",
                          {{"L", line}, {"I", lettuce}})
                  .toInt(),
              qdRemoved);
    // The cheddar adds 0.60 to the burger's 4.50, and the lettuce left out changes nothing, which
    // gives 5.10.
    EXPECT_EQ(SetMenuOrder::load(site.db(), order.order).total, Currency::fromDouble(4.50 + 0.60));
}

TEST(CounterOrderScreen, AStoredOrderIsResumedWithoutASecondLocationLineAndSuspended)
{
    DemoSite site;
    CounterOrder order(site, soTakeaway);
    order.add(kAmericano, psLargeProduct);
    // The key goes in as the order to resume and is passed so that the screen can change it. A
    // copy is used, so the original can be compared with it afterwards.
    int key = order.order;
    UiScript script;
    script.with("fmSetMenu", [](QWidget* s) {
        EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 2.80");
        EXPECT_TRUE(button(s, "cmConfirmOrder")->isEnabled());
    });
    script.click("fmSetMenu", "cmSuspendOrder");
    EXPECT_TRUE(runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); }));
    EXPECT_EQ(key, order.order);
    // Products 1 and 2 stand for the two locations. A count of 1 shows that resuming kept the line
    // written at creation and did not add another.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID in (1, 2)",
                          {{"T", key}})
                  .toInt(),
              1);
    SqlCursor row(Sql::exec(site.db(), "select * from TB_TRANSACTIONS where TAID = :T", {{"T", key}}));
    ASSERT_TRUE(row.next());
    // Suspending moves the order to status 15 and sets its commit time, whereas an order left with
    // Cancel stays at status 0.
    EXPECT_EQ(row.integer("STATUS"), 15);
    EXPECT_FALSE(row.value("COMMITTED").isNull());
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_PENDING_OUTPUTS").toInt(), 0); // ticket printed
}

// Goes through the life of a new order that ends with nothing on it: opened, one coffee added, the
// coffee voided, then left. It checks what the screen shows on the way and what remains in the
// database afterwards.
TEST(CounterOrderScreen, CancelKeepsTheOrderAndEverythingWrittenOnIt)
{
    DemoSite site("[Setup]\nDefaultLocation=2\n");
    ScriptedDialogs dialogs;
    int key = -1;
    const int americano = site.productKey(kAmericano);
    UiScript script;
    script.with("fmSetMenu", [](QWidget* s) {
        EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 0.00");
        EXPECT_FALSE(button(s, "cmConfirmOrder")->isEnabled()); // nothing to pay yet
        EXPECT_EQ(button(s, "cmConfirmOrder")->accessibleName(), "Confirm & Pay");
    });
    script.with("fmSetMenu", [&](QWidget* s) {
        // The cast is unchecked and relies on the window named fmSetMenu being a TfmSetMenu. It
        // allows the test to call the click handler directly, without looking for the product's
        // button.
        auto* screen = static_cast<TfmSetMenu*>(s);
        screen->SelectProductClick(americano, psStandard);
        EXPECT_EQ(screen->total(), Currency::fromDouble(2.40));
        // The last row is the coffee's price row. It carries the key of its line as the text row
        // does, so it is enough to find what to void.
        const QList<int> lines =
            SetMenuOrder::linesToVoid(site.db(), SetMenuOrder::load(site.db(), screen->orderKey()).rows.last().lineKey);
        SetMenuOrder::voidLines(site.db(), lines, 5);
        // The void went straight to the database, so the screen still holds the old total until it
        // reads the lines again. The total then returns to zero and the pay button is disabled.
        screen->ReloadTransactionLines();
        EXPECT_EQ(screen->total(), Currency());
        EXPECT_FALSE(screen->cmConfirmOrder->isEnabled());
    });
    script.click("fmSetMenu", "cmRestart");
    EXPECT_FALSE(runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); }));
    EXPECT_EQ(key, -1); // left as it was
    // The order stays stored with its take-out line, and the void is on record.
    SqlCursor row(Sql::exec(site.db(), "select * from TB_TRANSACTIONS"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer("STATUS"), 0);
    EXPECT_EQ(row.integer("ORIGIN"), toOrvantaPaid);
    // The voided coffee has moved out of the order's lines into the void records, so each table
    // holds one row.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_LINE_VOIDS").toInt(), 1);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES").toInt(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// "Cancel" stands just below "Confirm & Pay": an order with something to pay is left only when
// the question is answered "Yes"; an empty one is left at once.
TEST(CounterOrderScreen, CancelAsksBeforeLeavingAnOrderWithSomethingToPay)
{
    DemoSite site("[Setup]\nDefaultLocation=2\n");
    ScriptedDialogs dialogs;
    const int americano = site.productKey(kAmericano);
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "with an Americano");
        dialogs.questions.clear();
        // The answers are used up in order: 7 is No and 6 is Yes. The first Cancel is therefore
        // refused and the second goes through. In the pass with the empty order neither is used.
        dialogs.answers = {7, 6};
        int key = -1;
        bool stayedAfterNo = false;
        UiScript script;
        if (!empty)
            script.with("fmSetMenu",
                        [&](QWidget* s) { static_cast<TfmSetMenu*>(s)->SelectProductClick(americano, psStandard); });
        script.click("fmSetMenu", "cmRestart");
        if (!empty) {
            // Runs between the two Cancels and records that the screen is still open after No.
            // Without this step, a screen that closed too early would be harder to tell from one
            // that closed on Yes.
            script.with("fmSetMenu", [&](QWidget* s) { stayedAfterNo = s->isVisible(); });
            script.click("fmSetMenu", "cmRestart");
        }
        EXPECT_FALSE(runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); }));
        // The question names the order by its number of the day, not by its key. Each pass creates
        // an order, so the highest number belongs to the one just left; 2.40 is the regular
        // Americano.
        const QString question =
            QString("Discard order #%1 (2.40)?")
                .arg(Sql::scalar(site.db(), "select max(DAY_ORDER_NUMBER) from TB_TRANSACTIONS").toInt());
        EXPECT_EQ(dialogs.questions, empty ? QStringList() : QStringList({question, question}));
        EXPECT_EQ(stayedAfterNo, !empty);
    }
}

// Four coffees fit the list and a fifth makes it overflow. This catches the moment when the scroll
// bar appears and narrows the column, which changes how texts wrap and so how high the rows have
// to be.
TEST(CounterOrderScreen, ALongOrderKeepsItsNewestLinesInView)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    dialogs.answers = {6};
    CounterOrder order(site, soTakeaway);
    // More lines than the list holds, though fewer rows than the sixteen it once waited for.
    for (int i = 0; i < 4; ++i)
        order.add(kAmericano);
    // A note that fits one row until the scroll bar takes its room.
    Sql::exec(site.db(), "update TB_TRANSACTION_LINES set NOTES = 'Oat milk, extra hot, a lid' where TALID = "
                         "(select max(TALID) from TB_TRANSACTION_LINES)");
    int key = order.order;
    UiScript script;
    script.with("fmSetMenu", [&](QWidget* s) {
        auto* grid = s->findChild<QTableWidget*>("sgLines");
        // Confirms the starting point: the list still fits. If it scrolled already, adding the
        // fifth coffee would not test the change.
        EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
        static_cast<TfmSetMenu*>(s)->SelectProductClick(site.productKey(kAmericano), psStandard);
        waitFor(50);
        // Three conditions for the checks below to mean anything: fewer than sixteen rows, rows
        // higher in total than the view, and a visible scroll bar. An ASSERT here leaves this step
        // only, not the whole test.
        ASSERT_LT(grid->rowCount(), 16);
        ASSERT_GT(grid->verticalHeader()->length(), grid->viewport()->height());
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
        // No line is cut once the scroll bar has taken its room: each row holds its wrapped text.
        for (int row = 0; row < grid->rowCount(); ++row) {
            // A hidden row reports a height of 0 and would fail the comparison although nobody
            // sees it.
            if (grid->isRowHidden(row))
                continue;
            const QString text = grid->item(row, 2)->text();
            // Measures the text at the column's present width, less 8 pixels for the cell's
            // margins. The height of 10000 is just a generous limit, so the width alone decides
            // where lines break.
            const int needed = grid->fontMetrics()
                                   .boundingRect(QRect(0, 0, grid->columnWidth(2) - 8, 10000), Qt::TextWordWrap, text)
                                   .height();
            EXPECT_GE(grid->rowHeight(row), needed) << text.toStdString();
        }
        // The whole last row has to lie within the view, so a list that stops a few pixels short
        // of its end fails too.
        const QRect last = grid->visualItemRect(grid->item(grid->rowCount() - 1, 2));
        EXPECT_TRUE(grid->viewport()->rect().contains(last)) << last.y();
        // The header row stays in view above the list.
        EXPECT_EQ(s->findChild<QTableWidget*>("sgFixed")->item(0, 2)->text(),
                  QString("Transaction #%1").arg(static_cast<TfmSetMenu*>(s)->orderKey()));
    });
    script.click("fmSetMenu", "cmRestart");
    runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); });
}

TEST(CounterOrderScreen, OutsideMenuHoursAMealProductIsSoldAloneWithoutTheMealDialog)
{
    // Seven N close the menu hours on every day, so the test gives the same result whenever it
    // runs.
    DemoSite site("[SetMenu]\nValidDays=NNNNNNN\n[Setup]\nDefaultLocation=2\n");
    ScriptedDialogs dialogs;
    dialogs.answers = {6};
    int key = -1;
    const int burger = site.productKey(kClassicBurger);
    UiScript script;
    script.with("fmSetMenu", [&](QWidget* s) {
        static_cast<TfmSetMenu*>(s)->SelectProductClick(burger, psMenuOption);
        // The product was tapped with psMenuOption, which would otherwise open the meal dialog.
        // Here the burger goes straight into the order at its single price of 4.50.
        EXPECT_EQ(UiScript::visibleWindow("fmSelectMenu"), nullptr);
        EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 4.50");
    });
    script.click("fmSetMenu", "cmRestart");
    runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); });
    // The stored option has to be the product alone too; keeping psMenuOption in the line would
    // not match the price charged.
    EXPECT_EQ(Sql::scalar(site.db(), "select PRODUCT_OPTION from TB_TRANSACTION_LINES where PID = :P", {{"P", burger}})
                  .toInt(),
              psRegularProduct);
}

// Tests the protection of a paid order on two levels: the screen disables what could change it,
// and setStatus refuses to write even when called without the screen.
TEST(CounterOrderScreen, APaidOrderOpensReadOnlyAndIsNeverSuspendedOrPaidAgain)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    for (const int paidStatus : {30, 31, 32}) {
        SCOPED_TRACE(paidStatus);
        CounterOrder order(site, soTakeaway);
        order.add(kAmericano, psLargeProduct);
        // Sets the paid status directly in the table, so the screen meets an order that was
        // already paid before it opened.
        Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = :S where TAID = :T",
                  {{"S", paidStatus}, {"T", order.order}});
        int key = order.order;
        UiScript script;
        script.with("fmSetMenu", [](QWidget* s) {
            EXPECT_EQ(s->findChild<QLabel*>("lbTotal")->text(), "EUR 2.80 paid");
            for (const char* name : {"cmConfirmOrder", "cmSuspendOrder", "pnMenu", "pnCenterBox"})
                EXPECT_FALSE(s->findChild<QWidget*>(name)->isEnabled()) << name;
            // The line list's menu is checked action by action, because it could still offer
            // changes while the buttons and panels are disabled.
            for (QAction* action : s->findChild<QMenu*>("pop1")->actions())
                EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
            auto* grid = s->findChild<QTableWidget*>("sgLines");
            ASSERT_GE(grid->rowCount(), 4);
            // The last row holds the price, so the product's text is one row above it.
            EXPECT_EQ(grid->item(grid->rowCount() - 2, 2)->text(), "1x Large Americano"); // its lines are shown
        });
        script.click("fmSetMenu", "cmRestart");
        EXPECT_FALSE(runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); }));
        EXPECT_EQ(UiScript::visibleWindow("fmEatInOrOut"), nullptr);
        // Whatever reaches the order: a suspend or a second payment is refused.
        for (const int status : {int(taStaffTaken), int(taPaidLocally)})
            EXPECT_THROW(SetMenuOrder::setStatus(site.db(), order.order, status), DbError);
        // A thrown error alone would not prove that nothing was written, so the stored status is
        // read back.
        EXPECT_EQ(
            Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", order.order}}).toInt(),
            paidStatus);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The chosen department's name stands over its products, wherever the column is scrolled.
TEST(CounterOrderScreen, TheChosenDepartmentIsNamedOverItsProducts)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    dialogs.answers = {6};
    CounterOrder order(site, soTakeaway);
    int key = order.order;
    UiScript script;
    script.click("fmSetMenu", "department15"); // Burger
    script.with("fmSetMenu", [&](QWidget* s) {
        auto* title = s->findChild<QLabel*>("lbDepartment");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Burger");
        const QRect product =
            s->findChild<QWidget*>(QString("product%1").arg(site.productKey(kClassicBurger)))->geometry();
        // The title has to end above the first shown row of products and be wide enough for its
        // whole text, or the name would be covered or cut.
        EXPECT_LE(title->geometry().bottom(), product.top());
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
        // The column's arrow moves it by one whole department button.
        auto* column = s->findChild<QScrollArea*>("pnMenu");
        QScrollBar* bar = column->verticalScrollBar();
        // Thirteen departments do not fit at 1024x768: the column says more follow until its end.
        auto* more = column->findChild<QLabel*>("lbMoreBelow");
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->isVisible());
        // The hint has to follow the scroll position both ways: gone at the end, back at the top.
        // Returning to 0 also gives the arrow tap below a known start.
        bar->setValue(bar->maximum());
        EXPECT_FALSE(more->isVisible());
        bar->setValue(0);
        EXPECT_TRUE(more->isVisible());
        const QWidget* first = s->findChild<QWidget*>("department10");  // Sandwiches, on top
        const QWidget* second = s->findChild<QWidget*>("department20"); // Wraps, below it
        ASSERT_TRUE(first && second);
        waitFor(TouchInput::kDoubleTapMs + 50);
        tapScrollBar(bar, QStyle::SC_ScrollBarAddLine);
        // The distance between the tops of the first two departments is a button and its gap, so
        // one tap on the arrow leaves the second department exactly at the upper edge.
        EXPECT_EQ(bar->value(), second->y() - first->y());
    });
    // A name with an ampersand reads as written over the products (its button escapes it).
    script.click("fmSetMenu", "department30");
    script.with("fmSetMenu", [&](QWidget* s) {
        // In a button's text Qt takes a single ampersand as the mark of a shortcut key, so it is
        // doubled there. The label has to show the name with one.
        EXPECT_EQ(s->findChild<QLabel*>("lbDepartment")->text(), "Baguettes & Paninis");
    });
    script.click("fmSetMenu", "cmRestart");
    runModal(script, [&] { return ShowSetMenu(testArea(), 5, key); });
}

TEST(CounterOrderScreen, AnOrderDeletedElsewhereIsNotResumed)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    int key = 987654; // no such order
    // Called without runModal or a script because no screen opens for an unknown key: the call
    // warns and returns false. If it did open one, nothing here would close it.
    EXPECT_FALSE(ShowSetMenu(testArea(), 5, key));
    EXPECT_EQ(dialogs.warnings, QStringList{"This order no longer exists"});
    // Also checks that no location line was written under the unknown key, as would happen if it
    // were treated as a new order.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = 987654").toInt(), 0);
}
