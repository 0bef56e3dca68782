/*
 * Shows the orders in a grid over the given area and lets the signed-on operator open, take,
 * cancel or reprint them. A single-shot timer drives Timer1Timer, which refills and colours the
 * grid and then starts the timer again. A tap reaches openMenu through the event filter; it stops
 * the timer and stores the order in m_menuOrder for the menu's actions. Those actions run inside
 * withRefreshHeld, so refreshes asked for meanwhile are merged into one at the end.
 * m_clicksAttached keeps taps from opening the menu while the board is busy.
 */
#include "operations/fm_deliStaff.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/OrderEvents.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/StaffJournal.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "dayend/OpenOrders.h"
#include "dayend/ShiftAndDay.h"
#include "dayend/fm_cashBreakdown.h"
#include "exchange/fm_checkForUpdates.h"
#include "operations/StaffBoard.h"
#include "printing/fm_printReceipt.h"
#include "widgets/CoveringScreen.h"
#include "widgets/QN40StringGrid.h"
#include "widgets/WidgetLook.h"
#include "widgets/fm_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The legend in the constructor repeats these four colours as HTML values, so a change here needs
// the same change there.
QColor colourOf(StaffBoard::RowKind kind)
{
    switch (kind) {
    case StaffBoard::RowKind::NewOrder: return QColor(0xFC, 0x88, 0x7B);
    case StaffBoard::RowKind::TakenByMe: return QColor(0xD0, 0xE6, 0xA5);
    case StaffBoard::RowKind::TakenBySomeoneElse: return QColor(0xFF, 0xDD, 0x95);
    case StaffBoard::RowKind::Finished: return Qt::white;
    }
    // Each enumerator returns above; this covers a value outside the enum.
    return Qt::white;
}

TAdvColumn column(const char* caption, const char* name, int width, TAdvColumnType type = ctText)
{
    TAdvColumn c;
    c.Caption = QLatin1String(caption);
    c.DBColumn = QLatin1String(name);
    c.Width = width;
    c.ColumnType = type;
    return c;
}

} // namespace

