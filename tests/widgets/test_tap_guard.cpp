// The program's one guard for every tap, through the window system: the second tap of a
// hurried double tap never lands on what the first one uncovered.
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "widgets/TouchInput.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A screen of two pages: the button on the first turns to the second, whose button lies where
// the first one was.
struct TwoPages {
    TwoPages()
    {
        window.setGeometry(100, 100, 400, 300);
        pages = new QStackedWidget(&window);
        pages->setGeometry(0, 0, 400, 300);
        first = new QPushButton(QStringLiteral("Next"));
        second = new QPushButton(QStringLiteral("Choose"));
        pages->addWidget(first);
        pages->addWidget(second);
        QObject::connect(first, &QPushButton::clicked, [this] {
            ++firstClicks;
            pages->setCurrentWidget(second);
        });
        QObject::connect(second, &QPushButton::clicked, [this] { ++secondClicks; });
        window.show();
        makeActive(window);
        waitFor(TouchInput::kTapGuardMs + 150);
    }
    QPoint middle() const { return first->rect().center(); }
    QWidget window;
    QStackedWidget* pages = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    int firstClicks = 0, secondClicks = 0;
};

} // namespace

TEST(TapGuard, TheSecondTapOfADoubleTapDoesNotPressWhatTheFirstUncovered)
{
    for (const int interval : {80, 120, 150}) {
        TwoPages screen;
        tapRepeatedly(screen.first, screen.middle(), 2, interval);
        EXPECT_EQ(screen.firstClicks, 1) << interval << " ms";
        EXPECT_EQ(screen.secondClicks, 0) << interval << " ms";
        // A deliberate tap after the guard time works as usual.
        waitFor(TouchInput::kTapGuardMs + 150);
        tapRepeatedly(screen.second, screen.middle(), 1, 0);
        EXPECT_EQ(screen.secondClicks, 1) << interval << " ms";
    }
}

TEST(TapGuard, ADialogOpenedByATapTakesNotTheSecondTap)
{
    for (const int interval : {80, 120, 150}) {
        QWidget main;
        main.setGeometry(100, 100, 400, 300);
        auto* open = new QPushButton(QStringLiteral("Ask"), &main);
        open->setGeometry(0, 0, 400, 300);
        int answers = 0;
        QObject::connect(open, &QPushButton::clicked, [&] {
            auto* question = new QDialog(&main);
            question->setAttribute(Qt::WA_DeleteOnClose);
            question->setObjectName(QStringLiteral("question"));
            question->setGeometry(main.geometry());
            auto* yes = new QPushButton(QStringLiteral("Yes"), question);
            yes->setGeometry(0, 0, 400, 300);
            QObject::connect(yes, &QPushButton::clicked, [&answers, question] {
                ++answers;
                question->accept();
            });
            question->open();
        });
        main.show();
        makeActive(main);
        waitFor(TouchInput::kTapGuardMs + 150);
        tapRepeatedly(open, open->rect().center(), 2, interval);
        QWidget* question = UiScript::visibleWindow("question");
        ASSERT_TRUE(question) << interval << " ms";
        EXPECT_EQ(answers, 0) << interval << " ms";
        question->close();
    }
}

TEST(TapGuard, QuickTapsOnOneControlAllCountAndKeysAreNeverHeldBack)
{
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto* key = new QPushButton(QStringLiteral("7"), &window);
    key->setGeometry(0, 0, 200, 100);
    auto* field = new QLineEdit(&window);
    field->setGeometry(0, 120, 200, 40);
    auto* status = new QPushButton(QStringLiteral("status"), &window);
    status->setGeometry(220, 0, 100, 100);
    int presses = 0;
    // Each tap changes the screen a little (a control shown or hidden), as a keypad's display does.
    QObject::connect(key, &QPushButton::clicked, [&] {
        ++presses;
        status->setVisible(!status->isVisible());
    });
    window.show();
    makeActive(window);
    waitFor(TouchInput::kTapGuardMs + 150);
    tapRepeatedly(key, key->rect().center(), 3, 80);
    EXPECT_EQ(presses, 3); // the finger stays on the control it pressed
    field->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(field, &press); // right after a change
    EXPECT_EQ(field->text(), "5");
}

TEST(TapGuard, AChangeInAnotherWindowGuardsNoTapHere)
{
    TwoPages screen;
    screen.pages->setCurrentWidget(screen.second);
    waitFor(TouchInput::kTapGuardMs + 150);
    QWidget display; // the customer display beside it, refreshing all the time
    display.setGeometry(600, 100, 200, 200);
    auto* picture = new QWidget(&display);
    display.show();
    waitFor(TouchInput::kTapGuardMs + 150);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] { picture->move(picture->x() == 0 ? 1 : 0, 0); });
    refresh.start(20);
    waitFor(100);
    tapRepeatedly(screen.second, screen.middle(), 1, 0);
    EXPECT_EQ(screen.secondClicks, 1);
}
