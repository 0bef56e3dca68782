/*
 * Leads a customer through three ingredient pages and keeps the sandwich in the database as it
 * grows. Taps go to m_builder, which holds the order line, and LoadTransactionLineData then reads
 * the line back to refresh contents, price, open steps and the Confirm button. The pages are built
 * once, after the dialog is first shown, because their button grid depends on the width available.
 * Groups are numbered from 1 throughout, while the page stack counts from 0, so group 2 is page
 * index 1. Confirm closes the wizard after a second dialog agrees; Cancel has the builder undo its
 * work first.
 */
#include "ordering/fm_productWizard.h"

#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/fm_productDetails.h"
#include "platform/AppPaths.h"
#include "widgets/CoveringScreen.h"
#include "widgets/PictureLoaders.h"
#include "widgets/TouchButton.h"
#include "widgets/WidgetLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kFormColour(79, 133, 195);
const QColor kChosen(0xB0, 0xD9, 0x01); // the green of a chosen filling
// Serves as the count of steps, pages and detail labels, and the loops pass 1 to 3 to the query as
// GID. The two arrays below need one entry per group, read at group - 1.
constexpr int kGroups = 3;
const char* const kStepNames[] = {"cmX02", "cmX03", "cmX04"};
const char* const kStepCaptions[] = {"Select\r\nBread", "Select\r\nSauce", "Select\r\nFillings"};
// How long a page takes no touch after it is shown: longer than the gap between the two taps
// of a quick double tap, short enough that a customer who reads the page never notices.
constexpr int kPageSettleMs = 400;

QLabel* whiteLabel(const QString& text, QWidget* parent, int points, bool italic = false)
{
    auto* label = new QLabel(text, parent);
    // Names come from the database; as plain text, characters that look like markup are shown as
    // they are.
    label->setTextFormat(Qt::PlainText);
    setColours(label, {{QPalette::WindowText, Qt::white}});
    QFont f = label->font();
    f.setPointSize(points);
    f.setItalic(italic);
    label->setFont(f);
    return label;
}
} // namespace

