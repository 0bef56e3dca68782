// Both message box families: answers, and the layout rules of the compact boxes.
#include "../support/Taps.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "widgets/AdvDialogs.h"
#include "widgets/fm_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Runs `show` from the event loop and returns its result once the script has answered.
int answer(UiScript& script, const std::function<int()>& show)
{
    int result = -1;
    bool done = false;
    QTimer::singleShot(0, [&] {
        result = show();
        done = true;
    });
    EXPECT_TRUE(script.runUntil([&] { return done; }, 10000)) << script.waitingFor().toStdString();
    return result;
}

// Where an information box opened now stands.
QRect whereAnInfoBoxStands()
{
    QRect box;
    UiScript script;
    script.with("MessageForm", [&](QWidget* form) { box = form->frameGeometry(); });
    script.click("MessageForm", "cmOk");
    answer(script, [] { return AdvDialogService().dlgInfo("Saved"); });
    return box;
}
} // namespace

TEST(AdvDialogs, AnswersOfTheFourWrappers)
{
    AdvDialogService dialogs;
    struct Case {
        const char* button;
        std::function<int()> show;
        int expected;
    };
    const Case cases[] = {
        {"cmYes", [&] { return dialogs.dlgAsk("Delete it?"); }, 6},
        {"cmNo", [&] { return dialogs.dlgAsk("Delete it?"); }, 7},
        {"cmOk", [&] { return dialogs.dlgError("Broken"); }, 1},
        {"cmOk", [&] { return dialogs.dlgWarning("Careful"); }, 1},
        {"cmOk", [&] { return dialogs.dlgInfo("Done"); }, 1},
    };
    for (const Case& c : cases) {
        UiScript script;
        script.click("MessageForm", c.button);
        EXPECT_EQ(answer(script, c.show), c.expected) << c.button;
    }
}

TEST(AdvDialogs, EscapeDoesNotDismissAQuestion)
{
    UiScript script;
    script.type("MessageForm", QString(QChar(0x1b)));
    script.with("MessageForm", [](QWidget* box) { EXPECT_TRUE(box->isVisible()); });
    script.click("MessageForm", "cmNo");
    EXPECT_EQ(answer(script, [] { return AdvDialogService().dlgAsk("Sure?"); }), 7);
}

// Two quick taps on a control that asks a question: the second lands where the question's "Yes"
// stands and must not answer it unseen. A tap once the question has been seen does.
TEST(AdvDialogs, AQuestionTakesNoTapForAMomentAfterItAppears)
{
    bool visibleAfterQuickTap = false;
    UiScript script;
    script.with("MessageForm", [&](QWidget* box) {
        auto* yes = box->findChild<QPushButton*>("cmYes");
        tapRepeatedly(box, yes->geometry().center(), 1, 0);
        waitFor(50);
        visibleAfterQuickTap = box->isVisible();
        waitFor(450);
        tapRepeatedly(box, yes->geometry().center(), 1, 0);
    });
    EXPECT_EQ(answer(script, [] { return AdvDialogService().dlgAsk("Cancel order #3, paid 9.45?"); }), 6);
    EXPECT_TRUE(visibleAfterQuickTap) << "the quick second tap answered the question";
}

// A box stands over the main window the screens were opened from, and wholly on its monitor.
TEST(AdvDialogs, ABoxStandsCentredOverTheMainWindowAndOnItsMonitor)
{
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* where;
        QRect mainWindow;
    } cases[] = {
        {"on the monitor", QRect(monitor.left() + 100, monitor.top() + 50, 500, 400)},
        {"mostly beyond its right edge", QRect(monitor.right() - 150, monitor.top(), 1024, 768)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const ScreenOverMainWindow till(c.mainWindow);
        const QRect box = whereAnInfoBoxStands();
        EXPECT_TRUE(monitor.contains(box)) << box.x() << "," << box.y();
        if (monitor.contains(c.mainWindow)) {
            EXPECT_LE((box.center() - till.main.frameGeometry().center()).manhattanLength(), 2);
        }
    }
}

// Below the main window's header, where the display companion's buttons stand, when it fits.
TEST(AdvDialogs, ABoxStandsBelowTheMainWindowsHeader)
{
    // Just room for the box below the header: centred on the whole window it would reach into
    // the header.
    const int boxHeight = whereAnInfoBoxStands().height();
    ASSERT_GT(boxHeight, 0);
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    ScreenOverMainWindow till(QRect(monitor.topLeft(), QSize(1024, 71 + boxHeight + 10)));
    auto* header = new QWidget(&till.main);
    header->setObjectName("pnHeader");
    header->setGeometry(0, 0, 1024, 71);
    header->show();
    const QRect box = whereAnInfoBoxStands();
    EXPECT_GE(box.top(), till.main.frameGeometry().top() + 71);
    EXPECT_LE(box.bottom(), till.main.frameGeometry().bottom());
}