TfmDeliStaff::TfmDeliStaff(QWidget* area, int operatorKey, OrderScreen showOrder)
    : QDialog(area ? area->window() : nullptr), fParentControl(area), fOpID(operatorKey),
      m_showOrder(std::move(showOrder))
{
    setUpCoveringScreen(*this, area, QStringLiteral("fmDeliStaff"), QColor(0x4F, 0x86, 0xC3));
    setProperty("operatorKey", operatorKey); // who is signed on, for the menus opened over the board
    auto* layout = new QVBoxLayout(this);
    sg = new TQN40StringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // No selection colour: a row's colour tells its state, and a tap opens its menu.
    sg->setSelectionMode(QAbstractItemView::NoSelection);
    sg->verticalHeader()->setDefaultSectionSize(48); // a fingertip
    QFont gridFont(QStringLiteral("Arial Rounded MT Bold"));
    gridFont.setPixelSize(19);
    sg->setFont(gridFont);
    TAdvColumn origin = column(" ", "ORIGIN", 48, ctImage);
    origin.ImageAssgnments = {QStringLiteral("1:0:Online order")};
    // TAID, STATUS and OPID get width 0 because they serve the code: colourRows and openMenu read
    // them back from the grid. The order of the columns must match the field list that Timer1Timer
    // passes to FillFromDS.
    sg->setColumns({column("TAID", "TAID", 0), column("Status", "STATUS", 0), origin,
                    column("Order", "ORDER_NUMBER", 300), column("Items", "NO_ITEMS", 64),
                    column("Sit In / Take Out", "LOC", 180), column("Waiting Time", "WT", 180),
                    column("OPID", "OPID", 0)});
    // Counted from 0, column 3 is "Order", the one with the longest text.
    sg->setFlexibleColumn(3);
    sg->setImageList({style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(40, 40)});
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // not see the taps.
    sg->viewport()->installEventFilter(this);
    layout->addWidget(sg, 1);

    pnLegend = new QLabel(this);
    pnLegend->setObjectName(QStringLiteral("pnLegend"));
    pnLegend->setTextFormat(Qt::RichText);
    pnLegend->setText(QStringLiteral("<table cellpadding=8><tr><td bgcolor=#FC887B>New Order</td>"
                                     "<td bgcolor=#D0E6A5>Order Taken</td>"
                                     "<td bgcolor=#FFDD95>Order Taken By Someone Else</td>"
                                     "<td bgcolor=#FFFFFF>Order Finished</td></tr></table>"));
    pnLegend->hide();
    layout->addWidget(pnLegend, 0, Qt::AlignHCenter);

    auto* bar = new QHBoxLayout;
    // Without focus and auto-default, no button on the bar can be set off by the Enter key, which
    // a dialog otherwise passes to such a button.
    auto button = [this](const char* name, const QString& caption, QSize size) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(size);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        setFontPixelSize(b, 21);
        return b;
    };
    cmSafeDrop = button("cmSafeDrop", QStringLiteral("Safe Drop"), {200, 100});
    cmLegend = button("cmLegend", QStringLiteral("Legend"), {140, 100});
    cmNewOrder = button("cmNewOrder", QStringLiteral("New Order"), {200, 100});
    cmRestart = button("cmRestart", QString(), {100, 100});
    cmRestart->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmRestart->setIconSize(QSize(48, 48));
    cmRestart->setAccessibleName(QStringLiteral("Log off"));
    bar->addWidget(cmSafeDrop);
    bar->addWidget(cmLegend);
    bar->addStretch();
    bar->addWidget(cmNewOrder);
    bar->addWidget(cmRestart);
    layout->addLayout(bar);
    // A tap shows the legend and the next hides it: a finger held on the button covers it.
    connect(cmLegend, &QPushButton::clicked, pnLegend, [this] { pnLegend->setVisible(!pnLegend->isVisible()); });
    connect(cmSafeDrop, &QPushButton::clicked, this, [this] { SaveCashBreakdown(this, cbSafeDrop, fOpID); });
    // -1 is no existing order's key; it is handed on to the order screen as it is.
    connect(cmNewOrder, &QPushButton::clicked, this, [this] { ShowOrder(-1); });
    connect(cmRestart, &QPushButton::clicked, this, &TfmDeliStaff::logOff);

    pop1 = new QMenu(this);
    pop1->setObjectName(QStringLiteral("pop1"));
    pop1->setStyleSheet(QStringLiteral("QMenu { font-size: 22px; } QMenu::item { padding: 14px 40px; }"));
    // The order the menu acts on, as its title: dark on the menu's face, never greyed like an
    // item that is switched off.
    lbMenuTitle = new QLabel(pop1);
    lbMenuTitle->setObjectName(QStringLiteral("lbMenuTitle"));
    lbMenuTitle->setStyleSheet(QStringLiteral("QLabel { color: #1a1a1a; font-size: 22px; font-weight: bold; "
                                              "padding: 14px 40px; }"));
    auto* title = new QWidgetAction(pop1);
    title->setDefaultWidget(lbMenuTitle);
    pop1->addAction(title);
    cmHeader = title;
    pop1->addSeparator();
    // m_menuOrder is read when the item is chosen, not when the menu is built here, so one menu
    // serves all rows.
    cmResume = pop1->addAction(QStringLiteral("Resume Order"), this,
                               [this] { withRefreshHeld([this] { ShowOrder(m_menuOrder); }); });
    cmTakeOrder = pop1->addAction(QStringLiteral("Take Order"), this,
                                  [this] { withRefreshHeld([this] { TakeOrder(m_menuOrder); }); });
    cmTakeOrder->setEnabled(false);
    cmCancelOrder = pop1->addAction(QStringLiteral("Cancel Order"), this, [this] {
        withRefreshHeld([this] {
            // The copy ties the question and the cancellation to the same order, whatever happens
            // to m_menuOrder while the question is open.
            const int order = m_menuOrder;
            // The order is named under the question: a tap meant for another row cancels nothing unseen.
            if (DlgAsk(QStringLiteral("Are you sure you want to cancel this order?\n") +
                       StaffBoard::orderSummary(dm->conx(), order)) != 6)
                return;
            try {
                // voidOrder throws when the order is paid or gone. Catching it inside the held
                // work lets the refresh still follow, so the grid then shows the order's real
                // state.
                StaffBoard::voidOrder(dm->conx(), order, fOpID);
            } catch (const std::exception& error) {
                DlgError(QString::fromStdString(error.what()));
            }
        });
    });
    cmReprint = pop1->addAction(QStringLiteral("Reprint Kitchen Ticket"), this,
                                [this] { withRefreshHeld([this] { ReprintKitchenTicket(m_menuOrder); }); });
    pop1->addSeparator();
    // This calls the data module's Timer1Timer, not the board's method of the same name.
    cmCheckOnline = pop1->addAction(QStringLiteral("Check Online Orders"), this, [] { dm->Timer1Timer(); });
    cmShowAll = pop1->addAction(QStringLiteral("Show ALL Active Transactions"));
    cmShowAll->setCheckable(true);
    // The refresh reads the check mark to choose its statement, so toggling has to run it again.
    connect(cmShowAll, &QAction::toggled, this, [this] { Timer1Timer(); });
    for (QAction* a : {cmResume, cmTakeOrder, cmCancelOrder, cmReprint, cmCheckOnline, cmShowAll})
        a->setObjectName(a->text());
    // The menu hides before the chosen action runs. The zero timer puts the refresh off until an
    // event loop runs again; if the action has opened a modal screen by then, the hold is on and
    // the request is just noted. A menu closed without a choice also gets its refresh here, which
    // restarts the timer that openMenu stopped.
    connect(pop1, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { Timer1Timer(); }); });

    Timer1 = new QTimer(this);
    // As a single shot, the timer runs again only when a refresh has ended and restarted it, so a
    // slow refresh is not followed by a queue of others.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // An order changed on any till: refresh at once, unless the board is busy (menu or order
    // screen open, or a refresh running), when its timer is off.
    connect(new OrderEvents(dm->conx(), this), &OrderEvents::changed, this, [this] {
        if (Timer1->isActive())
            Timer1Timer();
    });
}

