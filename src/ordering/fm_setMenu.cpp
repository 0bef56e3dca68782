/*
 * Runs the order screen: departments on the left, products in the middle, the order's lines, total
 * and action buttons on the right. ShowSetMenu settles the service option, opens the screen and
 * hands back the order key when it is accepted. Taps on products write to the stored order through
 * SetMenuOrder, and ReloadTransactionLines then reads it back, so the grids and fTotal are copies
 * of what is stored. Suspending or paying records the outputs due before printDue produces them.
 * m_paid turns the screen into a view, and m_busy keeps suspend and pay from overlapping.
 */
#include "ordering/fm_setMenu.h"

#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/Catalogue.h"
#include "ordering/OrderOutputs.h"
#include "ordering/SetMenuOrder.h"
#include "ordering/fm_EatInOrOut.h"
#include "ordering/fm_LineNotes.h"
#include "ordering/fm_selectMenu.h"
#include "ordering/fm_selectProductSize.h"
#include "payment/PaymentStore.h"
#include "payment/fm_MethodOfPayment.h"
#include "platform/AppPaths.h"
#include "printing/fm_printReceipt.h"
#include "widgets/CoveringScreen.h"
#include "widgets/MoreMark.h"
#include "widgets/PictureLoaders.h"
#include "widgets/TouchButton.h"
#include "widgets/WholeButtonSteps.h"
#include "widgets/WidgetLook.h"
#include "widgets/fm_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The first two columns are hidden and carry data: colKind tells the delegate how to draw a row,
// and colLine gives the line menu its key.
enum Column { colKind, colLine, colText };
constexpr int kRowHeight = 28;
constexpr int kRightColumn = 260;
const QColor kScreenColour(0x4F, 0x86, 0xC3);
const QColor kMenuColour(0xF3, 0xF3, 0xF3);
const QColor kChosenDepartment(0xB0, 0xD9, 0x01);

// Draws the price rows of the line list bold and right-aligned, 10 pixels inside the cell.
class PriceRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The kind is read from the hidden cell in the same row. Rows of kind 2 are painted entirely
    // here, background included, so they show no selection colour; the others go to the base
    // class.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.siblingAtColumn(colKind).data().toString() != QLatin1String("2")) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, option.palette.base());
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                          index.data().toString());
    }
};

QTableWidget* lineGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(0, 3, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setColumnHidden(colKind, true);
    grid->setColumnHidden(colLine, true);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setShowGrid(false);
    grid->setWordWrap(true); // a long description takes a second line
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setItemDelegate(new PriceRowDelegate(grid));
    setFontPixelSize(grid, 16);
    return grid;
}

// Rows as high as their wrapped text at the list's width, never below a finger's height.
void fitRows(QTableWidget* grid)
{
    grid->resizeRowsToContents();
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowHeight(row, std::max(grid->rowHeight(row), kRowHeight));
}

// Fits the rows again whenever the list's width changes: the scroll bar that appears once the
// lines overflow makes it narrower, and a line that fitted then needs a second line.
class RowsFollowWidth : public QObject {
public:
    // Being a child of the grid, the filter goes when the grid does. It watches the viewport
    // because that is the part the scroll bar narrows.
    explicit RowsFollowWidth(QTableWidget* grid) : QObject(grid), m_grid(grid)
    {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            // A change in height alone needs no new wrapping. The fit waits for the event loop, so
            // it runs after the grid has finished handling this resize, and it is dropped if the
            // grid is gone by then.
            if (resize->size().width() != resize->oldSize().width())
                QTimer::singleShot(0, m_grid, [grid = m_grid] {
                    fitRows(grid);
                    grid->scrollToBottom();
                });
        }
        return false;
    }

private:
    QTableWidget* m_grid;
};

void setRow(QTableWidget* grid, int row, const SetMenuOrder::Row& line)
{
    grid->setItem(row, colKind, new QTableWidgetItem(QString::number(line.kind)));
    grid->setItem(row, colLine, new QTableWidgetItem(QString::number(line.lineKey)));
    grid->setItem(row, colText, new QTableWidgetItem(line.text));
}

QPushButton* actionButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // "&&" shows one "&" on the button and is one "&" in the name ("Confirm & Pay").
    b->setAccessibleName(
        QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1String("&&"), QLatin1String("&")));
    b->setFixedSize(200, 75);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    setFontPixelSize(b, 21);
    return b;
}

} // namespace

