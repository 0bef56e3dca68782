/*
 * Shows one order for review and lets the user change it, cancel it or confirm it. The first show
 * queues ReloadGrid, which reads the order with its lines and fills the labels and the grid; taps
 * on the grid reach sgClickCell, which writes through OrderReview and refreshes what is on screen.
 * Confirming asks where the order is eaten, records the order with its due outputs and only then
 * produces them. With the advance setting on and an operator key given, the operator is recorded
 * and further outputs follow. The dialog's result code tells the caller how it ended.
 */
#include "ordering/fm_transactionDetails.h"

#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderOutputs.h"
#include "ordering/OrderReview.h"
#include "ordering/fm_EatInOrOut.h"
#include "ordering/fm_productDetails.h"
#include "widgets/CoveringScreen.h"
#include "widgets/QN40StringGrid.h"
#include "widgets/WidgetLook.h"
#include "widgets/fm_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

// Positions in the grid. They must stay in step with the list given to setColumns and with the
// field list in ReloadGrid, because sgClickCell compares the tapped column number with them.
enum Column { colTalid, colDescription, colPrice, colPid, colIngredients, colDec, colQty, colInc, colDelete };

QPixmap iconPixmap(QStyle* style, QStyle::StandardPixmap which) { return style->standardIcon(which).pixmap(32, 32); }

// `name` is the key by which GetCell, SetCell and CellAsInt32 find the column later. It need not
// match a field of the query: DEC, INC and DELETE are filled from a calculated value.
TAdvColumn column(const char* caption, const char* name, int width, TAdvColumnType type = ctText,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, QStringList images = {})
{
    TAdvColumn c;
    c.Caption = QLatin1String(caption);
    c.DBColumn = QLatin1String(name);
    c.Width = width;
    c.ColumnType = type;
    c.Alignment = alignment;
    c.ImageAssgnments = std::move(images);
    return c;
}

} // namespace

TfmTransactionDetails::TfmTransactionDetails(QWidget* area, int orderKey, int operatorKey)
    : QDialog(area ? area->window() : nullptr), fParentControl(area), fTAID(orderKey), fOpID(operatorKey)
{
    setUpCoveringScreen(*this, area, QStringLiteral("fmTransactionDetails"), Qt::white);

    auto label = [this](const char* name, int pixels) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        setFontPixelSize(l, pixels);
        return l;
    };
    lbTicketName = label("lbTicketName", 28);
    lbTotalPrice = label("lbTotalPrice", 28);
    lbTotalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    sg = new TQN40StringGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->verticalHeader()->setDefaultSectionSize(48);
    QFont gridFont(QStringLiteral("Arial Rounded MT Bold"));
    gridFont.setPixelSize(24);
    sg->setFont(gridFont);
    sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->setAlternatingRowColors(true);
    setColours(sg, {{QPalette::AlternateBase, QColor(0xF0, 0xFF, 0xF0)}});
    // The order matters, since the image strings of the columns below point into this list by
    // position: in "1:4:Less" the 4 is the down arrow, in "1:3:More" the 3 is the up arrow.
    // Position 0 is an empty picture.
    sg->setImageList({QPixmap(), iconPixmap(style(), QStyle::SP_FileDialogDetailedView),
                      iconPixmap(style(), QStyle::SP_TrashIcon), iconPixmap(style(), QStyle::SP_ArrowUp),
                      iconPixmap(style(), QStyle::SP_ArrowDown)});
    const Qt::Alignment centre = Qt::AlignCenter;
    sg->setColumns({column("TALID", "TALID", 0), column("Product", "DESCRIPTION", 300),
                    column("Price", "PRICE", 80, ctFloat, Qt::AlignRight | Qt::AlignVCenter), column("PID", "PID", 0),
                    column(" ", "NOINGREDIENTS", 64, ctImage, centre, {"1:1:Show the ingredients"}),
                    column("-", "DEC", 64, ctImage, centre, {"0:4:", "1:4:Less"}),
                    column("Qty", "QTY", 64, ctText, centre),
                    column("+", "INC", 64, ctImage, centre, {"0:3:", "1:3:More"}),
                    column(" ", "DELETE", 64, ctImage, centre, {"0:2:", "1:2:Remove", ":2:"})});
    sg->setFlexibleColumn(colDescription);

    auto button = [this](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), caption, this);
        b->setObjectName(QLatin1String(name));
        // Captions may hold line breaks or double spaces for their layout; the accessible name is
        // evened out, so "Add\r\nMore" becomes "Add More".
        b->setAccessibleName(QString(caption).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified());
        b->setFixedSize(200, 100);
        b->setIconSize(QSize(40, 40));
        b->setCursor(Qt::PointingHandCursor);
        setFontPointSize(b, 16);
        return b;
    };
    cmConfirm = button("cmConfirm", QStringLiteral("Confirm Order"), QStyle::SP_DialogApplyButton);
    cmAddMore = button("cmAddMore", QStringLiteral("Add\r\nMore"), QStyle::SP_FileDialogNewFolder);
    cmCancelOrder = button("cmCancelOrder", QStringLiteral("Cancel  Order"), QStyle::SP_DialogCancelButton);
    connect(cmConfirm, &QPushButton::clicked, this, &TfmTransactionDetails::cmConfirmClick);
    connect(cmAddMore, &QPushButton::clicked, this, [this] { done(ResultAddMore); });
    connect(cmCancelOrder, &QPushButton::clicked, this, &TfmTransactionDetails::cmCancelOrderClick);
    connect(sg, &QTableWidget::cellClicked, this, &TfmTransactionDetails::sgClickCell);
}

