/*
 * Implements a date field and the popup calendar it opens. The field keeps its date apart from the
 * text in its box: leaving the box or pressing Enter runs EditExit, which parses the text and
 * hands the result to SetDate, and that rewrites the text and emits changed(). The popup has a
 * date of its own, moved through WriteDate while the user browses. It reaches the field only in
 * done(), when the popup closes as accepted. Both classes take today's date from Clock and their
 * date text from dtsEx.
 */
#include "widgets/QNCalendr.h"

#include "common/Clock.h"
#include "common/TypedDate.h"
#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCell = 48; // a fingertip
constexpr int kWeekdayHeading = 30;
const QColor kBackground(0x2D, 0x2F, 0x32);

// Builds a grid whose fixed size holds its cells exactly, which is why both scroll bars can be
// off: 7 columns of 48 pixels and 6 rows give 338 by 290. The parent owns the grid, and a caller
// that shows a header must enlarge it.
QTableWidget* cellGrid(QWidget* parent, const char* name, int columns, int rows, int cellWidth)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(cellWidth);
    grid->verticalHeader()->setDefaultSectionSize(kCell);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(false);
    grid->setFixedSize(columns * cellWidth + 2, rows * kCell + 2);
    setColours(grid, {{QPalette::Base, kBackground}, {QPalette::Text, Qt::white}});
    setFontPixelSize(grid, 18);
    return grid;
}

} // namespace

TQNCalendr::TQNCalendr(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QNCalendr"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("fEdit"));
    fEdit->setAlignment(Qt::AlignCenter);
    fEdit->setFont(QFont(QStringLiteral("Tahoma"), 11, QFont::Bold));
    // The filter lets the field see focus changes and Enter in the box without a QLineEdit
    // subclass.
    fEdit->installEventFilter(this);
    fButton = new QToolButton(this);
    fButton->setObjectName(QStringLiteral("fButton"));
    fButton->setText(QStringLiteral("..."));
    fButton->setAutoRaise(false);
    fButton->setCursor(Qt::PointingHandCursor);
    fButton->setFixedSize(kCell, kCell);
    layout->addWidget(fEdit, 1);
    layout->addWidget(fButton);
    setFixedHeight(kCell + 4);
    connect(fButton, &QToolButton::clicked, this, &TQNCalendr::ButtonClick);
    // Inside the constructor this runs TQNCalendr's own SetDate, not a subclass's override, and
    // OnGetColour is still empty, so the first date gets no special colour until SetDate runs
    // again.
    SetDate(Clock::now().date());
}

// An invalid date, or one before 1 January 1980, is stored as the null date. The text is rewritten
// and changed() emitted on every call, even when the date is the same as before.
void TQNCalendr::SetDate(const QDate& date)
{
    fDate = date.isValid() && date >= QDate(1980, 1, 1) ? date : QDate();
    fEdit->setText(dtsEx(fDate.startOfDay()));
    if (OnGetColour) {
        // Read from the field's palette, not from fEdit's: fEdit may still carry the colour chosen
        // for the previous date.
        const QColor standard = palette().color(QPalette::Text);
        setColours(fEdit, {{QPalette::Text, OnGetColour(fDate, standard)}});
    }
    emit changed();
}