TfmProductWizard::TfmProductWizard(QWidget* area, int orderKey)
    : QDialog(area ? area->window() : nullptr), fParentControl(area), m_builder(dm->conx(), orderKey)
{
    // A null area is allowed for the parent window above; the dialog then has no parent.
    setUpCoveringScreen(*this, area, QStringLiteral("fmProductWizard"), kFormColour);

    pnButtons = new QWidget(this);
    pnButtons->setAutoFillBackground(true);
    setColours(pnButtons, {{QPalette::Window, Qt::white}});
    auto* steps = new QHBoxLayout(pnButtons);
    // buildPage and LoadTransactionLineData index m_steps without checking, and a missing key
    // would yield a null pointer. All groups must therefore be entered here.
    for (int group = 1; group <= kGroups; ++group) {
        auto* step = new QPushButton(QLatin1String(kStepCaptions[group - 1]), pnButtons);
        step->setObjectName(QLatin1String(kStepNames[group - 1]));
        // The caption's line break becomes a space, so "Select\r\nBread" is announced as "Select
        // Bread".
        step->setAccessibleName(QString(step->text()).replace(QLatin1String("\r\n"), QLatin1String(" ")));
        step->setFixedSize(80, 80);
        // Colours with a contrast of at least 4.5:1 between caption and button, also when disabled.
        step->setStyleSheet(QStringLiteral("QPushButton { border-radius: 40px; background: #2f5f96; color: white; "
                                           "font-size: 17px; }"
                                           "QPushButton:disabled { background: #d5dbe1; color: #4a5460; }"));
        connect(step, &QPushButton::clicked, this, [this, group] { activatePage(group); });
        steps->addWidget(step);
        m_steps.insert(group, step);
    }
    steps->addStretch();

    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // Ends the pause that activatePage begins: when it fires, the pages take touches again.
    m_settling = new QTimer(this);
    m_settling->setSingleShot(true);
    m_settling->setInterval(kPageSettleMs);
    connect(m_settling, &QTimer::timeout, this,
            [this] { pcMain->setAttribute(Qt::WA_TransparentForMouseEvents, false); });

    pnDetails = new QWidget(this);
    pnDetails->setObjectName(QStringLiteral("pnDetails"));
    pnDetails->setAutoFillBackground(true);
    setColours(pnDetails, {{QPalette::Window, QColor(0xC5, 0xD8, 0xEB)}});
    auto* detailLayout = new QVBoxLayout(pnDetails);
    for (int group = 1; group <= kGroups; ++group) {
        auto* title = new QLabel(pnDetails);
        // Gives lbD20, lbD30 and lbD40 for groups 1 to 3; the content labels below become
        // lbContent21 to lbContent23.
        title->setObjectName(QStringLiteral("lbD%1").arg(10 + group * 10));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        title->setFont(bold);
        title->setWordWrap(true);
        auto* content = new QLabel(pnDetails);
        content->setObjectName(QStringLiteral("lbContent%1").arg(20 + group));
        // Chosen ingredients are joined with line breaks, which plain text keeps as separate
        // lines.
        content->setTextFormat(Qt::PlainText);
        content->setWordWrap(true);
        setFontPixelSize(content, 16);
        detailLayout->addWidget(title);
        detailLayout->addWidget(content);
        m_titles.insert(group, title);
        m_contents.insert(group, content);
    }
    detailLayout->addStretch();
    lbPrice = new QLabel(pnDetails);
    lbPrice->setObjectName(QStringLiteral("lbPrice"));
    lbPrice->setAlignment(Qt::AlignCenter);
    QFont priceFont = lbPrice->font();
    priceFont.setBold(true);
    priceFont.setPixelSize(24);
    lbPrice->setFont(priceFont);
    detailLayout->addWidget(lbPrice);

    cmConfirmProduct = new QPushButton(QStringLiteral("Confirm"), this);
    cmConfirmProduct->setObjectName(QStringLiteral("cmConfirmProduct"));
    cmRestart = new QPushButton(QStringLiteral("Cancel"), this);
    cmRestart->setObjectName(QStringLiteral("cmRestart"));
    for (QPushButton* b : {cmConfirmProduct, cmRestart}) {
        b->setAccessibleName(b->text());
        b->setFixedSize(200, 100);
        setFontPointSize(b, 18);
    }
    // Without a line there is nothing to confirm. If the customer declines in the second dialog,
    // the wizard stays open with the sandwich as it was.
    connect(cmConfirmProduct, &QPushButton::clicked, this, [this] {
        if (m_builder.lineKey() > 0 && ConfirmMultipartProduct(m_builder.lineKey()))
            accept();
    });
    // The wizard closes even when cancelling fails; the error is shown first.
    connect(cmRestart, &QPushButton::clicked, this, [this] {
        try {
            m_builder.cancel();
        } catch (const std::exception& error) {
            DlgError(QString::fromStdString(error.what()));
        }
        reject();
    });
}

void TfmProductWizard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The steps take the top 96 pixels and the bottom 116 are left for the buttons. At 1024 by
    // 768, the pages get 850 by 556 and the details the remaining 174 by 556.
    pnButtons->setGeometry(0, 0, width(), 96);
    pnDetails->setGeometry(width() - 174, 96, 174, height() - 96 - 116);
    pcMain->setGeometry(0, 96, width() - 174, height() - 96 - 116);
    cmConfirmProduct->move(16, height() - 108);
    cmRestart->move(width() - 216, height() - 108);
}

void TfmProductWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; a second run would add the pages again and break the
    // link between group and page index.
    if (m_loaded)
        return;
    m_loaded = true;
    // Deferred to the event loop so that the dialog is on screen and laid out before buildPage
    // reads the width of pcMain.
    QTimer::singleShot(0, this, &TfmProductWizard::WMLoadControls);
}