// Builds the widgets first and then opens the order, because loading fills the grids and the
// total. The department buttons come later, through showEvent. An order key of 0 or below makes a
// new order here.
TfmSetMenu::TfmSetMenu(QWidget* area, int operatorKey, int orderKey, int serviceOption, int tableNo)
    : QDialog(area ? area->window() : nullptr), fParentControl(area), fTAID(orderKey), fOpID(operatorKey),
      fTableNo(tableNo), fServiceOption(serviceOption)
{
    setUpCoveringScreen(*this, area, QStringLiteral("fmSetMenu"), kScreenColour);

    pnMenu = new QScrollArea(this);
    pnMenu->setObjectName(QStringLiteral("pnMenu"));
    pnMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnMenu->setWidgetResizable(true);
    pnMenu->setFrameShape(QFrame::NoFrame);
    auto* menuColumn = new QWidget;
    menuColumn->setAutoFillBackground(true);
    setColours(menuColumn, {{QPalette::Window, kMenuColour}});
    auto* menuLayout = new QVBoxLayout(menuColumn);
    menuLayout->setContentsMargins(10, 0, 10, 5);
    menuLayout->setSpacing(5);
    // The stretch stays last in the column; WMLoadControls inserts the buttons in front of it, so
    // they gather at the top.
    menuLayout->addStretch();
    pnMenu->setWidget(menuColumn);

    pnCenterBox = new QScrollArea(this);
    pnCenterBox->setObjectName(QStringLiteral("pnCenterBox"));
    pnCenterBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnCenterBox->setFrameShape(QFrame::NoFrame);
    pnCenterBox->viewport()->setAutoFillBackground(false);
    pnCenter = new QWidget;
    pnCenter->setObjectName(QStringLiteral("pnCenter"));
    pnCenterBox->setWidget(pnCenter);
    MoreMark::attach(pnMenu);
    MoreMark::attach(pnCenterBox);

    sgFixed = lineGrid(this, "sgFixed");
    sgFixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgLines = lineGrid(this, "sgLines");
    sgLines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new RowsFollowWidth(sgLines);

    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setTextFormat(Qt::PlainText);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColours(lbTotal, {{QPalette::WindowText, Qt::white}});
    QFont totalFont(QStringLiteral("Segoe UI"));
    totalFont.setPixelSize(25);
    totalFont.setBold(true);
    lbTotal->setFont(totalFont);

    cmSuspendOrder = actionButton(this, "cmSuspendOrder", QStringLiteral("Suspend"));
    cmConfirmOrder = actionButton(this, "cmConfirmOrder", QStringLiteral("Confirm\n&& Pay"));
    cmRestart = actionButton(this, "cmRestart", QStringLiteral("Cancel"));
    connect(cmSuspendOrder, &QPushButton::clicked, this, &TfmSetMenu::cmSuspendOrderClick);
    connect(cmConfirmOrder, &QPushButton::clicked, this, &TfmSetMenu::cmConfirmOrderClick);
    connect(cmRestart, &QPushButton::clicked, this, &TfmSetMenu::cmRestartClick);

    pop1 = new QMenu(this);
    pop1->setObjectName(QStringLiteral("pop1"));
    pop1->setStyleSheet(QStringLiteral("QMenu { font-size: 22px; } QMenu::item { padding: 14px 48px; }"));
    QAction* note = pop1->addAction(QStringLiteral("Notes"), this, &TfmSetMenu::cmNoteClick);
    note->setObjectName(QStringLiteral("cmNote"));
    pop1->addSeparator();
    QAction* voidLine = pop1->addAction(QStringLiteral("Void Line"), this, &TfmSetMenu::cmVoidLineClick);
    voidLine->setObjectName(QStringLiteral("cmVoidLine"));
    // The line menu acts on the line of the row tapped last, in either grid.
    for (QTableWidget* grid : {sgFixed, sgLines})
        connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row) {
            // The key is kept in m_menuLine because popup returns at once and the menu's actions
            // run later. A row without an item gives 0, which both actions ignore.
            const QTableWidgetItem* item = grid->item(row, colLine);
            m_menuLine = item ? item->text().toInt() : 0;
            pop1->popup(QCursor::pos());
        });

    try {
        if (fTAID <= 0)
            fTAID = SetMenuOrder::createOrder(dm->conx(), fOpID, fTableNo, fServiceOption);
        // m_paid has to be known before the reload, which uses it for the total's text and the
        // confirm button.
        m_paid = SetMenuOrder::isPaid(dm->conx(), fTAID);
        ReloadTransactionLines();
        if (m_paid)
            showPaidOrderReadOnly();
    } catch (const std::exception& error) {
        failed(error);
    }
}

