// What a finger needs: controls at least 48 pixels across where no size is laid down, and
// captions on coloured buttons that stand out from them.
#include "../support/Contrast.h"
#include "../support/DemoSite.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"

#include "ordering/OrderStorage.h"
#include "ordering/fm_find.h"
#include "ordering/fm_productWizard.h"
#include "widgets/QN40StringGrid.h"

#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

TEST(TouchTargets, SearchKeysResultRowsAndScrollBarsFitAFinger)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    UiScript script;
    script.with("fmFind", [](QWidget* find) {
        const QList<QPushButton*> keys = find->findChild<QWidget*>("OnScreenKeyboard")->findChildren<QPushButton*>();
        // ASSERT leaves only this lambda, so the script still goes on to press Cancel. Without it
        // an empty key list would pass the loop below unchecked.
        ASSERT_FALSE(keys.isEmpty());
        for (QPushButton* key : keys) {
            if (!key->isVisible())
                continue;
            EXPECT_GE(key->width(), 48) << key->objectName().toStdString();
            EXPECT_GE(key->height(), 48) << key->objectName().toStdString();
        }
        auto* results = find->findChild<TQN40StringGrid*>("sg1");
        // The list has rows before anything is typed; rowHeight(0) below needs at least one.
        ASSERT_GT(results->rowCount(), 0);
        EXPECT_GE(results->rowHeight(0), 48);
        // The grid is passed as the widget, so the style can answer with the width that applies to
        // this grid.
        EXPECT_GE(results->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, results), 48);
        EXPECT_EQ(tooSmallToTouch(find), QStringList());
        find->grab().save(artifactFolder() + "find.png");
    });
    script.click("fmFind", "cmCancel");
    runModal(script, [&] { return FindProduct(testArea(), taid); });
    // Fails if a step never ran; otherwise a window that did not open would leave the checks
    // inside it silently skipped.
    EXPECT_TRUE(script.finished());
}

TEST(TouchTargets, WizardStepCaptionsStandOutEnabledAndDisabled)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    UiScript script;
    script.with("fmProductWizard", [](QWidget* wizard) {
        // Before any ingredient is chosen the bread step is open and the fillings step locked,
        // which gives one caption of each state.
        auto* open = wizard->findChild<QPushButton*>("cmX02");
        auto* locked = wizard->findChild<QPushButton*>("cmX04");
        ASSERT_TRUE(open->isEnabled());
        ASSERT_FALSE(locked->isEnabled());
        EXPECT_GE(captionContrast(open), 4.5);
        EXPECT_GE(captionContrast(locked), 4.5);
        EXPECT_EQ(tooSmallToTouch(wizard), QStringList());
        // QFontInfo reports the pixel size of the font really used, also when the font was set in
        // points, where QFont::pixelSize would give -1.
        for (const char* summary : {"lbContent21", "lbContent22", "lbContent23"})
            EXPECT_GE(QFontInfo(wizard->findChild<QWidget*>(summary)->font()).pixelSize(), 16) << summary;
    });
    script.click("fmProductWizard", "cmRestart");
    runModal(script, [&] {
        ShowProductWizard(testArea(), taid);
        return 0;
    });
    EXPECT_TRUE(script.finished());
}
