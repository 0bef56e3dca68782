/*
 * Runs the dialog in which a product is sold alone or as a meal, and turns what was tapped into
 * the option and the list of choices for the order line. SelectMenu opens the dialog and reads
 * option() and result() from it after it closes. The constructor loads the product with its sides
 * and drinks; from then on the checked state of the buttons is the record of the selection, and
 * fCArray holds the ingredient changes. Taps that change the selection end in CalculateLinePrice,
 * which reads that state afresh and sets both the price and whether the order can be added.
 */
#include "ordering/fm_selectMenu.h"

#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/Catalogue.h"
#include "ordering/fm_selectIngredients.h"
#include "widgets/TouchInput.h"
#include "widgets/WholeButtonSteps.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kHeaderColour(0xFF, 0xEB, 0xD7);
const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr int kStripMargin = 2 + 5; // a component button's left and right margins

// The Window colour shows because the label fills its own background, which lets cmMenuSizeClick
// grey a strip's header through the palette alone. The height of 34 is counted again in
// componentStrip, so the two have to change together.
QLabel* header(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setFixedHeight(34);
    setColours(label, {{QPalette::Window, kHeaderColour}, {QPalette::WindowText, Qt::black}});
    setFontPixelSize(label, 19);
    return label;
}

// A toggle button whose chosen state shows in the green of a chosen item.
QPushButton* choiceButton(QWidget* parent, const QString& name, const QString& caption, QSize size)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setStyleSheet(QStringLiteral("QPushButton:checked { background: #B0D901; border: 3px solid #5A7000; }"));
    b->setFixedSize(size);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Returns the first checked button under the strip, or null when nothing is chosen. The toggled
// handler in componentStrip keeps at most one checked, so the first is also the sole one.
QPushButton* pressedIn(const QWidget* strip)
{
    for (QPushButton* b : strip->findChildren<QPushButton*>())
        if (b->isChecked())
            return b;
    return nullptr;
}

} // namespace

TfmSelectMenu::TfmSelectMenu(int productKey, QWidget* parent) : QDialog(parent), fPID(productKey)
{
    setObjectName(QStringLiteral("fmSelectMenu"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    TouchInput::closeOnlyThroughButtons(*this);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, QColor(0x4F, 0x86, 0xC3)}});
    // As large as the room over the main window allows, whichever screen opened it.
    const QSize area = mainWindowArea().size();
    // Caps the size at 1010 by 760: an area of 1024 by 768 gives the full size, one of 800 by 600
    // gives 800 by 600. componentStrip divides height(), so the size has to be fixed before the
    // strips are built.
    setFixedSize(std::min(area.width(), 1010), std::min(area.height(), 760));
    move(placeOverMainWindow(size()));

    const SiteSettings& s = dm->settings();
    const QSize buttonSize(s.productButtons.width, s.productButtons.height);
    m_product = MealOptions::mealProduct(dm->conx(), fPID);
    const QString currency = QStringLiteral("EUR");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    Panel1 = header(this, "Panel1");
    // The product the meal is made of, then the Part's option title.
    Panel1->setText(QStringLiteral("   ") + m_product.description + QStringLiteral(":  ") + m_product.department +
                    QStringLiteral(" Option"));
    layout->addWidget(Panel1);

    auto* options = new QHBoxLayout;
    cmSingleProduct = choiceButton(this, QStringLiteral("cmSingleProduct"),
                                   Catalogue::captionText(m_product.department) + QStringLiteral(" Only\n") + currency +
                                       QLatin1Char(' ') + fts(m_product.prices.price),
                                   buttonSize);
    const QString section = QStringLiteral("SetMenu");
    cmRegularMenu = choiceButton(this, QStringLiteral("cmRegularMenu"),
                                 readIniString(section, QStringLiteral("MealOption1"), QStringLiteral("Regular Meal")) +
                                     QLatin1Char('\n') + currency + QLatin1Char(' ') + fts(m_product.prices.option2),
                                 buttonSize);
    cmLargeMenu = choiceButton(this, QStringLiteral("cmLargeMenu"),
                               readIniString(section, QStringLiteral("MealOption2"), QStringLiteral("Large Meal")) +
                                   QLatin1Char('\n') + currency + QLatin1Char(' ') + fts(m_product.prices.option3),
                               buttonSize);
    // A meal size with no price above zero is not offered, so a product with neither meal price
    // shows just its own button.
    cmRegularMenu->setVisible(m_product.prices.option2 > Currency());
    cmLargeMenu->setVisible(m_product.prices.option3 > Currency());
    // A QButtonGroup is exclusive by default: checking one option releases the others, and tapping
    // the checked one leaves it checked.
    auto* optionGroup = new QButtonGroup(this);
    for (QPushButton* b : {cmSingleProduct, cmRegularMenu, cmLargeMenu}) {
        setFontPixelSize(b, 19);
        optionGroup->addButton(b);
        options->addWidget(b);
        connect(b, &QPushButton::clicked, this, &TfmSelectMenu::cmMenuSizeClick);
    }
    options->addStretch();
    layout->addLayout(options);

    layout->addWidget(
        componentStrip(Panel4, "Panel4", Panel5, "Panel5", fp1, "fp1", m_product.sidesDepartment, m_sides));
    layout->addWidget(
        componentStrip(Panel7, "Panel7", Panel6, "Panel6", fp2, "fp2", m_product.drinksDepartment, m_drinks));
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("Ingredients"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    lbLinePrice = new QLabel(this);
    lbLinePrice->setObjectName(QStringLiteral("lbLinePrice"));
    lbLinePrice->setTextFormat(Qt::PlainText);
    setColours(lbLinePrice, {{QPalette::WindowText, Qt::white}});
    setFontPixelSize(lbLinePrice, 27);
    cmOk = new QPushButton(QStringLiteral("Add to\nOrder"), this);
    cmOk->setObjectName(QStringLiteral("cmOk"));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {SpeedButton1, cmOk, Button2}) {
        b->setFixedSize(180, 80);
        b->setAutoDefault(false);
        setFontPixelSize(b, 19);
    }
    bottom->addWidget(SpeedButton1);
    bottom->addStretch();
    bottom->addWidget(lbLinePrice);
    bottom->addStretch();
    bottom->addWidget(cmOk);
    bottom->addWidget(Button2);
    layout->addLayout(bottom);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfmSelectMenu::SpeedButton1Click);
    connect(cmOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // setChecked does not emit clicked, so the first update is called by hand. It comes last
    // because it reaches the strips, lbLinePrice and cmOk, which must all exist by then.
    cmSingleProduct->setChecked(true);
    cmMenuSizeClick();
}

