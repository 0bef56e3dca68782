/*
 * Shows the products of one department, or the favourites, as buttons and adds the tapped one to
 * an order. ShowDepartment runs the screen; WMLoadControls reads the products and builds a button
 * for each, with the product key as its tag. A tap goes to cmButtonClick, which stores the line,
 * keeps the key in fResult and closes the screen, and ShowDepartment returns that key.
 */
#include "ordering/fm_showDepartment.h"

#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/dm_main.h"
#include "ordering/Catalogue.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_productDetails.h"
#include "widgets/TouchButton.h"
#include "widgets/WidgetLook.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

TfmShowDepartment::TfmShowDepartment(QWidget* area, int department, int orderKey)
    : ButtonScreen(area, QStringLiteral("fmShowDepartment"))
{
    fDID = department;
    fTAID = orderKey;

    pnDepartmentName = new QLabel(this);
    pnDepartmentName->setObjectName(QStringLiteral("pnDepartmentName"));
    pnDepartmentName->setTextFormat(Qt::PlainText);
    pnDepartmentName->setAutoFillBackground(true);
    setColours(pnDepartmentName, {{QPalette::Window, QColor(0, 112, 176)}, {QPalette::WindowText, Qt::white}});
    setFontPixelSize(pnDepartmentName, 21);

    cmScrollUp = bottomButton("cmScrollUp", QString(), QStyle::SP_ArrowUp, {75, 75});
    cmScrollUp->setAccessibleName(QStringLiteral("Up"));
    cmScrollDown = bottomButton("cmScrollDown", QString(), QStyle::SP_ArrowDown, {75, 75});
    cmScrollDown->setAccessibleName(QStringLiteral("Down"));
    LMDSpeedButton3 = bottomButton("LMDSpeedButton3", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    connect(cmScrollUp, &QPushButton::clicked, this, [this] { scroll(-1); });
    connect(cmScrollDown, &QPushButton::clicked, this, [this] { scroll(1); });
    connect(LMDSpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmShowDepartment::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so the positions set below are the ones that stay.
    ButtonScreen::resizeEvent(event);
    pnDepartmentName->setGeometry(0, 0, width(), 44);
    // The name takes 44 pixels above and the bottom buttons 116 below. At a height of 768 the
    // product area is 608 high and ends at 652, above the Cancel button at 660.
    sBox->setGeometry(0, 44, width(), height() - 44 - 116);
    cmScrollUp->move(16, height() - 91);
    cmScrollDown->move(107, height() - 91);
    LMDSpeedButton3->move(width() - 216, height() - 108);
}

// Only the sign of the argument counts: one call moves by one page. The scroll bar stops at its
// ends by itself.
void TfmShowDepartment::scroll(int pages)
{
    QScrollBar* bar = sBox->verticalScrollBar();
    bar->triggerAction(pages < 0 ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
}

void TfmShowDepartment::WMLoadControls()
{
    const SiteSettings& s = dm->settings();
    QList<ProductItem> products;
    try {
        pnDepartmentName->setText(Catalogue::departmentTitle(dm->conx(), fDID));
        // The favourites are no stored department: they have their own query, limited to the
        // configured number.
        products = fDID == Catalogue::Favourites ? Catalogue::favourites(dm->conx(), s.numberOfFavourites)
                                                 : Catalogue::products(dm->conx(), fDID);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    for (const ProductItem& p : products) {
        TouchButton* b =
            addButton(Catalogue::captionText(p.description), p.id, p.glyph, p.colours.background, p.colours.font);
        QString caption = b->text();
        // The text is dropped only when a picture is really there, so a product without one keeps
        // its name.
        if (!b->icon().isNull() && s.productButtonGlyphSuppressesText)
            caption.clear();
        // With the price shown, "Cola" at 2.5 gets the price on a second line; when the picture
        // has replaced the name, the price stands alone without a leading line break.
        if (s.productButtonShowPrice)
            caption += (caption.isEmpty() ? QString() : QStringLiteral("\r\n")) + ftsDecimal(p.price, 2);
        b->setText(caption);
        b->setToolTip(p.remarks);
        connect(b, &TouchButton::clicked, this, [this, b] { cmButtonClick(b); });
    }
    const bool sideways =
        s.productButtons.glyphLayout == GlyphLayout::Left || s.productButtons.glyphLayout == GlyphLayout::Right;
    placeButtons(s.productButtons, 16, sideways);
}

void TfmShowDepartment::cmButtonClick(TouchButton* button)
{
    // The tooltip holds the product's remarks and doubles as the sign that there are details to
    // show. Any answer but 1 returns to the buttons with nothing added; a product without remarks
    // is added straight away.
    if (!button->toolTip().isEmpty() && ShowSimpleProductDetails(button->tag()) != 1)
        return;
    fResult = button->tag();
    try {
        OrderStorage::addProductLine(dm->conx(), fTAID, fResult);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    accept();
}

int ShowDepartment(QWidget* area, int department, int orderKey)
{
    TfmShowDepartment screen(area, department, orderKey);
    // A cancelled screen gives 0, whatever fResult holds.
    return screen.exec() == QDialog::Accepted ? screen.fResult : 0;
}
