/*
 * Shows either one product with picture and remarks, or the ingredients and price of a composed
 * order line. One dialog class serves both: the constructor builds the widgets for both uses, then
 * the display type decides which are hidden, how the buttons are captioned and which loader fills
 * the rest. The dialog only reads from the database; the three functions at the end run it
 * modally, and two of them turn the button pressed into a result for the caller to act on.
 */
#include "ordering/fm_productDetails.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "platform/AppPaths.h"
#include "widgets/PictureLoaders.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The display type decides what id means: a product key (PID) for dtShowSimpleProduct, an order
// line key (TALID) for the other two.
TfmProductDetails::TfmProductDetails(TDisplayType displayType, int id, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmProductDetails"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 560);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 14));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    auto* layout = new QVBoxLayout(this);
    lbProduct = new QLabel(this);
    lbProduct->setObjectName(QStringLiteral("lbProduct"));
    // A product name is shown literally; with automatic detection a QLabel could take one
    // containing markup as rich text.
    lbProduct->setTextFormat(Qt::PlainText);
    lbProduct->setAlignment(Qt::AlignCenter);
    lbProduct->setAutoFillBackground(true);
    lbProduct->setMinimumHeight(56);
    setColours(lbProduct, {{QPalette::Window, Branding::current()}, {QPalette::WindowText, Qt::white}});
    setFontPointSize(lbProduct, 22);
    layout->addWidget(lbProduct);

    imgProduct = new QLabel(this);
    imgProduct->setObjectName(QStringLiteral("imgProduct"));
    imgProduct->setAlignment(Qt::AlignCenter);
    layout->addWidget(imgProduct);
    mmRemarks = new QPlainTextEdit(this);
    mmRemarks->setObjectName(QStringLiteral("mmRemarks"));
    mmRemarks->setReadOnly(true);
    mmRemarks->setFrameShape(QFrame::NoFrame);
    layout->addWidget(mmRemarks, 1);
    lbDetails = new QListWidget(this);
    lbDetails->setObjectName(QStringLiteral("lbDetails"));
    lbDetails->setFrameShape(QFrame::NoFrame);
    layout->addWidget(lbDetails, 1);

    auto* buttons = new QHBoxLayout;
    // Builds a button without a caption, because the texts depend on the display type and are set
    // further down by the caption helper.
    auto makeButton = [this, buttons](const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QPushButton(style()->standardIcon(icon), QString(), this);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(200, 100);
        button->setIconSize(QSize(40, 40));
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
        return button;
    };
    cmOk = makeButton("cmOk", QStyle::SP_DialogApplyButton);
    buttons->addStretch();
    cmCancel = makeButton("cmCancel", QStyle::SP_DialogCancelButton);
    layout->addLayout(buttons);
    connect(cmOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto caption = [](QPushButton* b, const QString& text) {
        b->setText(text);
        // The line break that splits the caption over two rows becomes a space in the accessible
        // name: "Add\r\nto Order" is announced as "Add to Order".
        b->setAccessibleName(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    };
    if (displayType == dtShowSimpleProduct) {
        lbDetails->hide();
        caption(cmOk, QStringLiteral("Add\r\nto Order"));
        caption(cmCancel, QStringLiteral("Do not add\r\nto Order"));
        loadSimpleProduct(id);
        // Leaving here keeps the picture and remarks visible; the code below hides both for a
        // composed line.
        return;
    }
    mmRemarks->hide();
    imgProduct->hide();
    loadMultipartProduct(id);
    if (displayType == dtConfirmMultipartProduct) {
        caption(cmOk, QStringLiteral("Confirm"));
        caption(cmCancel, QStringLiteral("Cancel"));
    } else {
        caption(cmOk, QStringLiteral("Ok"));
        cmCancel->hide();
        // A hidden button takes no room in the layout. With this stretch in front and the earlier
        // one behind it, the remaining Ok button stands in the middle.
        buttons->insertStretch(0);
    }
}

void TfmProductDetails::loadSimpleProduct(int productKey)
{
    SqlCursor q(
        Sql::exec(dm->conx(), QStringLiteral("select * from TB_PRODUCTS where PID = :PID"), {{"PID", productKey}}));
    // An unknown key leaves the name and remarks empty; the dialog still opens.
    if (!q.next())
        return;
    lbProduct->setText(q.value(QStringLiteral("DESCRIPTION")).toString());
    mmRemarks->setPlainText(q.value(QStringLiteral("REMARKS")).toString());
    const QString glyph = q.value(QStringLiteral("GLYPH")).toString();
    QPixmap picture;
    // Without a file name, or when the file does not load, the picture label is hidden and the
    // remarks get its space.
    if (!glyph.isEmpty() &&
        LoadBitmapFromFile(AppPaths::programFolder() + QStringLiteral("Res/Glyphs/128/") + glyph, picture, 256, 256))
        imgProduct->setPixmap(picture);
    else
        imgProduct->hide();
}

void TfmProductDetails::loadMultipartProduct(int lineKey)
{
    lbDetails->clear();
    // Returns one row per ingredient of the line, in group order and, within a group, by LIID.
    // Product name and price belong to the line and so repeat on each row. The left join keeps the
    // ingredients when the line's product is not found; the inner joins mean that a line without
    // ingredients gives no rows.
    SqlCursor q(Sql::exec(dm->conx(),
                          QStringLiteral("select l.TALID, g.GID, g.DESCRIPTION as GRP, i.DESCRIPTION as PRD, t.PRICE, "
                                         "p.DESCRIPTION as PRODUCT, p.GLYPH from TB_GROUPS g\r\n"
                                         "  join TB_SUBGROUPS s on s.GID = g.GID\r\n"
                                         "  join TB_INGREDIENTS i on i.SGID = s.SGID\r\n"
                                         "  join TB_LINE_INGREDIENTS l on l.IID = i.IID and l.TALID = :ID\r\n"
                                         "  join TB_TRANSACTION_LINES t on t.TALID = l.TALID\r\n"
                                         "  left join TB_PRODUCTS p on p.PID = t.PID\r\n"
                                         " order by g.GID, l.LIID"),
                          {{"ID", lineKey}}));
    double price = 0;
    bool first = true;
    while (q.next()) {
        if (first)
            lbProduct->setText(q.value(QStringLiteral("PRODUCT")).toString());
        first = false;
        // Assigned, not added up: with two ingredients on a line priced 5.50, both rows carry 5.50
        // and the total shown is 5.50.
        price = q.value(QStringLiteral("PRICE")).toDouble();
        lbDetails->addItem(QStringLiteral("     ") + q.value(QStringLiteral("GRP")).toString() + QStringLiteral(": ") +
                           q.value(QStringLiteral("PRD")).toString());
    }
    // An empty entry sets the price apart from the ingredients.
    lbDetails->addItem(QString());
    lbDetails->addItem(QStringLiteral("     ") + QLocale().currencySymbol() + ftsDecimal(price, 2));
}

int ShowSimpleProductDetails(int productKey)
{
    TfmProductDetails dialog(dtShowSimpleProduct, productKey, QApplication::activeWindow());
    // Anything but an accepted dialog counts as 2, so the product is added only on an explicit Ok.
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

bool ConfirmMultipartProduct(int lineKey)
{
    TfmProductDetails dialog(dtConfirmMultipartProduct, lineKey, QApplication::activeWindow());
    // False leaves the decision with the caller; nothing is undone here.
    return dialog.exec() == QDialog::Accepted;
}

void ShowMultipartProduct(int lineKey)
{
    TfmProductDetails dialog(dtShowMultipartProduct, lineKey, QApplication::activeWindow());
    dialog.exec();
}