TEST(AdvDialogs, LayoutRules)
{
    // A one-line message with an icon: the minimum box, text and icon centred on one line.
    TMessageForm small("Saved", {"&Ok"}, DialogIcon::Information, "", 40, false, false);
    EXPECT_EQ(small.width(), 220);
    EXPECT_EQ(small.height(), 140);
    auto* icon = small.findChild<QLabel*>("image");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->geometry().center().y(), small.MsgLabel()->geometry().center().y());
    const QPushButton* ok = small.buttons().first();
    EXPECT_EQ(ok->width(), 100);
    EXPECT_EQ(ok->height(), 48); // asked for 40: a finger's height at the least
    EXPECT_EQ(ok->x(), 220 - 100 - 16);

    // A trailing line break is dropped.
    TMessageForm trailing("Line one\r\n", {"&Ok"}, DialogIcon::Error, "", 40, false, false);
    EXPECT_EQ(trailing.MsgLabel()->text(), "Line one");

    // A very long message wraps at half the screen width + 68 and the box grows taller.
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    TMessageForm longOne(QString("word ").repeated(200), {"&Yes", "&No"}, DialogIcon::Question, "", 40, false, false);
    EXPECT_EQ(longOne.MsgLabel()->width(), half + 68 + 2);
    EXPECT_GT(longOne.height(), 140);
    EXPECT_EQ(longOne.height(), longOne.MsgLabel()->height() + 48 + 67);
    // Two buttons: "No" rightmost, "Yes" one button width + 7 to its left.
    EXPECT_EQ(longOne.buttons()[0]->x(), longOne.buttons()[1]->x() - longOne.buttons()[0]->width() - 7);
    longOne.grab().save(artifactFolder() + "message-long.png");
    small.grab().save(artifactFolder() + "message-small.png");
}

TEST(TouchDialog, AskAndShow)
{
    TempSite site;
    site.start();
    QWidget area;
    area.resize(800, 600);
    area.show();
    {
        UiScript script;
        script.with("fmDialog", [&](QWidget* box) {
            EXPECT_EQ(box->size(), QSize(512, 315));
            box->grab().save(artifactFolder() + "ask-dialog.png");
        });
        script.click("fmDialog", "cmOk");
        EXPECT_EQ(answer(script, [&] { return AskDialog(&area, "Cancel the order?"); }), 6);
    }
    {
        UiScript script;
        script.click("fmDialog", "cmCancel");
        EXPECT_EQ(answer(script, [&] { return AskDialog(&area, "Cancel the order?"); }), 7);
    }
    {
        UiScript script;
        script.with("fmDialog", [](QWidget* box) {
            EXPECT_FALSE(box->findChild<QPushButton*>("cmCancel")->isVisible());
            auto* ok = box->findChild<QPushButton*>("cmOk");
            EXPECT_EQ(ok->text(), "Ok");
            EXPECT_EQ(ok->x(), (512 - 200) / 2);
        });
        script.click("fmDialog", "cmOk");
        answer(script, [&] {
            ShowDialog(&area, "Thank you");
            return 0;
        });
        EXPECT_TRUE(script.finished());
    }
}

TEST(TouchDialog, TheBoxFitsItsMessageShownAsPlainText)
{
    TempSite site;
    site.start();
    struct Case {
        const char* name;
        QString message;
        bool grows;
    };
    const Case cases[] = {
        {"the thank-you message", "Thank you for your order.\r\n\r\nPlease take your ticket.", false},
        {"a long question", "Remove " + QString("Chicken, Bacon & Avocado Club on Sourdough ").repeated(4) + "?", true},
        {"a product name with markup", "Remove <b>Fish</b> & Chips from the order?", false},
    };
    for (const Case& c : cases) {
        TfmDialog box(nullptr);
        box.setMessage(c.message);
        box.show();
        QLabel* label = box.lbMain;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.name; // nothing clipped
        EXPECT_LE(label->geometry().bottom(), box.cmOk->y()) << c.name;              // nor under the buttons
        EXPECT_EQ(box.height() > 315, c.grows) << c.name;
        EXPECT_EQ(box.width(), 512) << c.name;
        // Shown as it stands: as wide as the same text laid out as plain text.
        QLabel plain;
        plain.setFont(label->font());
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        plain.setText(label->text());
        EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << c.name;
        box.grab().save(artifactFolder() + QString("touch-dialog-%1.png").arg(&c - cases));
    }
}