// Makes a header over a sideways scrolling row of buttons, one for each component of the
// department, and returns the holder for the layout. The components are stored in the caller's
// list because captions and choices are looked up there later. A department without components
// hides the holder, so cmMenuSizeClick can show the box inside without anything appearing.
QWidget* TfmSelectMenu::componentStrip(QLabel*& head, const char* headerName, QScrollArea*& box, const char* boxName,
                                       QWidget*& strip, const char* stripName, int department,
                                       QList<MealComponent>& components)
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    head = header(holder, headerName);
    column->addWidget(head);
    box = new QScrollArea(holder);
    box->setObjectName(QLatin1String(boxName));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setWidgetResizable(false);
    column->addWidget(box);
    strip = new QWidget;
    strip->setObjectName(QLatin1String(stripName));
    box->setWidget(strip);

    QString departmentName;
    components = MealOptions::components(dm->conx(), department, &departmentName);
    head->setText(QStringLiteral("   ") + departmentName + QStringLiteral(" Option"));
    holder->setVisible(!components.isEmpty());

    const SiteSettings& s = dm->settings();
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // Both strips, their headers and scroll bars fit below the option buttons: on a small screen
    // the component buttons are made lower than the product buttons.
    const int fixedParts = 2 * 8 + 34 + s.productButtons.height + 80 + 5 * 4;
    // Half of what is left after the fixed parts, less the strip's own header, gap, scroll bar and
    // frame. With product buttons 100 high and 18 pixels for bar and frame, a height of 760 gives
    // (760 - 250) / 2 - 56 = 199, held at 100; a height of 480 gives 115 - 56 = 59, raised to 60.
    const int perStrip = (height() - fixedParts) / 2 - 34 - 4 - scrollBar - 2 * box->frameWidth();
    const QSize buttonSize(s.productButtons.width, std::clamp(perStrip, 60, s.productButtons.height));
    box->setFixedHeight(buttonSize.height() + 4 + scrollBar + 2 * box->frameWidth());
    // One row that scrolls sideways by whole buttons.
    const int pitch = buttonSize.width() + kStripMargin + 2;
    // Buttons 150 wide give a pitch of 159, so three of them stand at 2, 161 and 320 in a strip
    // 477 wide.
    strip->resize(pitch * int(components.size()), buttonSize.height() + 4);
    stepByWholeButtons(box, Qt::Horizontal, pitch);
    int x = 2;
    for (const MealComponent& c : components) {
        QPushButton* b = choiceButton(strip, QStringLiteral("component%1").arg(c.pid), QString(), buttonSize);
        b->setProperty("pid", c.pid);
        QFont f = b->font();
        f.setPointSize(10);
        f.setBold(true);
        b->setFont(f);
        b->move(x, 2);
        x += pitch;
        // At most one of a strip is chosen; a second tap takes the choice back.
        connect(b, &QPushButton::toggled, this, [this, b, strip, shown = box](bool on) {
            // Unchecking another button emits its own toggled(false), which skips this branch and
            // recalculates the price. The last recalculation is that of the button tapped, when it
            // is the sole one checked.
            if (on) {
                for (QPushButton* other : strip->findChildren<QPushButton*>())
                    if (other != b)
                        other->setChecked(false);
                // A choice half past the edge comes into view, so its caption can be read.
                shown->ensureWidgetVisible(b, 2, 0);
            }
            CalculateLinePrice();
        });
    }
    return holder;
}