// Disabling the two scroll areas also covers the department buttons built inside later, since a
// child takes over its parent's disabled state. cmRestart stays enabled as the way out.
void TfmSetMenu::showPaidOrderReadOnly()
{
    for (QWidget* w : std::initializer_list<QWidget*>{pnMenu, pnCenterBox, cmSuspendOrder, cmConfirmOrder})
        w->setEnabled(false);
    for (QAction* a : pop1->actions())
        a->setEnabled(false);
    cmRestart->setText(QStringLiteral("Close"));
    cmRestart->setAccessibleName(QStringLiteral("Close"));
}

void TfmSetMenu::failed(const std::exception& error)
{
    const QString message = QString::fromStdString(error.what());
    DebugOut(QStringLiteral("Order screen: ") + message, 0);
    DlgError(message);
}

// A window can be shown more than once; m_loaded keeps the department buttons from being added a
// second time.
void TfmSetMenu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // The buttons are built once the window is on screen.
    QTimer::singleShot(0, this, &TfmSetMenu::WMLoadControls);
}

// Lays the screen out by hand, the right column measured up from the bottom. At 1024 by 768 the
// buttons start at 768 - 225 - 12 - 10 = 521 and stand at 521, 602 and 683; the total is at 471,
// sgFixed runs from 10 to 67, and sgLines from 68 to 465. Products are placed again at the end
// because the middle area may hold a different number per row.
void TfmSetMenu::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int menuWidth = dm->settings().menuButtons.width + 10;
    pnMenu->setGeometry(0, 0, menuWidth, height());
    const int right = width() - kRightColumn;
    pnCenterBox->setGeometry(menuWidth, 0, right - menuWidth, height());
    const int buttonsTop = height() - 3 * 75 - 2 * 6 - 10;
    sgFixed->setGeometry(right + 10, 10, kRightColumn - 20, 2 * kRowHeight + 2);
    sgLines->setGeometry(right + 10, sgFixed->geometry().bottom() + 1, kRightColumn - 20,
                         buttonsTop - 56 - sgFixed->geometry().bottom());
    lbTotal->setGeometry(right + 10, buttonsTop - 50, kRightColumn - 20, 40);
    int y = buttonsTop;
    for (QPushButton* b : {cmSuspendOrder, cmConfirmOrder, cmRestart}) {
        b->move(width() - 10 - b->width(), y);
        y += 75 + 6;
    }
    placeProducts();
    keepNewestLinesInView();
}

TouchButton* TfmSetMenu::menuButton(QWidget* parent, const QString& caption, int tag, const QString& glyph, QSize size,
                                    int fontSize)
{
    auto* b = new TouchButton(caption, parent);
    b->setTag(tag);
    b->setFixedSize(size);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPointSize(fontSize);
    b->setFont(f);
    // The spacing is set only when a glyph is named and its loading reports success. It takes up
    // what the caption's first line leaves free: a button 250 wide with 90 pixels of text gives
    // 56, while one 160 wide would give -34 and gets 4.
    if (!glyph.isEmpty() &&
        LoadLMDSpeedButtonGlyph(AppPaths::programFolder() + QStringLiteral("Res/Glyphs/") + glyph, b, 64, 64))
        b->setSpacing(std::max(4, size.width() - QFontMetrics(f).horizontalAdvance(caption.section('\n', 0, 0)) - 104));
    return b;
}

