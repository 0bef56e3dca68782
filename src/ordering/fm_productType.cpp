/*
 * Runs the department screen and turns a tap into a result code plus an order key.
 * ShowProductTypes opens the screen, WMLoadControls fills it from settings and catalogue, and a
 * choice passes through cmButtonClick, which stores the tag and makes sure an order row is there
 * before the screen closes. fTAID carries the order throughout; a value below 1 means there is
 * none. Leaving differs by logon: staff go back with the order intact, while a customer's order is
 * cancelled and the idle prompt decides whether the screen stays open.
 */
#include "ordering/fm_productType.h"

#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "ordering/ButtonGrid.h"
#include "ordering/Catalogue.h"
#include "ordering/OrderStorage.h"
#include "ordering/ScreenResults.h"
#include "ordering/fm_startNewTransaction.h"
#include "widgets/CustomerDisplayHost.h"
#include "widgets/TouchButton.h"

#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace {
// Tag of the blank buttons that hold a grid cell open. They are not connected to cmButtonClick, so
// this value does not come back as a choice.
constexpr int kFiller = 99999999;
// Fixed tags and department ids share fResult, so this value must stay distinct from any
// department id.
constexpr int kWizard = 10001;

} // namespace

TfmProductType::TfmProductType(QWidget* area, int orderKey, CustomerDisplayHost* display)
    : ButtonScreen(area, QStringLiteral("fmProductType")), fDisplay(display)
{
    fTAID = orderKey;
    // The wizard button stays hidden until WMLoadControls has read whether it is enabled.
    cm3Step = insertButton(0, new TouchButton(QStringLiteral("3-Step Sandwich")));
    cm3Step->setObjectName(QStringLiteral("cm3Step"));
    cm3Step->setTag(kWizard);
    cm3Step->hide();
    LMDSpeedButton2 = insertButton(1, new TouchButton(QStringLiteral("Favourites")));
    LMDSpeedButton2->setObjectName(QStringLiteral("LMDSpeedButton2"));
    LMDSpeedButton2->setTag(Catalogue::Favourites);
    for (TouchButton* b : {cm3Step, LMDSpeedButton2})
        connect(b, &TouchButton::clicked, this, [this, b] { cmButtonClick(b->tag()); });

    cmFind = bottomButton("cmFind", QStringLiteral("Find"), QStyle::SP_FileDialogContentsView);
    cmCancel = bottomButton("cmCancel", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    connect(cmFind, &QPushButton::clicked, this, [this] { cmButtonClick(ProductTypeResult::Search); });
    connect(cmCancel, &QPushButton::clicked, this, &TfmProductType::cmCancelClick);
}

void TfmProductType::resizeEvent(QResizeEvent* event)
{
    ButtonScreen::resizeEvent(event);
    // The bottom 116 pixels are kept free for the two buttons, which stand 216 apart: at a width
    // of 1024, Cancel starts at 808 and Find at 592.
    sBox->setGeometry(0, 0, width(), height() - 116);
    cmCancel->move(width() - 216, height() - 108);
    cmFind->move(width() - 432, height() - 108);
}

bool TfmProductType::isCustomer() const { return dm->LogonType() == ltCustomer; }

void TfmProductType::WMLoadControls()
{
    const SiteSettings& settings = dm->settings();
    // A missing entry reads as "0", so the wizard is off unless the setting is exactly 1.
    const bool wizard =
        sti(readIniString(QStringLiteral("Setup"), QStringLiteral("3StepEnabled"), QStringLiteral("0")), 0) == 1;
    cm3Step->setVisible(wizard);
    LMDSpeedButton2->setVisible(true);

    // The width gives the upper limit. If 6 columns fit and the stored positions use 4, the grid
    // gets 4; if they use 1 or none, it keeps 6.
    int columns = ButtonGrid::columnsFor(boxWidth(), settings.menuButtons.width);
    try {
        const QList<DepartmentItem> departments = Catalogue::departments(dm->conx());
        QList<int> positions;
        for (const DepartmentItem& d : departments)
            positions << d.button;
        // A layout laid out in rows by head office keeps its rows, spread over the width.
        if (const int used = ButtonGrid::columnsUsed(positions); used > 1)
            columns = std::min(columns, used);
        int previousRow = 1, previousColumn = 1;
        for (const DepartmentItem& d : departments) {
            // The gap is measured from the previous department's cell, which is why both previous
            // values are updated after the fillers are added.
            const int fillers = ButtonGrid::fillersBefore(d.button, previousRow, previousColumn, columns);
            for (int i = 0; i < fillers; ++i) {
                TouchButton* filler = addButton(QString(), kFiller, QString(), std::nullopt, -1);
                filler->setFiller(true);
                filler->setObjectName(QString());
            }
            previousRow = ButtonGrid::rowIndex(d.button);
            previousColumn = ButtonGrid::columnIndex(d.button);
            TouchButton* b =
                addButton(Catalogue::captionText(d.description), d.id, d.glyph, d.colours.background, d.colours.font);
            connect(b, &TouchButton::clicked, this, [this, b] { cmButtonClick(b->tag()); });
        }
    } catch (const std::exception& error) {
        // Loading stops at the error but the screen goes on: buttons added so far are still
        // placed, and Find and Cancel keep working.
        DlgError(QString::fromStdString(error.what()));
    }
    placeButtons(settings.menuButtons, 64, true, columns);

    // A customer without an order meets the idle prompt before choosing anything. Staff skip it,
    // and their Cancel becomes Back because it keeps the order.
    if (isCustomer()) {
        if (fTAID < 1 && !idlePrompt())
            done(ResultCancel);
    } else {
        if (fDisplay)
            fDisplay->showCustomerDisplay();
        cmCancel->setText(QStringLiteral("Back"));
        cmCancel->setAccessibleName(QStringLiteral("Back"));
        cmCancel->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    }
}

void TfmProductType::ensureOrder()
{
    // An existing order is reused, so repeated calls do not create a second row.
    if (fTAID > 0)
        return;
    try {
        fTAID = OrderStorage::createOrder(dm->conx());
    } catch (const std::exception& error) {
        // Still below 1, so the key cannot be mistaken for a real order and a later call would try
        // again.
        fTAID = -1;
        DebugOut(QStringLiteral("Order not created: ") + QString::fromStdString(error.what()), 0);
        DlgError(QString::fromStdString(error.what()));
    }
}

void TfmProductType::cmButtonClick(int tag)
{
    fResult = tag;
    // Must come before accept(): ShowProductTypes copies fTAID as soon as exec() returns.
    ensureOrder();
    accept();
}

bool TfmProductType::idlePrompt() { return ShowStartNewTransaction(fParentControl, fDisplay) == 1; }

void TfmProductType::cmCancelClick()
{
    // Staff leave the order untouched; just the mirrored display is taken down.
    if (!isCustomer()) {
        if (fDisplay) {
            fDisplay->returnToLeftMonitor();
            fDisplay->hideCustomerDisplay();
        }
        done(ResultBack);
        return;
    }
    // A customer walking away: the abandoned order is cancelled and the idle prompt returns.
    if (fTAID > 0) {
        try {
            OrderStorage::cancelOrder(dm->conx(), fTAID);
        } catch (const std::exception& error) {
            DlgError(QString::fromStdString(error.what()));
        }
        // Reset even when cancelling failed, so the next choice starts a new order. If the prompt
        // is answered with 1, this same screen stays open for it.
        fTAID = 0;
    }
    if (!idlePrompt())
        done(ResultCancel);
}

int ShowProductTypes(QWidget* area, int& orderKey, CustomerDisplayHost* display)
{
    // In set-menu mode no screen is built, no order is created and orderKey keeps its value.
    if (dm->settings().setMenuOnly)
        return ProductTypeResult::SetMenu;
    TfmProductType screen(area, orderKey, display);
    const int answer = screen.exec();
    if (answer == QDialog::Accepted) {
        orderKey = screen.fTAID;
        return screen.fResult;
    }
    if (answer == TfmProductType::ResultCancel) {
        orderKey = 0;
        return ProductTypeResult::Cancelled;
    }
    // Back hands over the key but no choice. Any other closing result also ends as Done, with
    // orderKey unchanged.
    if (answer == TfmProductType::ResultBack)
        orderKey = screen.fTAID;
    return ProductTypeResult::Done;
}