void TfmDeliStaff::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first fill comes half a second after showing, which lets the screen appear before the
    // orders are read.
    Timer1->start(500);
}

template <typename Work>
void TfmDeliStaff::withRefreshHeld(Work&& work)
{
    // A count is needed, not a flag, because holds nest: "Resume Order" holds once and ShowOrder
    // holds again, so the count goes 1, 2, 1, 0 and just the last step refreshes.
    ++m_refreshHeld;
    m_refreshWanted = true; // the work changes orders: the grid shows them afterwards
    try {
        work();
    } catch (...) {
        // Without this step an exception would leave the count above zero, and no later refresh
        // would get through.
        --m_refreshHeld;
        throw;
    }
    if (--m_refreshHeld == 0 && m_refreshWanted)
        Timer1Timer();
}

bool TfmDeliStaff::Timer1Timer()
{
    // While work is held, a refresh is only remembered; withRefreshHeld runs it when the outermost
    // hold ends. The result is true only when the grid was refilled.
    if (m_refreshHeld > 0) {
        m_refreshWanted = true;
        return false;
    }
    m_refreshWanted = false;
    Timer1->stop();
    // Taps are ignored while rows are being replaced, since a row number could then point to
    // another order.
    m_clicksAttached = false;
    bool refreshed = false;
    try {
        CheckForUpdates();
        const QSqlDatabase db = dm->conx();
        // Taken once, so the waiting times of all rows are measured to the same moment.
        const QDateTime now = Clock::now();
        QSqlQuery ds = Sql::exec(db, StaffBoard::ordersStatement(cmShowAll->isChecked()));
        // The entries marked "#C@" have no column of their own in the query; the function below
        // works them out.
        sg->FillFromDS(
            ds, {"TAID", "STATUS", "ORIGIN", "#C@ORDER_NUMBER", "NO_ITEMS", "#C@LOC", "#C@WT", "OPID"},
            [&](const QSqlQuery& q, const QSqlRecord& r, const QString& name, QString& value) {
                // Looks in the query's record, so it also reaches columns the grid does not show,
                // such as DAY_ORDER_NUMBER and COMMITTED.
                const auto field = [&](const char* column) { return q.value(r.indexOf(column)); };
                if (name == QLatin1String("ORDER_NUMBER"))
                    value = StaffBoard::orderText(db, field("TAID").toInt(), field("DAY_ORDER_NUMBER").toInt(),
                                                  field("NO_ITEMS").toInt());
                else if (name == QLatin1String("LOC"))
                    value = StaffBoard::location(field("DELIVERY_LOCATION").toInt(), field("TABLE_NO").toInt());
                else if (name == QLatin1String("WT"))
                    value = StaffBoard::waitingTime(field("COMMITTED").toDateTime(), now, field("STATUS").toInt());
            });
        colourRows();
        refreshed = true;
    } catch (const std::exception& error) {
        // The timer stays off; the next action on the board refreshes it again.
        DebugOut(QStringLiteral("Staff board refresh: ") + QString::fromStdString(error.what()), 0);
    }
    // Set after a failed refresh too: a tap can then open the menu, and closing it tries the
    // refresh again.
    m_clicksAttached = true;
    if (refreshed)
        Timer1->start(5000);
    return refreshed;
}