// Runs from showEvent's timer, when resizeEvent has given pnMenu the width the buttons are
// measured from. If the departments cannot be read, the list is empty and the column stays without
// buttons.
void TfmSetMenu::WMLoadControls()
{
    const SiteSettings& s = dm->settings();
    QWidget* column = pnMenu->widget();
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    QList<DepartmentItem> departments;
    try {
        departments = Catalogue::departments(dm->conx());
    } catch (const std::exception& error) {
        failed(error);
    }
    // The buttons fill the column beside its scroll bar.
    const int scrollBar = pnMenu->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pnMenu);
    // Takes off the layout's margins of 10 on each side and the scroll bar: a column 210 wide with
    // a bar of 16 gives buttons 174 wide.
    const QSize size(pnMenu->width() - 20 - scrollBar, s.menuButtons.height);
    // The column's arrows move it by whole buttons.
    stepByWholeButtons(pnMenu, Qt::Vertical, size.height() + layout->spacing());
    for (const DepartmentItem& d : departments) {
        TouchButton* b = menuButton(column, wrapText(Catalogue::captionText(d.description), 16), d.id, d.glyph, size,
                                    s.menuButtons.fontSize);
        b->setObjectName(QStringLiteral("department%1").arg(d.id));
        b->setProperty("department", d.description); // shown as plain text over the products
        layout->insertWidget(layout->count() - 1, b);
        connect(b, &TouchButton::clicked, this, [this, id = d.id] { SelectDepartmentClick(id); });
    }
}