void TfmProductWizard::WMLoadControls()
{
    try {
        // Ascending order matters: activatePage finds a page by group - 1, so the pages must enter
        // the stack in that order. An error ends the loop, and activatePage then refuses the
        // groups that have no page.
        for (int group = 1; group <= kGroups; ++group)
            buildPage(group);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    activatePage(1);
    LoadTransactionLineData();
}

void TfmProductWizard::buildPage(int group)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(group));
    auto* pageLayout = new QHBoxLayout(page);
    // The stack takes ownership of the page. Adding it before the query keeps its index right even
    // if the query throws.
    pcMain->addWidget(page);

    // Returns one row per ingredient, with its group and subgroup repeated. The inner joins drop
    // subgroups without ingredients, and the sort by SGID keeps a subgroup's rows together, which
    // the loop below relies on.
    SqlCursor q(
        Sql::exec(dm->conx(),
                  QStringLiteral("select g.DESCRIPTION as GRP, g.DISPLAY, g.DISPLAY_NOT_SELECTED, s.SGID, "
                                 "s.DESCRIPTION as SUBGROUP, s.MAX_ITEMS as MXI, s.MAX_ITEMS_BEFORE_CHARGE, "
                                 "s.DEFAULT_CHARGE, i.IID, i.DESCRIPTION as PRODUCT, i.GLYPH from TB_GROUPS g\r\n"
                                 "  join TB_SUBGROUPS s on s.GID = g.GID\r\n"
                                 "  join TB_INGREDIENTS i on i.SGID = s.SGID\r\n"
                                 " where g.GID = :GID\r\n"
                                 " order by g.GID, s.SGID, i.DESCRIPTION"),
                  {{"GID", group}}));
    // What one panel of the page needs. single is true when MAX_ITEMS is 1; freeItems and charge
    // go into the line of text under the buttons.
    struct Subgroup {
        QString name;
        bool single = true;
        int freeItems = 0;
        double charge = 0;
        QList<std::tuple<int, QString, QString>> ingredients;
    };
    QList<Subgroup> subgroups;
    // Start value that must not occur as an SGID, so that the first row opens a subgroup and
    // last() below has something to return.
    int lastSubgroup = -1;
    while (q.next()) {
        m_titles[group]->setText(q.text(QStringLiteral("GRP")));
        m_notSelected[group] = q.text(QStringLiteral("DISPLAY_NOT_SELECTED"));
        const QString display = q.text(QStringLiteral("DISPLAY"));
        // An empty DISPLAY keeps the built-in caption.
        if (!display.isEmpty())
            m_steps[group]->setText(display);
        // A new SGID opens a new subgroup: rows with SGID 7, 7, 9 give two panels, with two
        // ingredients and one.
        if (q.integer(QStringLiteral("SGID")) != lastSubgroup) {
            lastSubgroup = q.integer(QStringLiteral("SGID"));
            subgroups << Subgroup{q.text(QStringLiteral("SUBGROUP")),
                                  q.integer(QStringLiteral("MXI")) == 1,
                                  q.integer(QStringLiteral("MAX_ITEMS_BEFORE_CHARGE")),
                                  q.number(QStringLiteral("DEFAULT_CHARGE")),
                                  {}};
        }
        subgroups.last().ingredients << std::make_tuple(
            q.integer(QStringLiteral("IID")), q.text(QStringLiteral("PRODUCT")), q.text(QStringLiteral("GLYPH")));
    }

    for (const Subgroup& sub : subgroups) {
        auto* panel = new QWidget(page);
        auto* panelLayout = new QVBoxLayout(panel);
        // A lone subgroup needs no heading, as the step button already names the page.
        if (subgroups.size() > 1) {
            QLabel* title = whiteLabel(sub.name, panel, 16);
            title->setAlignment(Qt::AlignCenter);
            title->setFixedHeight(32);
            panelLayout->addWidget(title);
        }
        auto* box = new QScrollArea(panel);
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        auto* buttons = new QWidget;
        auto* grid = new QGridLayout(buttons);
        grid->setSpacing(5);
        grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // A button is 150 wide plus 5 spacing, and 40 is set aside for each panel. With 850
        // pixels, one subgroup gets (850 - 40) / 155 = 5 per row and two get (425 - 40) / 155 = 2.
        // The minimum of 1 prevents a division by zero when the cells are worked out below.
        const int perRow = std::max(1, (pcMain->width() / int(subgroups.size()) - 40) / 155);
        int index = 0;
        for (const auto& [iid, name, glyph] : sub.ingredients) {
            auto* button = new TouchButton(name, buttons);
            button->setObjectName(QStringLiteral("ingredient%1").arg(iid));
            button->setTag(iid);
            button->setFixedSize(150, 90);
            setFontPixelSize(button, 16);
            if (!glyph.isEmpty())
                LoadLMDSpeedButtonGlyph(AppPaths::programFolder() + QStringLiteral("Res/Glyphs/") + glyph, button, 75,
                                        80);
            // Where one tap settles the matter, it adds the ingredient and moves on, except on the
            // last page, which has no successor. Fillings that allow several items become toggle
            // buttons instead, so a second tap takes one out again.
            if (sub.single || group != kGroups) {
                // iid comes from a structured binding, so it is copied into a named capture; the
                // button outlives the loop variable.
                connect(button, &TouchButton::clicked, this, [this, iid = iid, group] {
                    addIngredient(iid);
                    if (group < kGroups)
                        activatePage(group + 1);
                });
            } else {
                button->setCheckable(true);
                // toggled reports the new state, which tells fillingToggled whether to add or
                // remove.
                connect(button, &TouchButton::toggled, this,
                        [this, button](bool pressed) { fillingToggled(button, pressed); });
            }
            // Fills row by row: with 5 per row, index 7 lands in row 1, column 2.
            grid->addWidget(button, index / perRow, index % perRow);
            ++index;
        }
        box->setWidget(buttons);
        panelLayout->addWidget(box, 1);
        QLabel* charge = whiteLabel(SandwichBuilder::chargeText(sub.name, sub.freeItems, sub.charge), panel, 11, true);
        charge->setWordWrap(true);
        charge->setMinimumHeight(32);
        panelLayout->addWidget(charge);
        pageLayout->addWidget(panel, 1);
    }
}