void TfmDeliStaff::colourRows()
{
    for (int row = 0; row < sg->RecordCount(); ++row) {
        // The colour depends on who is signed on: an order at status 15 is green for the operator
        // whose key is in OPID and yellow for the others.
        const QColor colour =
            colourOf(StaffBoard::rowKind(sg->CellAsInt32("STATUS", row), sg->CellAsInt32("OPID", row), fOpID));
        // A table cell that was never given an item returns null, hence the check before
        // colouring.
        for (int c = 0; c < sg->columnCount(); ++c)
            if (QTableWidgetItem* item = sg->item(row, c))
                item->setBackground(colour);
    }
}

bool TfmDeliStaff::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sg->viewport() && event->type() == QEvent::MouseButtonRelease && m_clicksAttached) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // rowAt gives -1 below the last row. The menu opens there as well, with the items that
        // need no order.
        const int row = sg->rowAt(int(release->position().y()));
        openMenu(row, release->globalPosition().toPoint());
    }
    // The release is passed on, not swallowed, so the grid still handles it in its own way.
    return QDialog::eventFilter(watched, event);
}

void TfmDeliStaff::openMenu(int row, const QPoint& at)
{
    // The timer stays off while the menu is open, so it cannot refill the rows beneath it; the
    // menu's aboutToHide handler brings the refresh back.
    Timer1->stop();
    m_clicksAttached = false;
    // The menu acts on this order, even if the grid is refilled before an item is chosen.
    m_menuOrder = row >= 0 ? sg->CellAsInt32("TAID", row) : 0;
    // Without a row the status is 0, which matches none of the tests below.
    const int status = row >= 0 ? sg->CellAsInt32("STATUS", row) : 0;
    const bool onOrder = m_menuOrder > 0;
    cmHeader->setVisible(onOrder);
    lbMenuTitle->setText(onOrder ? sg->GetCell("ORDER_NUMBER", row) : QString());
    // A tap below the last row is on no order: only the board's own items work.
    cmResume->setEnabled(onOrder);
    // A paid order is never cancelled (there are no refunds), so it is not offered.
    cmCancelOrder->setEnabled(onOrder && !(status >= taPaid && status <= taPaidLocally));
    cmReprint->setEnabled(onOrder);
    const bool advance =
        stb(readIniString(QStringLiteral("Setup"), QStringLiteral("AdvanceOrderAfterConfirmation"), QString()));
    // The status test comes first, so with no row the grid is not asked for the OPID of row -1.
    const bool mine = status == 15 && sg->CellAsInt32("OPID", row) == fOpID;
    cmTakeOrder->setText(mine ? QStringLiteral("Continue Order") : QStringLiteral("Take Order"));
    // "Continue Order" opens the operator's own order as "Resume Order" would: one of them.
    cmResume->setVisible(!mine);
    // Only a new or a taken order is offered (another operator's is then refused with a
    // message): never a paid or finished one.
    cmTakeOrder->setEnabled(onOrder && !advance && (status == 10 || status == 15));
    // popup returns at once, before anything is chosen, which is why the order has to be kept in a
    // member and not in a local variable.
    pop1->popup(at);
}