void TfmSetMenu::SelectDepartmentClick(int department)
{
    // The department whose products are shown stands out in the column, and its name stands
    // over the products (the column may be scrolled away from it).
    QString name;
    for (TouchButton* b : pnMenu->widget()->findChildren<TouchButton*>()) {
        b->setColours(b->tag() == department ? std::optional<QColor>(kChosenDepartment) : std::nullopt, std::nullopt);
        if (b->tag() == department)
            name = b->property("department").toString();
    }
    // Direct children only: deleting a widget deletes what is inside it, and a recursive list
    // would delete those twice. The product buttons can go at once because this runs from a
    // department button's click.
    qDeleteAll(pnCenter->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* title = new QLabel(name, pnCenter);
    title->setObjectName(QStringLiteral("lbDepartment"));
    title->setTextFormat(Qt::PlainText);
    setFontPixelSize(title, 22);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    setColours(title, {{QPalette::WindowText, Qt::white}});
    // A child added to a parent that is already visible stays hidden until it is shown.
    title->show();
    QList<ProductItem> products;
    try {
        products = Catalogue::counterProducts(dm->conx(), department);
    } catch (const std::exception& error) {
        failed(error);
    }
    const SiteSettings& s = dm->settings();
    const QSize square(s.productButtons.height, s.productButtons.height);
    for (const ProductItem& p : products) {
        const QString caption =
            wrapText(Catalogue::captionText(p.description), 16) + QLatin1Char('\n') + ftsDecimal(p.price, 2);
        TouchButton* b = menuButton(pnCenter, caption, p.id, p.glyph, square, s.productButtons.fontSize);
        b->setObjectName(QStringLiteral("product%1").arg(p.id));
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        b->show();
        connect(b, &TouchButton::clicked, this, [this, id = p.id, style = p.style] { SelectProductClick(id, style); });
    }
    placeProducts();
}

void TfmSetMenu::placeProducts()
{
    // The department's name on top, then the buttons left to right, a new row when the next
    // button does not fit: margins 10 left and right, 5 on top.
    const int available = pnCenterBox->viewport()->width();
    auto* title = pnCenter->findChild<QLabel*>(QStringLiteral("lbDepartment"), Qt::FindDirectChildrenOnly);
    const int top = title ? 40 : 0;
    if (title)
        title->setGeometry(10, 6, available - 20, top - 6);
    int x = 0, y = top, rowHeight = 0;
    for (QWidget* b : pnCenter->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (b == title)
            continue;
        const QSize size = b->size();
        // With 640 available, buttons of 150 take 170 each: the third ends at 510, and a fourth
        // would need 680, so it starts a new row. A button wider than the area still gets a row to
        // itself.
        if (x > 0 && x + 10 + size.width() + 10 > available) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        b->move(x + 10, y + 5);
        x += 10 + size.width() + 10;
        rowHeight = std::max(rowHeight, 5 + size.height());
    }
    // The scroll area does not resize its widget, so this size is what sets the scroll range.
    pnCenter->resize(available, y + rowHeight + 5);
}

// Turns a tap into stored lines according to the product's style. talid stays -1 until the main
// line is stored, so a dialog closed without a choice adds nothing and skips the reload.
void TfmSetMenu::SelectProductClick(int productKey, int style)
{
    int talid = -1;
    try {
        // Outside the menu hours a meal product is sold like a standard one, with no dialog; the
        // clock is read at the tap.
        if (style == psMenuOption && !SetMenuOrder::ValidMenuHours(QDateTime::currentDateTime()))
            style = psStandard;
        if (style == psMultiSize) {
            const int size = SelectProductSize(productKey);
            if (size != psNone)
                talid = SetMenuOrder::addUpdateProduct(dm->conx(), fTAID, productKey, size, 0, talid);
        } else if (style == psMenuOption) {
            TCompoundArray choices;
            const int option = SelectMenu(productKey, choices);
            if (option != psNone) {
                // The main line goes in first because its key ties the rest to it: ingredient
                // changes are stored under talid, and a side or drink is added as a product of its
                // own with the same option and with talid as the line it belongs to. A choice with
                // neither key above 0 is passed over.
                talid = SetMenuOrder::addUpdateProduct(dm->conx(), fTAID, productKey, option, 0, talid);
                for (const TCompoundRecord& choice : choices) {
                    if (choice.PID == 0 && choice.IID > 0)
                        SetMenuOrder::addUpdateIngredient(dm->conx(), talid, choice);
                    else if (choice.PID > 0)
                        SetMenuOrder::addUpdateProduct(dm->conx(), fTAID, choice.PID, option, talid, -1);
                }
            }
        } else {
            talid = SetMenuOrder::addUpdateProduct(dm->conx(), fTAID, productKey, psRegularProduct, 0, talid);
        }
        if (talid > 0)
            ReloadTransactionLines();
    } catch (const std::exception& error) {
        failed(error);
        // Lines stored before the failure remain in the order, so the grids are read again to show
        // them.
        ReloadTransactionLines();
    }
}

// Reads the whole order into a local first, so a failed read leaves the grids and fTotal as they
// were.
void TfmSetMenu::ReloadTransactionLines()
{
    SetMenuOrder::Lines lines;
    try {
        lines = SetMenuOrder::load(dm->conx(), fTAID);
    } catch (const std::exception& error) {
        failed(error);
        return;
    }
    sgLines->setRowCount(int(lines.rows.size()));
    for (int row = 0; row < lines.rows.size(); ++row)
        setRow(sgLines, row, lines.rows[row]);
    // From three rows on, the first two stay in view above the list.
    const bool fixedRows = lines.rows.size() > 2;
    sgFixed->setRowCount(fixedRows ? 2 : 0);
    // sgLines holds all the rows, and the two shown in sgFixed are hidden in it: of three rows, it
    // shows just the last. The flag is set for every row so that the first two come back when a
    // void leaves two rows or fewer.
    for (int row = 0; row < sgLines->rowCount(); ++row)
        sgLines->setRowHidden(row, fixedRows && row < 2);
    if (fixedRows)
        for (int row = 0; row < 2; ++row)
            setRow(sgFixed, row, lines.rows[row]);
    fitRows(sgLines);
    keepNewestLinesInView();
    fTotal = lines.total;
    lbTotal->setText(QStringLiteral("EUR ") + fts(fTotal, 2, true) + (m_paid ? QStringLiteral(" paid") : QString()));
    cmConfirmOrder->setEnabled(!m_paid && fTotal != Currency());
}

void TfmSetMenu::keepNewestLinesInView()
{
    // Rows differ in height (a long description wraps): the list itself knows when it overflows.
    sgLines->scrollToBottom();
}

void TfmSetMenu::cmNoteClick()
{
    if (m_menuLine <= 0)
        return;
    ShowLineNotes(m_menuLine);
    ReloadTransactionLines(); // the note stands under its line
}

void TfmSetMenu::cmVoidLineClick()
{
    if (m_menuLine <= 0)
        return;
    try {
        // The same list serves the question and the void, so what is voided is what the question
        // was asked about. An answer other than 6 leaves the lines alone.
        const QList<int> lines = SetMenuOrder::linesToVoid(dm->conx(), m_menuLine);
        if (lines.isEmpty())
            return;
        if (AskDialog(this, SetMenuOrder::voidQuestion(dm->conx(), lines)) != 6)
            return;
        SetMenuOrder::voidLines(dm->conx(), lines, fOpID);
    } catch (const std::exception& error) {
        failed(error);
    }
    ReloadTransactionLines();
}

void TfmSetMenu::printDue(int orderKey)
{
    // Only what the order has due is produced: an output not recorded cannot be claimed.
    for (const PendingOutputs::Kind kind : {PendingOutputs::PrepTicket, PendingOutputs::Receipt}) {
        // The try stands inside the loop, so a prep ticket that fails does not keep the receipt
        // from being produced.
        try {
            produceOutput(orderKey, kind);
        } catch (const std::exception& error) {
            DebugOut(QStringLiteral("Order %1: output %2 still due: %3")
                         .arg(orderKey)
                         .arg(kind)
                         .arg(QString::fromStdString(error.what())),
                     0);
            DlgError(QString::fromStdString(error.what()));
        }
    }
}

// Gives the order its new status and closes the screen. m_busy turns away a second tap while the
// first is still at work; it is released on failure, and after success the screen closes with it
// set.
void TfmSetMenu::cmSuspendOrderClick()
{
    if (m_busy || m_paid)
        return;
    m_busy = true;
    try {
        // The status and the prep ticket's record are written together or not at all. Printing
        // starts after the commit, so a printer failure cannot undo them.
        Sql::inTransaction(dm->conx(), [&] {
            SetMenuOrder::setStatus(dm->conx(), fTAID, taStaffTaken);
            PendingOutputs::record(dm->conx(), fTAID, {PendingOutputs::PrepTicket}, dm->settings().tillName);
        });
    } catch (const std::exception& error) {
        failed(error);
        m_busy = false;
        return;
    }
    printDue(fTAID);
    accept();
}

// Ends the order through payment. When payment does not go through, the screen stays open with its
// order, and m_busy is released so that it can be tried again.
void TfmSetMenu::cmConfirmOrderClick()
{
    if (m_busy || m_paid || fTotal == Currency())
        return;
    m_busy = true;
    const int order = fTAID;
    const QString till = dm->settings().tillName;
    // The callback marks the order paid and records both outputs on the connection ProcessPayment
    // hands it. It holds copies of the key and the till name, so it does not depend on this
    // screen.
    const bool paid = ProcessPayment(order, fTotal, [order, till](const QSqlDatabase& db) {
        SetMenuOrder::setStatus(db, order, taPaidLocally);
        PendingOutputs::record(db, order, {PendingOutputs::PrepTicket, PendingOutputs::Receipt}, till);
    });
    m_busy = false;
    if (!paid)
        return;
    printDue(order);
    accept();
}

// A paid order or one with a zero total is left without a question; otherwise an answer other than
// 6 keeps the screen open. reject makes ShowSetMenu return false.
void TfmSetMenu::cmRestartClick()
{
    // "Cancel" stands just below "Confirm & Pay": an order with something to pay is left only
    // when asked.
    if (!m_paid && fTotal != Currency() &&
        DlgAsk(QStringLiteral("Discard order #%1 (%2)?")
                   .arg(PaymentStore::orderNumber(dm->conx(), fTAID))
                   .arg(fts(fTotal, 2, true))) != 6)
        return;
    // The order and its lines stay stored as they are: every line and void was committed when
    // it was made, and an order left open is swept by the stale-order cleanup and the day end.
    reject();
}

// orderKey goes in as an existing order, or as 0 or below for a new one, and is assigned only when
// the screen is accepted. Closing a paid order's screen returns false as well.
bool ShowSetMenu(QWidget* area, int operatorKey, int& orderKey)
{
    // An order resumed from the board may have been deleted on another till meanwhile: lines
    // written to it would belong to no order.
    if (orderKey > 0 && !SetMenuOrder::exists(dm->conx(), orderKey)) {
        DlgWarning(QStringLiteral("This order no longer exists"));
        return false;
    }
    const bool paid = orderKey > 0 && SetMenuOrder::isPaid(dm->conx(), orderKey);
    int tableNo = -1;
    // A paid order's place is settled: it is only shown.
    const int option = paid ? soNone : EatInOrOut(area, orderKey, tableNo);
    // For an unpaid order soNone means that no service option was chosen, and the screen is not
    // opened. For a paid order it is the value set above and no reason to stop.
    if (option == soNone && !paid)
        return false;
    TfmSetMenu screen(area, operatorKey, orderKey, option, tableNo);
    if (screen.exec() != QDialog::Accepted)
        return false;
    orderKey = screen.orderKey();
    return true;
}