int TfmSelectMenu::option() const
{
    return cmRegularMenu->isChecked() ? psRegularMeal : cmLargeMenu->isChecked() ? psLargeMeal : psRegularProduct;
}

// Brings both strips in line with the option. For a meal the boxes open and the buttons get the
// captions for that size, with choices kept when going from regular to large. For the product
// alone the boxes close and the choices are released, so a hidden side or drink cannot stay in the
// price or the result.
void TfmSelectMenu::cmMenuSizeClick()
{
    const int meal = option();
    const bool isMeal = meal != psRegularProduct;
    for (auto [head, box, strip, components] :
         {std::tuple{Panel4, Panel5, fp1, &m_sides}, std::tuple{Panel7, Panel6, fp2, &m_drinks}}) {
        setColours(head, {{QPalette::Window, isMeal ? kHeaderColour : kSilver}});
        box->setVisible(isMeal);
        for (QPushButton* b : strip->findChildren<QPushButton*>()) {
            if (!isMeal) {
                b->setChecked(false);
                continue;
            }
            for (const MealComponent& c : *components)
                if (c.pid == b->property("pid").toInt())
                    b->setText(MealOptions::componentCaption(c, meal));
        }
    }
    CalculateLinePrice();
}

// Finds the component by the key on the pressed button; nullopt means that nothing is pressed or
// that no component in the list has that key.
std::optional<MealComponent> TfmSelectMenu::chosen(const QWidget* strip, const QList<MealComponent>& components) const
{
    if (const QPushButton* b = pressedIn(strip))
        for (const MealComponent& c : components)
            if (c.pid == b->property("pid").toInt())
                return c;
    return std::nullopt;
}

void TfmSelectMenu::CalculateLinePrice()
{
    const std::optional<MealComponent> side = chosen(fp1, m_sides);
    const std::optional<MealComponent> drink = chosen(fp2, m_drinks);
    lbLinePrice->setText(fts(MealOptions::linePrice(dm->conx(), m_product, option(), side, drink, fCArray)));
    cmOk->setEnabled(MealOptions::canAdd(option(), side.has_value(), drink.has_value()));
}

// The ingredient dialog works on fCArray directly, and the price is worked out again however that
// dialog was left.
void TfmSelectMenu::SpeedButton1Click()
{
    SelectIngredients(fPID, fCArray);
    CalculateLinePrice();
}

// A side or drink not chosen is passed as key 0, so a product sold alone passes 0 for both.
TCompoundArray TfmSelectMenu::result() const
{
    const std::optional<MealComponent> side = chosen(fp1, m_sides);
    const std::optional<MealComponent> drink = chosen(fp2, m_drinks);
    return MealOptions::choices(option(), fCArray, side ? side->pid : 0, drink ? drink->pid : 0);
}

// Clearing first means a cancelled dialog leaves the caller with an empty list beside psNone. The
// dialog object outlives exec, so its buttons can still be read after it has closed.
int SelectMenu(int productKey, TCompoundArray& choices)
{
    choices.clear();
    TfmSelectMenu dialog(productKey, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return psNone;
    choices = dialog.result();
    return dialog.option();
}
