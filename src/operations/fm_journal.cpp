/*
 * Shows the journal of a chosen period as read-only text in a frameless dialog. The constructor
 * builds two rows of date and time fields, the text area and the buttons. Each showing sets the
 * period to the whole current day and retrieves it straight away, and the Retrieve button repeats
 * that step with whatever the fields then hold. The text itself comes from JournalText; here it is
 * just joined into lines.
 */
#include "operations/fm_journal.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "data/dm_main.h"
#include "operations/JournalText.h"
#include "widgets/QNCalendr.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <tuple>

// Without a parent the active window takes its place, so that the dialog still has a window to
// stand over.
TfmJournal::TfmJournal(QWidget* parent) : QDialog(parent ? parent->window() : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("fmJournal"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    TouchInput::closeOnlyThroughButtons(*this);
    setFixedSize(715, 668);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    auto* between = new QLabel(QStringLiteral("Between:"), this);
    auto* andLabel = new QLabel(QStringLiteral("And:"), this);
    deFrom = new TQNCalendr(this);
    deFrom->setObjectName(QStringLiteral("deFrom"));
    deTo = new TQNCalendr(this);
    deTo->setObjectName(QStringLiteral("deTo"));
    timeFrom = new QTimeEdit(this);
    timeFrom->setObjectName(QStringLiteral("timeFrom"));
    timeTo = new QTimeEdit(this);
    timeTo->setObjectName(QStringLiteral("timeTo"));
    // The time fields step with arrow buttons of a finger's size beside them (the field's own
    // arrows are half its height); a tap on hours, minutes or seconds picks what they step.
    const auto withArrows = [this](QTimeEdit* time) {
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        time->setMinimumHeight(44);
        // Removes the built-in arrows, which the two buttons made below replace.
        time->setButtonSymbols(QAbstractSpinBox::NoButtons);
        auto* field = new QWidget(this);
        auto* row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(time, 1);
        // One pass for each button: the step of 1 or -1 also decides which accessible name it
        // gets.
        for (const auto& [suffix, arrow, step] :
             {std::tuple{"Up", Qt::UpArrow, 1}, std::tuple{"Down", Qt::DownArrow, -1}}) {
            auto* button = new QToolButton(field);
            button->setObjectName(time->objectName() + QLatin1String(suffix));
            button->setAccessibleName(step > 0 ? QStringLiteral("Later") : QStringLiteral("Earlier"));
            button->setArrowType(arrow);
            button->setFixedSize(44, 44);
            // A button held down keeps sending clicks, so a distant time needs no long series of
            // taps.
            button->setAutoRepeat(true);
            // stepBy changes the section the cursor is in, so with the minutes picked, Up turns
            // 10:15:00 into 10:16:00.
            connect(button, &QToolButton::clicked, time, [time, step] { time->stepBy(step); });
            row->addWidget(button);
        }
        return field;
    };
    cmRetrieve = new QPushButton(QStringLiteral("&Retrieve"), this);
    cmRetrieve->setObjectName(QStringLiteral("cmRetrieve"));
    cmRetrieve->setFixedSize(150, 50);
    layout->addWidget(between, 0, 0);
    layout->addWidget(deFrom, 0, 1);
    layout->addWidget(withArrows(timeFrom), 0, 2);
    // Spans both rows, since one button serves the start and the end of the period.
    layout->addWidget(cmRetrieve, 0, 3, 2, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(andLabel, 1, 0);
    layout->addWidget(deTo, 1, 1);
    layout->addWidget(withArrows(timeTo), 1, 2);

    memo1 = new QPlainTextEdit(this);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setReadOnly(true);
    memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    setColours(memo1, {{QPalette::Base, QColor(0x4F, 0x86, 0xC3)}, {QPalette::Text, Qt::white}});
    QFont memoFont(QStringLiteral("Arial Rounded MT Bold"));
    memoFont.setPixelSize(19);
    memo1->setFont(memoFont);
    layout->addWidget(memo1, 2, 0, 1, 4);
    layout->setRowStretch(2, 1);

    cmClose = new QPushButton(QStringLiteral("Close"), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    cmClose->setFixedSize(200, 100);
    layout->addWidget(cmClose, 3, 0, 1, 4, Qt::AlignRight);
    connect(cmRetrieve, &QPushButton::clicked, this, &TfmJournal::cmRetrieveClick);
    connect(cmClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields are set on every showing, so a period chosen earlier does not survive closing and
// reopening.
void TfmJournal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QDate today = Clock::now().date();
    deFrom->SetDate(today);
    deTo->SetDate(today);
    timeFrom->setTime(QTime(0, 0));
    // The milliseconds are not displayed, but they carry the end of the period to the last moment
    // of the day.
    timeTo->setTime(QTime(23, 59, 59, 999));
    // Centres the dialog on its parent: over a 1024 by 768 window at 0,0 the centres are 511,383
    // and 357,333, which puts the corner at 154,50.
    if (QWidget* over = parentWidget())
        move(over->geometry().center() - rect().center());
    cmRetrieveClick();
}

// A frameless window gets no border from the system, so it is painted here.
void TfmJournal::paintEvent(QPaintEvent*) { Branding::paintBorder(*this); }

void TfmJournal::cmRetrieveClick()
{
    // Emptied first, so that a failed retrieval leaves no text of an earlier period under the new
    // dates.
    memo1->clear();
    // Held back until the text is complete. The catch lets the method run on to its last line,
    // which turns painting on again after an error too.
    memo1->setUpdatesEnabled(false);
    try {
        const QDateTime from(deFrom->date(), timeFrom->time());
        const QDateTime to(deTo->date(), timeTo->time());
        memo1->setPlainText(JournalText::between(dm->conx(), from, to).join(QLatin1Char('\n')));
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    memo1->setUpdatesEnabled(true);
}

void ShowJournal(QWidget* parent)
{
    TfmJournal journal(parent);
    journal.exec();
}