void TfmDeliStaff::ReprintKitchenTicket(int orderKey)
{
    try {
        if (!reprintPreparationTickets(orderKey)) {
            DlgInfo(QStringLiteral("This order has nothing for the kitchen."));
            return;
        }
        // Reached only when tickets were reprinted: an order with nothing for the kitchen returns
        // above, and an error skips to the catch, so neither is journalled.
        StaffJournal::kitchenTicketReprinted(dm->conx(), orderKey, fOpID);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
}

void TfmDeliStaff::TakeOrder(int orderKey)
{
    try {
        // This also succeeds for an order the operator already holds, which is how "Continue
        // Order" gets through to ShowOrder. After a refusal or an error the order is not opened.
        if (!StaffBoard::takeOrder(dm->conx(), orderKey, fOpID)) {
            DlgWarning(StaffBoard::alreadyTaken(dm->conx(), orderKey));
            return;
        }
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
        return;
    }
    ShowOrder(orderKey);
}

void TfmDeliStaff::ShowOrder(int orderKey)
{
    const bool setMenuOnly = dm->settings().setMenuOnly;
    // With setMenuOnly, the order screen opens only if OpenShift succeeds. Returning here leaves
    // the timer as it was, so the board goes on refreshing.
    if (setMenuOnly && !OpenShift(fOpID))
        return;
    Timer1->stop();
    m_clicksAttached = false;
    withRefreshHeld([&] {
        const int result = m_showOrder ? m_showOrder(fOpID, orderKey) : 0;
        // A positive result is the key of an order to claim and open next. If ShowOrder(-1)
        // returns 57, TakeOrder(57) claims it and calls ShowOrder(57). The chain ends when the
        // screen returns 0 or less, or the claim fails. All of it runs inside the first hold, so
        // the grid is refreshed once, at the end.
        if (result > 0 && !setMenuOnly)
            TakeOrder(result);
    });
}

void TfmDeliStaff::logOff()
{
    // With the timer stopped, order events are ignored too, because their handler checks that it
    // is active.
    Timer1->stop();
    m_clicksAttached = false;
    accept();
}

void TfmDeliStaff::DayEnd()
{
    const QString question =
        OpenOrders::load(dm->conx()).beforeQuestion(QStringLiteral("Do you wish to start the Day End procedure now?"));
    // CloseDay runs only after answer 6, and the operator is logged off only when it returns true;
    // otherwise the board stays open.
    if (AskDialog(this, question) == 6 && CloseDay(fOpID))
        logOff();
}

void TfmDeliStaff::ShiftEnd()
{
    const QString question =
        OpenOrders::load(dm->conx()).beforeQuestion(QStringLiteral("Do you wish to start the close the shift now?"));
    // As with the day end, a refused or failed close keeps the operator signed on.
    if (AskDialog(this, question) == 6 && CloseShift(fOpID, true))
        logOff();
}

void ShowOperatorScreen(QWidget* area, int operatorKey, const TfmDeliStaff::OrderScreen& showOrder)
{
    TfmDeliStaff board(area, operatorKey, showOrder);
    // exec blocks until logOff accepts the dialog or it is closed otherwise. The board lives on
    // the stack, so its timer, menu and event listener, being its children, go with it on return.
    board.exec();
}
