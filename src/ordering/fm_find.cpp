/*
 * Lets the user find a product by typing part of its name and adds it to an order. The dialog
 * itself only reads: showEvent loads the product list into fProducts, and each search then filters
 * that list without another query. Typing reaches eb1Change, which restarts the timer tm1, and its
 * timeout refills the grid through tm1Timer. FindProduct runs the dialog and writes the order line
 * after it has been accepted.
 */
#include "ordering/fm_find.h"

#include "common/uDialogs.h"
#include "data/dm_main.h"
#include "ordering/ProductSearch.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/QN40StringGrid.h"
#include "widgets/TouchInput.h"
#include "widgets/TouchStyle.h"
#include "widgets/WidgetLook.h"
#include "widgets/fm_translucent.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfmFind::TfmFind(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmFind"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(665, 660);
    auto* layout = new QVBoxLayout(this);

    eb1 = new QLineEdit(this);
    eb1->setObjectName(QStringLiteral("eb1"));
    eb1->setAccessibleName(QStringLiteral("Product name"));
    eb1->setAlignment(Qt::AlignCenter);
    setFontPixelSize(eb1, 27);
    eb1->installEventFilter(this);
    layout->addWidget(eb1);

    sg1 = new TQN40StringGrid(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1->verticalHeader()->setDefaultSectionSize(TouchStyle::kFingerPixels);
    sg1->setFont(QFont(QStringLiteral("Tahoma"), 16));
    TAdvColumn pid;
    pid.DBColumn = pid.Caption = QStringLiteral("PID");
    // Width 0 keeps the key out of sight, yet it stays in the row, where selectedProduct reads it
    // by column name.
    pid.Width = 0;
    TAdvColumn product;
    product.DBColumn = product.Caption = QStringLiteral("Product");
    product.Width = 400;
    product.CanSelect = true;
    sg1->setColumns({pid, product});
    sg1->setFlexibleColumn(1);
    layout->addWidget(sg1, 1);

    keyboard = new OnScreenKeyboard(this);
    keyboard->setTarget(eb1);
    keyboard->setEnterKey(false);
    keyboard->setMinimumHeight(5 * TouchStyle::kFingerPixels + 4 * 4); // five rows of keys
    layout->addWidget(keyboard);

    auto* buttons = new QHBoxLayout;
    cmOk = new QPushButton(QStringLiteral("Ok"), this);
    cmOk->setObjectName(QStringLiteral("cmOk"));
    cmCancel = new QPushButton(QStringLiteral("Back"), this);
    cmCancel->setObjectName(QStringLiteral("cmCancel"));
    for (QPushButton* b : {cmOk, cmCancel}) {
        b->setAccessibleName(b->text());
        b->setMinimumSize(160, 64);
        // Without focus on the buttons, a tap on one leaves the cursor in the text box.
        b->setFocusPolicy(Qt::NoFocus);
        setFontPixelSize(b, 22);
    }
    buttons->addWidget(cmOk);
    buttons->addStretch();
    buttons->addWidget(cmCancel);
    layout->addLayout(buttons);

    tm1 = new QTimer(this);
    tm1->setSingleShot(true);
    connect(tm1, &QTimer::timeout, this, &TfmFind::tm1Timer);
    connect(eb1, &QLineEdit::textChanged, this, &TfmFind::eb1Change);
    connect(cmOk, &QPushButton::clicked, this, &TfmFind::cmOkClick);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double tap on a row works like Ok, but without a selected product it does nothing instead
    // of showing an error.
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (selectedProduct() > 0)
            accept();
    });
}

void TfmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    fProducts = ProductSearch::searchableProducts(dm->conx());
    // Setting the text fires eb1Change, which starts the half-second wait. The direct call after
    // it fills the grid at once and stops that timer, so the list is not built twice.
    eb1->setText(ProductSearch::Placeholder);
    tm1Timer();
    eb1->selectAll();
    eb1->setFocus();
}

// The filter sees the press or key before the box does, so the first character lands in an emptied
// box. The event is passed on, not consumed.
bool TfmFind::eventFilter(QObject* watched, QEvent* event)
{
    // The first touch in the box clears the placeholder.
    if (watched == eb1 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) &&
        eb1->text() == ProductSearch::Placeholder)
        eb1->clear();
    return QDialog::eventFilter(watched, event);
}

void TfmFind::eb1Change()
{
    const QColor text =
        eb1->text() == ProductSearch::Placeholder ? QColor(Qt::lightGray) : palette().color(QPalette::WindowText);
    setColours(eb1, {{QPalette::Text, text}});
    // Each change starts the 500 ms wait afresh, so the grid is refilled once typing pauses and
    // not at every key.
    tm1->stop();
    tm1->start(500);
}

void TfmFind::tm1Timer()
{
    tm1->stop();
    sg1->ClearData();
    for (const auto& [pid, description] : ProductSearch::matching(fProducts, eb1->text()))
        sg1->AddDataRow({QString::number(pid), description});
    // The first match is selected after each refill, so Ok takes the top row unless another is
    // chosen. Column 1 is used because column 0 has no width.
    sg1->setCurrentCell(0, 1);
}

// Callers treat only a key above 0 as a selection.
int TfmFind::selectedProduct() const { return sg1->CellAsInt32(QStringLiteral("PID"), -1, 0); }

void TfmFind::cmOkClick()
{
    if (selectedProduct() > 0)
        accept();
    else
        DlgError(QStringLiteral("No Prodduct Selected"));
}

bool FindProduct(QWidget* mainWindow, int orderKey)
{
    // Declared before the dialog, the veil is destroyed after it and so stays behind it the whole
    // time, including during an error message.
    TfmTranslucent veil(mainWindow);
    if (mainWindow)
        veil.setGeometry(mainWindow->geometry());
    veil.show();
    TfmFind dialog(mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is closed but still exists, so its grid can be read. It must not be moved into a
    // narrower scope than this call.
    const int productKey = dialog.selectedProduct();
    if (productKey <= 0)
        return false;
    // A failed write becomes a message and false, so a result of true means that the order has
    // gained a line.
    try {
        ProductSearch::addToOrder(dm->conx(), orderKey, productKey);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}