bool TQNCalendr::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fEdit && event->type() == QEvent::FocusOut)
        EditExit();
    // Queued, so that the selection is made after the mouse press that gave the focus has been
    // handled; that press would otherwise place the cursor and clear the selection.
    if (watched == fEdit && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(fEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (watched == fEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The text is read before enterPressed() goes out, so that its listeners find the new
            // date in date(). Returning true keeps Enter from travelling on, for instance to the
            // default button of a surrounding dialog.
            EditExit();
            emit enterPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Compares with the text SetDate would write, so merely passing through the box does not emit
// changed(). Otherwise there are three outcomes: empty text clears the date, unreadable text
// brings an error and the old text back, and a readable date goes through SetDate.
void TQNCalendr::EditExit()
{
    // The text already shows the date: nothing was typed.
    if (fEdit->text() == dtsEx(fDate.startOfDay()))
        return;
    const TypedDate::Result read = TypedDate::parse(fEdit->text(), Clock::now().date());
    if (read.empty) {
        SetDate(QDate());
    } else if (!read.date.isValid()) {
        DlgError(QStringLiteral("Invalid Date"));
        fEdit->setText(dtsEx(fDate.startOfDay())); // the date stays as it was
    } else {
        SetDate(read.date);
    }
}

// show() returns at once, so the choice comes back later through TFrmCalendar::done. A field
// without a date opens the calendar on today, as the grids need a valid date to lay out.
void TQNCalendr::ButtonClick()
{
    auto* dropDown = new TFrmCalendar(this);
    dropDown->WriteDate(fDate.isValid() ? fDate : Clock::now().date());
    dropDown->move(mapToGlobal(QPoint(0, height())));
    dropDown->show();
}

TFrmCalendar::TFrmCalendar(TQNCalendr* owner) : QDialog(owner, Qt::Popup), calendar(owner)
{
    setObjectName(QStringLiteral("FrmCalendar"));
    // The popup is created anew for each opening and deletes itself when it closes, so no pointer
    // to it should be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, kBackground}, {QPalette::WindowText, Qt::white}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* yearBar = new QHBoxLayout;
    cmPvYear = new QPushButton(QStringLiteral("<"), this);
    cmPvYear->setObjectName(QStringLiteral("cmPvYear"));
    ebYear = new QLineEdit(this);
    ebYear->setObjectName(QStringLiteral("ebYear"));
    ebYear->setAlignment(Qt::AlignCenter);
    cmNxYear = new QPushButton(QStringLiteral(">"), this);
    cmNxYear->setObjectName(QStringLiteral("cmNxYear"));
    for (QPushButton* b : {cmPvYear, cmNxYear})
        b->setFixedSize(kCell, kCell);
    ebYear->setFixedHeight(kCell);
    yearBar->addWidget(cmPvYear);
    yearBar->addWidget(ebYear, 1);
    yearBar->addWidget(cmNxYear);
    layout->addLayout(yearBar);

    auto* grids = new QHBoxLayout;
    sgMon = cellGrid(this, "sgMon", 2, 6, 48);
    sgDay = cellGrid(this, "sgDay", 7, 6, kCell);
    // The days stand under their weekdays' names.
    sgDay->horizontalHeader()->show();
    sgDay->horizontalHeader()->setFixedHeight(kWeekdayHeading);
    sgDay->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // cellGrid allowed for the rows only; with the heading the height is 6 * 48 + 30 + 2 = 320
    // pixels.
    sgDay->setFixedHeight(6 * kCell + kWeekdayHeading + 2);
    // Months run left to right, two to a row: August (8) lands in row 3, column 1. MonthClick
    // reverses this sum, so the two must change together.
    for (int m = 1; m <= 12; ++m) {
        auto* item = new QTableWidgetItem(QLocale().monthName(m, QLocale::ShortFormat));
        item->setTextAlignment(Qt::AlignCenter);
        sgMon->setItem((m - 1) / 2, (m - 1) % 2, item);
    }
    grids->addWidget(sgMon);
    grids->addWidget(sgDay);
    layout->addLayout(grids);

    auto* specialBar = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Special Dates:"), this);
    cmSpecialDate = new QPushButton(QStringLiteral("Today"), this);
    cmSpecialDate->setObjectName(QStringLiteral("cmSpecialDate"));
    cmSpecialDate->setFixedHeight(kCell);
    cmSpecialMenu = new QToolButton(this);
    cmSpecialMenu->setObjectName(QStringLiteral("cmSpecialMenu"));
    cmSpecialMenu->setArrowType(Qt::DownArrow);
    cmSpecialMenu->setFixedSize(kCell, kCell);
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // The order matters: position plus one is the tag that SpecialDate switches on.
    const char* const specials[] = {"Today",         "Yesterday",   "Start of Month",       "End of Month",
                                    "Start of Year", "End of Year", "Start of Fiscal Year", "End of Fiscal Year"};
    for (int tag = 1; tag <= 8; ++tag) {
        QAction* action = pm->addAction(QLatin1String(specials[tag - 1]));
        connect(action, &QAction::triggered, this, [this, tag, action] {
            m_specialTag = tag;
            cmSpecialDate->setText(action->text());
            SpecialDate(tag);
        });
    }
    cmSpecialMenu->setMenu(pm);
    cmSpecialMenu->setPopupMode(QToolButton::InstantPopup);
    specialBar->addWidget(caption);
    specialBar->addWidget(cmSpecialDate, 1);
    specialBar->addWidget(cmSpecialMenu);
    layout->addLayout(specialBar);
    cmSelected = new QPushButton(this);
    cmSelected->setObjectName(QStringLiteral("cmSelected"));
    cmSelected->setFixedHeight(kCell + 6);
    layout->addWidget(cmSelected);
    for (QPushButton* b : {cmPvYear, cmNxYear, cmSpecialDate, cmSelected})
        setFontPixelSize(b, 18);

    // addMonths shortens the day where needed: a year on from 29 February 2024 is 28 February
    // 2025.
    connect(cmPvYear, &QPushButton::clicked, this, [this] { WriteDate(fDate.addMonths(-12)); });
    connect(cmNxYear, &QPushButton::clicked, this, [this] { WriteDate(fDate.addMonths(12)); });
    // Follows the typing, key by key. Text that is not a number reads as 0 and is ignored, and so
    // is a year in which the day does not exist, such as 2023 while 29 February is shown.
    connect(ebYear, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int year = text.toInt();
        const QDate moved(year, fDate.month(), fDate.day());
        if (year > 0 && year != fDate.year() && moved.isValid())
            WriteDate(moved);
    });
    connect(sgDay, &QTableWidget::cellClicked, this, &TFrmCalendar::DayClick);
    connect(sgMon, &QTableWidget::cellClicked, this, &TFrmCalendar::MonthClick);
    // The first tap of the pair has already moved fDate to this month through MonthClick; the
    // second settles on its first day and closes.
    connect(sgMon, &QTableWidget::cellDoubleClicked, this, [this] {
        WriteDate(QDate(fDate.year(), fDate.month(), 1));
        accept();
    });
    connect(cmSpecialDate, &QPushButton::clicked, this, [this] { SpecialDate(m_specialTag); });
    // A date before 1980 brings an error and leaves the popup open, so the user can pick again.
    connect(cmSelected, &QPushButton::clicked, this, [this] {
        if (fDate > QDate(1980, 1, 1))
            accept();
        else
            DlgError(QStringLiteral("Invalid Date"));
    });
    WriteDate(Clock::now().date());
}

// The one place where the popup's date is set, which keeps the year box, both grids and the
// caption of cmSelected in step with fDate.
void TFrmCalendar::WriteDate(const QDate& date)
{
    fDate = date;
    AdjustToDate(date);
    cmSelected->setText(dtsEx(date.startOfDay()));
}

void TFrmCalendar::AdjustToDate(const QDate& date)
{
    const QSignalBlocker blockYear(ebYear);
    ebYear->setText(QString::number(date.year()));
    // Setting the current cell from code does not emit cellClicked, so neither grid calls back
    // into MonthClick or DayClick from here.
    sgMon->setCurrentCell((date.month() - 1) / 2, (date.month() - 1) % 2);
    const QDate start = TypedDate::firstShownDay(date);
    QStringList weekdays;
    // The names are taken from the first seven days shown, so the headings fit whatever weekday
    // firstShownDay starts on.
    for (int column = 0; column < 7; ++column)
        weekdays << QLocale().dayName(start.addDays(column).dayOfWeek(), QLocale::ShortFormat);
    sgDay->setHorizontalHeaderLabels(weekdays);
    // Six full weeks are filled whatever the month: 31 days after six leading days take 37 of the
    // 42 cells.
    for (int cell = 0; cell < 42; ++cell) {
        const QDate day = start.addDays(cell);
        auto* item = new QTableWidgetItem(QString::number(day.day()));
        // The cell shows only the day number, so the full date travels with it; a tap on a grey
        // day then leads to the neighbouring month.
        item->setData(Qt::UserRole, day);
        item->setTextAlignment(Qt::AlignCenter);
        // Days of the neighbouring months are grey and italic.
        if (day.month() != date.month()) {
            QFont f = item->font();
            f.setItalic(true);
            item->setFont(f);
            item->setForeground(Qt::gray);
        }
        // The table owns its items and deletes the one that this item replaces.
        sgDay->setItem(cell / 7, cell % 7, item);
        if (day == date)
            sgDay->setCurrentCell(cell / 7, cell % 7);
    }
}

void TFrmCalendar::DayClick(int row, int column)
{
    // One tap on a day chooses it.
    if (const QTableWidgetItem* item = sgDay->item(row, column)) {
        // The date is copied out first, because WriteDate refills the grid and thereby deletes
        // this item; it must not be used afterwards.
        WriteDate(item->data(Qt::UserRole).toDate());
        accept();
    }
}

void TFrmCalendar::MonthClick(int row, int column)
{
    const int month = row * 2 + column + 1;
    int day = fDate.day();
    // Steps back to the last day the month has: from 31 January, April gives 30 and February 2023
    // gives 28. Every month has 28 days, so the lower bound only ends the search when no day would
    // fit.
    while (!QDate(fDate.year(), month, day).isValid() && day > 27)
        --day;
    WriteDate(QDate(fDate.year(), month, day));
}

// Tags 1 and 2 count from today, the others from the date shown: with 10 February 2024 shown, tag
// 4 gives 29 February 2024. An unknown tag keeps the date, but the popup still closes as accepted.
void TFrmCalendar::SpecialDate(int tag)
{
    const QDate today = Clock::now().date();
    const QDate d = fDate.isValid() ? fDate : today;
    switch (tag) {
    case 1: WriteDate(today); break;
    case 2: WriteDate(today.addDays(-1)); break;
    case 3: WriteDate(QDate(d.year(), d.month(), 1)); break;
    case 4: WriteDate(QDate(d.year(), d.month(), d.daysInMonth())); break;
    case 5:
    case 7: WriteDate(QDate(d.year(), 1, 1)); break;
    case 6:
    case 8: WriteDate(QDate(d.year(), 12, 31)); break;
    default: break;
    }
    accept();
}

// accept() and reject() both end here, which makes it the single point where a choice is handed
// over. The QPointer is null if the field has been destroyed meanwhile.
void TFrmCalendar::done(int result)
{
    // Closed by a choice: the field takes the date. Closed by a tap elsewhere: nothing changes.
    if (result == QDialog::Accepted && calendar)
        calendar->SetDate(fDate);
    QDialog::done(result);
}
