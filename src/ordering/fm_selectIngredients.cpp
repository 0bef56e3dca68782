/*
 * Lets the user leave out ingredients of a product or ask for extra, and shows what that adds to
 * the price. The choices are loaded once into m_choices, which is the single source for the table:
 * a tap changes it through tapCell, and showRows then redraws the rows and the price from it.
 * SelectIngredients runs the dialog and hands the result over on Confirm alone, so closing it
 * discards the changes.
 */
#include "ordering/fm_selectIngredients.h"

#include "common/uUtils.h"
#include "data/dm_main.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The values are the table's column indices, so their order is the display order and their number
// must match setColumnCount(6).
enum Column { colPiid, colIid, colDescription, colInclude, colExtra, colPrice };

// "Extra available": an outlined plus as large as the other marks, so it reads as a control.
QIcon extraOffered()
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x6E, 0x7B, 0x8B), 3));
    // With a pen 3 wide, the circle reaches from 1.5 to 38.5, so it stays inside the 40-pixel
    // picture without being cut off.
    painter.drawEllipse(QRectF(3, 3, 34, 34));
    painter.drawLine(QPointF(20, 11), QPointF(20, 29));
    painter.drawLine(QPointF(11, 20), QPointF(29, 20));
    return QIcon(picture);
}

} // namespace

// The choices are loaded before any widget exists. Whatever the load throws leaves the constructor
// and passes through SelectIngredients to its caller.
TfmSelectIngredients::TfmSelectIngredients(int productKey, QWidget* parent)
    : QDialog(parent), fProductID(productKey), m_choices(IngredientChoices::load(dm->conx(), productKey))
{
    setObjectName(QStringLiteral("fmSelectIngredients"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(600, 600);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Branding::current()}});

    auto* layout = new QVBoxLayout(this);
    sg = new QTableWidget(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->setColumnCount(6);
    sg->horizontalHeader()->hide();
    sg->verticalHeader()->hide();
    sg->verticalHeader()->setDefaultSectionSize(48);
    // Taps are handled by tapCell, so a selection highlight or an editor opening in a cell would
    // just get in the way.
    sg->setSelectionMode(QAbstractItemView::NoSelection);
    sg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg->setShowGrid(false);
    sg->setIconSize(QSize(40, 40));
    QFont gridFont(QStringLiteral("Segoe UI"));
    gridFont.setPixelSize(16);
    sg->setFont(gridFont);
    // Keys and price are kept in the table but not shown.
    for (int c : {colPiid, colIid, colPrice})
        sg->setColumnHidden(c, true);
    sg->setColumnWidth(colInclude, 70);
    sg->setColumnWidth(colExtra, 70);
    // The description takes the width that the two 70-pixel mark columns leave over.
    sg->horizontalHeader()->setSectionResizeMode(colDescription, QHeaderView::Stretch);
    layout->addWidget(sg, 1);
    connect(sg, &QTableWidget::cellClicked, this, &TfmSelectIngredients::tapCell);

    lbLinePrice = new QLabel(this);
    lbLinePrice->setObjectName(QStringLiteral("lbLinePrice"));
    setColours(lbLinePrice, {{QPalette::WindowText, Qt::white}});
    setFontPointSize(lbLinePrice, 16);
    layout->addWidget(lbLinePrice);

    auto* buttons = new QHBoxLayout;
    cmConfirm = new QPushButton(QStringLiteral("Confirm\r\nIngredients"), this);
    cmConfirm->setObjectName(QStringLiteral("cmConfirm"));
    cmConfirm->setAccessibleName(QStringLiteral("Confirm Ingredients"));
    cmClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close"), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    cmClose->setAccessibleName(QStringLiteral("Close"));
    for (QPushButton* b : {cmConfirm, cmClose}) {
        b->setFixedSize(200, 80);
        setFontPixelSize(b, 18);
    }
    buttons->addWidget(cmConfirm);
    buttons->addStretch();
    buttons->addWidget(cmClose);
    layout->addLayout(buttons);
    connect(cmConfirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmClose, &QPushButton::clicked, this, &QDialog::reject);

    showRows();
}

void TfmSelectIngredients::showRows()
{
    // Row 0 is the heading with the product's name, so ingredient i stands in table row i + 1.
    sg->setRowCount(int(m_choices.rows.size()) + 1);
    sg->setItem(0, colDescription, new QTableWidgetItem(m_choices.productDescription));
    const QIcon included = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon leftOut = style()->standardIcon(QStyle::SP_DialogCancelButton);
    const QIcon extra = style()->standardIcon(QStyle::SP_ArrowUp);
    const QIcon noExtra = extraOffered();
    for (int i = 0; i < m_choices.rows.size(); ++i) {
        const IngredientChoices::Row& r = m_choices.rows[i];
        const int row = i + 1;
        // The two mark columns show an icon without text; their "Y" or "N" is kept under
        // Qt::UserRole. setItem gives the item to the table, which deletes the one it replaces, so
        // redrawing does not pile up items.
        auto cell = [&](int column, const QString& text, const QIcon& icon = {}) {
            auto* item = new QTableWidgetItem(icon, column == colInclude || column == colExtra ? QString() : text);
            item->setData(Qt::UserRole, text);
            item->setTextAlignment(Qt::AlignCenter);
            sg->setItem(row, column, item);
        };
        cell(colPiid, QString::number(r.piid));
        cell(colIid, QString::number(r.iid));
        auto* description = new QTableWidgetItem(r.description);
        sg->setItem(row, colDescription, description);
        // "Y" and "N" get a mark; any other value leaves the cell blank.
        cell(colInclude, r.include,
             r.include == QLatin1String("Y")   ? included
             : r.include == QLatin1String("N") ? leftOut
                                               : QIcon());
        // Here "N" also gets a picture, the outlined plus, because it stands for an extra that can
        // still be chosen.
        cell(colExtra, r.extra,
             r.extra == QLatin1String("Y")   ? extra
             : r.extra == QLatin1String("N") ? noExtra
                                             : QIcon());
        cell(colPrice, fts(r.extraPrice, 2));
    }
    CalculateLinePrice();
}

void TfmSelectIngredients::tapCell(int row, int column)
{
    // Skips the heading and maps back to the list: with 3 ingredients, rows 1 to 3 are accepted
    // and become 0 to 2.
    if (row < 1 || row > m_choices.rows.size())
        return;
    if (column == colInclude)
        m_choices.clickInclude(row - 1);
    else if (column == colExtra)
        m_choices.clickExtra(row - 1);
    else
        return;
    // Redraws the whole table, so whatever the click changed in m_choices appears together with
    // the new price.
    showRows();
}

void TfmSelectIngredients::CalculateLinePrice()
{
    lbLinePrice->setText(QStringLiteral("Additional Price: ") + fts(m_choices.additionalPrice(), 2));
}

bool SelectIngredients(int productKey, TCompoundArray& choices)
{
    // Cleared first, so after a false return the caller holds an empty list and not choices from
    // an earlier product.
    choices.clear();
    TfmSelectIngredients dialog(productKey, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choices = dialog.choices().result();
    return true;
}