void TfmProductWizard::activatePage(int group)
{
    // Ignores groups without a page, and also the page already in front, so tapping the current
    // step does not block it for a moment.
    if (group < 1 || group > pcMain->count() || pcMain->currentIndex() == group - 1)
        return;
    pcMain->setCurrentIndex(group - 1);
    // The second tap of a double tap, or a tap made as the page moved on by itself, was meant
    // for the page before: the new page takes no touch for a moment.
    pcMain->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Starting a running timer restarts it, so the full pause counts from the latest page change.
    m_settling->start();
}

void TfmProductWizard::addIngredient(int ingredientKey)
{
    try {
        m_builder.addIngredient(ingredientKey);
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    // Runs after a failure too, so the screen shows what the database holds and not what was
    // tapped.
    LoadTransactionLineData();
}

void TfmProductWizard::fillingToggled(TouchButton* button, bool pressed)
{
    try {
        if (pressed)
            m_builder.addIngredient(button->tag());
        else
            m_builder.removeIngredient(button->tag());
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
    // Set here because LoadTransactionLineData leaves checkable buttons out when it recolours.
    button->setColours(pressed ? std::optional<QColor>(kChosen) : std::nullopt, std::nullopt);
    LoadTransactionLineData();
}

void TfmProductWizard::LoadTransactionLineData()
{
    for (int group = 1; group <= kGroups; ++group) {
        // Begin from the state of an empty sandwich: just the first step open, the "not selected"
        // texts, no Confirm and a zero price. Without a line, this is what stays on the screen.
        m_steps[group]->setEnabled(group == 1);
        m_contents[group]->setText(m_notSelected.value(group));
    }
    cmConfirmProduct->setEnabled(false);
    lbPrice->setText(fts(Currency(), 2));
    if (m_builder.lineKey() <= 0)
        return;
    try {
        SqlCursor line(Sql::exec(dm->conx(), QStringLiteral("select * from TB_TRANSACTION_LINES where TALID = :TALID"),
                                 {{"TALID", m_builder.lineKey()}}));
        if (line.next()) {
            // The line's status decides whether Confirm opens: 4 leaves it disabled, 5 enables it.
            cmConfirmProduct->setEnabled(line.integer(QStringLiteral("STATUS")) > 4);
            lbPrice->setText(ftsDecimal(line.number(QStringLiteral("PRICE")), 2));
        }
        // Names are collected by group for the detail labels, keys in one set for colouring the
        // buttons.
        QMap<int, QStringList> chosen;
        QSet<int> chosenKeys;
        for (const SandwichBuilder::Chosen& c : m_builder.chosen()) {
            chosen[c.group] << c.ingredient;
            chosenKeys << c.ingredientKey;
        }
        // A customer who goes back to a step sees what was chosen there.
        for (TouchButton* button : pcMain->findChildren<TouchButton*>())
            if (!button->isCheckable())
                button->setColours(chosenKeys.contains(button->tag()) ? std::optional<QColor>(kChosen) : std::nullopt,
                                   std::nullopt);
        // Groups with no choice keep the "not selected" text set above. The contains check keeps a
        // group without a label from creating a null entry in the map.
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
            if (m_contents.contains(it.key()))
                m_contents[it.key()]->setText(it.value().join(QLatin1Char('\n')));
        // With openSteps() at 2, steps 1 and 2 can be tapped and step 3 stays closed.
        for (int group = 1; group <= kGroups; ++group)
            m_steps[group]->setEnabled(group <= m_builder.openSteps());
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
}

// Blocks until the wizard closes and does not report how it ended; a caller that needs to know
// must look at the order itself.
void ShowProductWizard(QWidget* area, int orderKey)
{
    TfmProductWizard wizard(area, orderKey);
    wizard.exec();
}