void TfmTransactionDetails::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    lbTicketName->setGeometry(16, 8, width() / 2, 44);
    lbTotalPrice->setGeometry(width() / 2, height() - 168, width() / 2 - 16, 44);
    sg->setGeometry(16, 60, width() - 32, height() - 60 - 176);
    cmConfirm->move(width() - 216, height() - 108);
    cmAddMore->move(width() - 432, height() - 108);
    cmCancelOrder->move(16, height() - 108);
}

void TfmTransactionDetails::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // The load waits until control is back in the event loop, after this show event has been
    // handled. m_loaded makes it happen for the first show only.
    QTimer::singleShot(0, this, &TfmTransactionDetails::ReloadGrid);
}

void TfmTransactionDetails::ReloadGrid()
{
    // The left joins keep one row for an order without lines, so its ticket number and total can
    // still be shown. The head values repeat on each row and are taken from the first.
    SqlCursor head(
        Sql::exec(dm->conx(),
                  QStringLiteral("select t.DAY_ORDER_NUMBER, t.PRICE as TOTAL, l.*, p.*, (select count(TALID) from "
                                 "TB_LINE_INGREDIENTS i where i.TALID = l.TALID) as NOINGREDIENTS from "
                                 "TB_TRANSACTIONS t\r\n"
                                 "  left join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                                 "  left join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                 " where t.TAID = :TAID"),
                  {{"TAID", fTAID}}));
    if (head.next()) {
        lbTicketName->setText(QStringLiteral("Ticket # ") + head.text(QStringLiteral("DAY_ORDER_NUMBER")));
        showTotal(head.number(QStringLiteral("TOTAL")));
        // The only row of an order without lines has no TALID, and such an order cannot be
        // confirmed.
        cmConfirm->setEnabled(head.integer(QStringLiteral("TALID")) != 0);
    }
    QSqlQuery& q = head.query();
    // head.next() has already stepped onto the first row; without the rewind the grid would not
    // start from the beginning.
    q.seek(QSql::BeforeFirstRow);
    // Supplies the values of the fields marked "#C@" below. Lines with PID 1 or 2 get 9 in place
    // of 1 and an empty quantity, which sgClickCell takes as "not to be changed". For other lines
    // a stored quantity of 2.0 is shown as "2", and any number of ingredients from 1 up becomes
    // "1".
    const auto calculated = [](const QSqlQuery& row, const QSqlRecord& record, const QString& name, QString& value) {
        // PID comes with both l.* and p.*. indexOf gives the first match, so the value is the
        // line's own.
        auto field = [&](const char* column) { return row.value(record.indexOf(QLatin1String(column))); };
        const int pid = field("PID").toInt();
        if (name == QLatin1String("NOINGREDIENTS"))
            value = field("NOINGREDIENTS").toInt() < 1 ? QStringLiteral("0") : QStringLiteral("1");
        else if (name == QLatin1String("SHOWPLUSMINUS"))
            value = pid == 1 || pid == 2 ? QStringLiteral("9") : QStringLiteral("1");
        else if (name == QLatin1String("QTY"))
            value = pid == 1 || pid == 2 ? QString() : its(std::llround(field("QTY").toDouble()));
    };
    // No tap is handled while the rows are being replaced. Taking the handler off before putting
    // it back also keeps it connected just once, however often the grid is reloaded; a second
    // connection would change a quantity twice per tap.
    disconnect(sg, &QTableWidget::cellClicked, this, &TfmTransactionDetails::sgClickCell);
    sg->FillFromDS(q,
                   {QStringLiteral("TALID"), QStringLiteral("DESCRIPTION"), QStringLiteral("PRICE"),
                    QStringLiteral("PID"), QStringLiteral("#C@NOINGREDIENTS"), QStringLiteral("#C@SHOWPLUSMINUS"),
                    QStringLiteral("#C@QTY"), QStringLiteral("#C@SHOWPLUSMINUS"), QStringLiteral("#C@SHOWPLUSMINUS")},
                   calculated);
    connect(sg, &QTableWidget::cellClicked, this, &TfmTransactionDetails::sgClickCell);
}

