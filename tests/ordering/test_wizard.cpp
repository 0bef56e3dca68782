// The build-your-own wizard, driven by its buttons.
#include "../support/DemoSite.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_productWizard.h"
#include "widgets/TouchButton.h"

#include "widgets/TouchInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

TEST(Wizard, StepsUnlockInOrderAndTheConfirmedLineStays)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    auto iid = [&](int sid) {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    };
    UiScript script;
    script.with("fmProductWizard", [&](QWidget* w) {
        auto* wizard = static_cast<TfmProductWizard*>(w);
        EXPECT_TRUE(w->findChild<QPushButton*>("cmX02")->isEnabled());
        EXPECT_FALSE(w->findChild<QPushButton*>("cmX04")->isEnabled()); // fillings wait for a sauce
        EXPECT_FALSE(wizard->cmConfirmProduct->isEnabled());
        EXPECT_EQ(w->findChild<QPushButton*>("cmX02")->text(), "Bread");
    });
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(303))); // sourdough
    script.with("fmProductWizard", [](QWidget* w) {
        EXPECT_EQ(static_cast<TfmProductWizard*>(w)->pcMain->currentIndex(), 1); // on to the sauce
    });
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(312))); // chipotle mayo
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(321))); // roast chicken (toggle)
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(322))); // honey ham
    script.click("fmProductWizard", QString("ingredient%1").arg(iid(322))); // released again
    script.with("fmProductWizard", [](QWidget* w) {
        auto* wizard = static_cast<TfmProductWizard*>(w);
        EXPECT_TRUE(w->findChild<QPushButton*>("cmX04")->isEnabled());
        EXPECT_TRUE(wizard->cmConfirmProduct->isEnabled());
        EXPECT_EQ(wizard->lbPrice->text(), "3.50");
        EXPECT_EQ(w->findChild<QLabel*>("lbContent23")->text(), "Roast Chicken");
        w->grab().save(artifactFolder() + "wizard.png");
    });
    script.click("fmProductWizard", "cmConfirmProduct");
    script.with("fmProductDetails", [](QWidget* d) { d->grab().save(artifactFolder() + "wizard-confirm.png"); });
    script.click("fmProductDetails", "cmOk");
    runModal(script, [&] {
        ShowProductWizard(testArea(), taid);
        return 0;
    });
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and STATUS = 5",
                          {{"T", taid}})
                  .toInt(),
              1);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_LINE_INGREDIENTS").toInt(), 3);

    // Cancel deletes the sandwich being built.
    UiScript cancel;
    cancel.click("fmProductWizard", QString("ingredient%1").arg(iid(301)));
    cancel.click("fmProductWizard", "cmRestart");
    runModal(cancel, [&] {
        ShowProductWizard(testArea(), taid);
        return 0;
    });
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 1);
}

TEST(Wizard, AnIngredientDeletedFromTheCatalogueWhileOpenDoesNotBreakIt)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    const int bread = Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 303").toInt();
    UiScript script;
    script.with("fmProductWizard", [&](QWidget*) {
        Sql::exec(site.db(), "delete from TB_INGREDIENTS where IID = :I", {{"I", bread}});
    });
    script.click("fmProductWizard", QString("ingredient%1").arg(bread)); // its button is still on screen
    script.with("fmProductWizard", [](QWidget* w) {
        auto* wizard = static_cast<TfmProductWizard*>(w);
        EXPECT_FALSE(wizard->cmConfirmProduct->isEnabled());
        EXPECT_EQ(w->findChild<QLabel*>("lbContent21")->text(), "No bread chosen"); // nothing to show for it
    });
    script.click("fmProductWizard", "cmRestart");
    runModal(script, [&] {
        ShowProductWizard(testArea(), taid);
        return 0;
    });
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 0);
}

TEST(Wizard, TapsLandOnThePageTheyWereMeantForAndChoicesShowWhenGoingBack)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    UiScript script;
    script.with("fmProductWizard", [&](QWidget* w) {
        auto* wizard = static_cast<TfmProductWizard*>(w);
        auto* bread = wizard->pcMain->widget(0)->findChildren<TouchButton*>().value(0); // top left
        ASSERT_NE(bread, nullptr);
        const QPoint tap = bread->rect().center();
        const QPoint global = bread->mapToGlobal(tap);

        // A double tap on a bread: the page moves on to the sauces, and the second tap, which
        // lands on a sauce button there, chooses nothing.
        waitFor(TouchInput::kTapGuardMs + 150); // the wizard has just opened
        tapRepeatedly(bread, tap, 2, 120);
        ASSERT_EQ(wizard->pcMain->currentIndex(), 1);
        QWidget* saucePage = wizard->pcMain->currentWidget();
        auto* sauceUnderTheTap = qobject_cast<TouchButton*>(saucePage->childAt(saucePage->mapFromGlobal(global)));
        ASSERT_NE(sauceUnderTheTap, nullptr);
        EXPECT_EQ(w->findChild<QLabel*>("lbContent22")->text(), "No sauce");

        // The optional sauce can be passed by: the fillings step is open without one.
        EXPECT_TRUE(w->findChild<QPushButton*>("cmX04")->isEnabled());

        // A moment later the page takes taps again.
        waitFor(450);
        tapRepeatedly(sauceUnderTheTap, sauceUnderTheTap->rect().center(), 1, 0);
        EXPECT_EQ(wizard->pcMain->currentIndex(), 2);
        EXPECT_EQ(w->findChild<QLabel*>("lbContent22")->text(), sauceUnderTheTap->text());

        // Back on the bread step the chosen bread stands out from the others.
        w->findChild<QPushButton*>("cmX02")->click();
        for (TouchButton* other : wizard->pcMain->currentWidget()->findChildren<TouchButton*>()) {
            EXPECT_EQ(other->hasOwnColour(), other == bread) << other->text().toStdString();
        }

        // The charge texts keep their indent.
        QStringList charges;
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->text().contains("extra"))
                charges << label->text();
        ASSERT_FALSE(charges.isEmpty());
        for (const QString& text : charges)
            EXPECT_TRUE(text.startsWith("     ")) << text.toStdString();

        // Escape and a close request from the window system leave the wizard open.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &escape);
        EXPECT_TRUE(w->isVisible());
        closeFromWindowSystem(w);
        EXPECT_TRUE(w->isVisible());
    });
    script.click("fmProductWizard", "cmRestart");
    runModal(script, [&] {
        ShowProductWizard(testArea(), taid);
        return 0;
    });
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 0);
}