void TfmTransactionDetails::showTotal(double total)
{
    lbTotalPrice->setText(QStringLiteral("Total: ") + QLocale().currencySymbol() + ftsDecimal(total, 2));
}

// Decides by column what a tap does. The row's values are read before anything acts on them,
// because a removal reloads the grid and may move other lines into this row.
void TfmTransactionDetails::sgClickCell(int row, int column)
{
    if (sg->CellAsInt32(QStringLiteral("TALID"), row, 0) <= 0)
        return;
    // Keeps further taps out while a dialog opened from here is on screen. The last line of the
    // method lifts this again, so every branch has to run through to it.
    sg->setEnabled(false);
    const int line = sg->CellAsInt32(QStringLiteral("TALID"), row, 0);
    const bool product = sg->GetCell(QStringLiteral("DEC"), row) == QLatin1String("1");
    const int qty = sg->CellAsInt32(QStringLiteral("QTY"), row, 0);
    if (column == colDelete && product) {
        // removeCurrentLine works on the current row, so the tapped row has to become current
        // first.
        sg->setCurrentCell(row, colDescription);
        removeCurrentLine();
    } else if (column == colIngredients && sg->CellAsInt32(QStringLiteral("NOINGREDIENTS"), row, 0) > 0) {
        ShowMultipartProduct(line);
    } else if (column == colDec && product && qty > OrderReview::MinQuantity) {
        // At MinQuantity the tap does nothing; a line leaves the order only through the delete
        // column.
        changeQuantity(row, line, qty - 1);
    } else if (column == colInc && product && qty >= 0 && qty < OrderReview::MaxQuantity) {
        changeQuantity(row, line, qty + 1);
    }
    sg->setEnabled(true);
}

// The customer sees the new total with the new quantity, not at the next reload.
void TfmTransactionDetails::changeQuantity(int row, int lineKey, int quantity)
{
    // The new quantity is stored before the total is asked for, as orderTotal works from the
    // database and not from the grid. Going from 2 to 3 writes 3, shows "3" and then shows the new
    // total.
    OrderReview::setLineQuantity(dm->conx(), lineKey, quantity);
    sg->SetCell(QStringLiteral("QTY"), its(quantity), row);
    showTotal(OrderReview::orderTotal(dm->conx(), fTAID));
}

void TfmTransactionDetails::removeCurrentLine()
{
    // Row -1 stands for the current row, here and in the removal below.
    const QString product = sg->GetCell(QStringLiteral("DESCRIPTION"), -1);
    if (AskDialog(fParentControl, QStringLiteral("Remove ") + product + QStringLiteral(" from the order?")) == 6)
        OrderReview::removeLine(dm->conx(), sg->CellAsInt32(QStringLiteral("TALID"), -1, 0));
    // Runs after a refusal too. After a removal it also works out again whether the order can be
    // confirmed.
    ReloadGrid();
}

void TfmTransactionDetails::cmCancelOrderClick()
{
    // 6 is the answer that means yes; any other leaves the order as it is and the screen open.
    if (AskDialog(fParentControl, QStringLiteral("Are you sure you want to cancel the whole order?")) != 6)
        return;
    OrderReview::cancelOrder(dm->conx(), fTAID);
    done(ResultClosed);
}

// Returns false only when the user backs out of the eat-in question, before anything is recorded.
// Failures come out as exceptions, which cmConfirmClick handles.
bool TfmTransactionDetails::ConfirmOrder()
{
    int tableNo = -1;
    const int location = EatInOrOut(this, fTAID, tableNo);
    if (location == 0)
        return false;
    // Every output the confirmation makes due is recorded with it, so a crash before it is done
    // loses none of them.
    QList<PendingOutputs::Kind> outputs;
    if (dm->LogonType() == ltCustomer)
        outputs << PendingOutputs::Ticket;
    else if (dm->LogonType() == ltOperator && dm->settings().printStaffOrderTicket)
        outputs << PendingOutputs::StaffTicket;
    // These are recorded with the confirmation but produced later, in ConfirmAdvanceOrder. Both
    // places ask AdvanceOutputs, so the recorded list and the produced list agree.
    const QList<PendingOutputs::Kind> advanceOutputs = advancing() ? AdvanceOutputs() : QList<PendingOutputs::Kind>();
    OrderReview::confirmOrder(dm->conx(), fTAID, location, tableNo, outputs + advanceOutputs, dm->settings().tillName);
    // Only the customer's or staff ticket is produced here, after confirmOrder has returned.
    for (PendingOutputs::Kind kind : outputs)
        produceOutput(fTAID, kind);
    if (dm->LogonType() == ltCustomer)
        ShowDialog(fParentControl, QStringLiteral("Thank you for your order.\r\n\r\nPlease take your ticket."));
    // setResult stores the code without closing the dialog; cmConfirmClick closes it through
    // done(), which sets the final code.
    setResult(ResultConfirmed);
    return true;
}

namespace {
bool advanceSetting()
{
    return stb(readIniString(QStringLiteral("Setup"), QStringLiteral("AdvanceOrderAfterConfirmation"), QString()));
}
} // namespace

// An operator key of 0 or below, such as the default -1, never advances an order, whatever the
// setting says.
bool TfmTransactionDetails::advancing() const { return fOpID > 0 && advanceSetting(); }

QList<PendingOutputs::Kind> TfmTransactionDetails::AdvanceOutputs() const
{
    QList<PendingOutputs::Kind> outputs{PendingOutputs::OrderFile};
    // Other values of posType get the order file alone. For 1 exactly one more output is added,
    // and printTicketAsLabel wins when both label settings are on.
    if (dm->settings().posType == 1) {
        if (dm->settings().printTicketAsLabel)
            outputs << PendingOutputs::TicketLabel;
        else if (dm->settings().printIndividualLabels)
            outputs << PendingOutputs::Label;
        else
            outputs << PendingOutputs::Ticket;
    }
    return outputs;
}

void TfmTransactionDetails::ConfirmAdvanceOrder()
{
    if (fTAID <= 0 || fOpID <= 0)
        return;
    OrderReview::recordOperator(dm->conx(), fTAID, fOpID);
    for (PendingOutputs::Kind kind : AdvanceOutputs()) {
        try {
            produceOutput(fTAID, kind);
        } catch (const std::exception& error) {
            // A failed order file is reported and the loop goes on to the ticket or label. A
            // failure of another kind is passed on to the caller.
            if (kind != PendingOutputs::OrderFile)
                throw;
            DlgError(QString::fromStdString(error.what())); // written again at the next start
        }
    }
}

void TfmTransactionDetails::cmConfirmClick()
{
    // A second tap while the first is being handled confirms nothing more.
    if (!cmConfirm->isEnabled())
        return;
    cmConfirm->setEnabled(false);
    try {
        if (!ConfirmOrder()) {
            // The user backed out, so the order is still open and may be confirmed again.
            cmConfirm->setEnabled(true);
            return;
        }
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
        // The reload sets the button from what the database holds, so a failed confirmation can be
        // tried again if the order still has lines.
        ReloadGrid();
        return;
    }
    if (advancing()) {
        ConfirmAdvanceOrder();
        done(ResultClosed);
        return;
    }
    // Reached when no operator advances the order. The caller gets 14 with the setting off, and 2
    // with it on.
    done(advanceSetting() ? ResultClosed : ResultConfirmed);
}

int ConfirmTransaction(QWidget* area, int orderKey, int operatorKey)
{
    TfmTransactionDetails screen(area, orderKey, operatorKey);
    return screen.exec();
}
