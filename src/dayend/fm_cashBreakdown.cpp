/*
 * Shows the dialog in which an operator counts cash by denomination, and stores the count. Each
 * denomination has a digit-only field, filled from a keyboard or from the on-screen keypad, and
 * every change of text refreshes the total. m_current links the two ways of typing: the event
 * filter sets it when a field gets the focus, and the keypad writes to it. Ok asks for
 * confirmation, saves the declaration, prints its ticket, opens the drawer for a safe drop and
 * only then accepts the dialog.
 */
#include "dayend/fm_cashBreakdown.h"

#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "printing/CashDrawer.h"
#include "printing/PrinterTarget.h"
#include "printing/TicketPrinter.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kRightPanel = 232;

QFont segoe(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

// Builds the whole dialog in code at a fixed size: heading and fields on the left, total, keypad
// and buttons in a panel of kRightPanel pixels on the right. Without a parent control, as the
// shift functions call it, the active window becomes the parent.
TfmCashBreakdown::TfmCashBreakdown(QWidget* parentControl, TCBType type, int operatorKey)
    : QDialog(parentControl ? parentControl->window() : QApplication::activeWindow()), fParentControl(parentControl),
      fCBType(type), fOPID(operatorKey)
{
    setObjectName(QStringLiteral("fmCashBreakdown"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    TouchInput::closeOnlyThroughButtons(*this);
    setFixedSize(942, 601);
    setAutoFillBackground(true);

    pnHeader = new QLabel(CashDeclaration::heading(fCBType), this);
    pnHeader->setObjectName(QStringLiteral("pnHeader"));
    pnHeader->setTextFormat(Qt::PlainText);
    pnHeader->setAlignment(Qt::AlignCenter);
    pnHeader->setFont(segoe(27, true));
    setColours(pnHeader, {{QPalette::WindowText, Qt::white}});
    pnHeader->setGeometry(0, 0, width() - kRightPanel, 64);

    auto* pnCenter = new QWidget(this);
    pnCenter->setObjectName(QStringLiteral("pnCenter"));
    pnCenter->setAutoFillBackground(true);
    setColours(pnCenter, {{QPalette::Window, Qt::white}});
    pnCenter->setGeometry(0, 64, width() - kRightPanel, height() - 64);
    auto* grid = new QGridLayout(pnCenter);
    grid->setContentsMargins(20, 10, 20, 10);
    grid->setHorizontalSpacing(20);
    const QList<CashDeclaration::Denomination>& list = CashDeclaration::denominations();
    for (int i = 0; i < list.size(); ++i) {
        // The first eight denominations fill the left pair of columns and the others the right
        // pair: index 7 lands in row 7 of column 0, index 8 in row 0 of column 2. Captions take
        // the even columns, fields the odd ones.
        const int column = i < 8 ? 0 : 2;
        const int row = i < 8 ? i : i - 8;
        auto* caption = new QLabel(QLatin1String(list[i].caption), pnCenter);
        caption->setFont(segoe(19));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(pnCenter);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setProperty("tag", list[i].cents);
        edit->setAlignment(Qt::AlignRight);
        edit->setFont(segoe(22));
        edit->setMinimumHeight(48);
        edit->setMaxLength(6);
        edit->installEventFilter(this);
        // The slot writes to lbTotal, which is created further down, so no field may be given a
        // text before then.
        connect(edit, &QLineEdit::textChanged, this, &TfmCashBreakdown::CalculateCashBreakdownTotal);
        grid->addWidget(caption, row, column);
        grid->addWidget(edit, row, column + 1);
        // The fields are kept in the order of the denominations; texts() and the keypad's Next key
        // both rely on it.
        edits.append(edit);
    }

    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setTextFormat(Qt::PlainText);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotal->setFont(segoe(22, true));
    setColours(lbTotal, {{QPalette::WindowText, Qt::white}});
    lbTotal->setGeometry(width() - kRightPanel + 8, 12, kRightPanel - 24, 40);

    QWidget* keypad = buildKeypad();
    keypad->move(width() - kRightPanel + (kRightPanel - keypad->width()) / 2, 64);

    auto bigButton = [this](const char* name, const QString& caption, QStyle::StandardPixmap glyph, int y) {
        auto* b = new QPushButton(style()->standardIcon(glyph), caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(width() - kRightPanel + (kRightPanel - 180) / 2, y, 180, 100);
        b->setFont(segoe(27));
        b->setIconSize(QSize(40, 40));
        // In a dialog, Enter presses an auto-default button; switching that off keeps Enter from
        // confirming or cancelling the count.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmOk = bigButton("cmOk", QStringLiteral("Ok"), QStyle::SP_DialogApplyButton, height() - 230);
    cmRestart = bigButton("cmRestart", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton, height() - 118);
    connect(cmOk, &QPushButton::clicked, this, &TfmCashBreakdown::cmOkClick);
    connect(cmRestart, &QPushButton::clicked, this, &QDialog::reject);

    // The keypad uses m_current without a null check, so it must point to a field before the first
    // tap. This needs at least one denomination.
    m_current = edits.first();
    // Shows the total of the blank fields, as no textChanged signal has come yet.
    CalculateCashBreakdownTotal();
}

QWidget* TfmCashBreakdown::buildKeypad()
{
    // A keypad for the touch screen: it types into the field last touched.
    auto* pad = new QWidget(this);
    pad->setObjectName(QStringLiteral("pnKeypad"));
    auto* keys = new QGridLayout(pad);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(6);
    const QStringList captions = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "Clear", "0", "Next"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* key = new QPushButton(captions[i], pad);
        key->setObjectName(QStringLiteral("key") + captions[i]);
        key->setFixedSize(64, 56);
        // The keys take no focus, so a tap leaves it with the field being filled.
        key->setFocusPolicy(Qt::NoFocus);
        key->setAutoDefault(false);
        // Single digits get the large font; the words Clear and Next need the smaller one to fit
        // the same key.
        key->setFont(segoe(captions[i].size() == 1 ? 24 : 16, true));
        keys->addWidget(key, i / 3, i % 3);
        connect(key, &QPushButton::clicked, this, [this, caption = captions[i]] {
            if (caption == QLatin1String("Clear")) {
                m_current->clear();
            } else if (caption == QLatin1String("Next")) {
                // Wraps from the last field to the first: with 12 fields, index 11 gives (11 + 1)
                // % 12 = 0.
                m_current = edits[(edits.indexOf(m_current) + 1) % edits.size()];
            } else if (m_current->text().size() < m_current->maxLength()) {
                m_current->setText(m_current->text() + caption);
            }
            m_current->setFocus();
        });
    }
    pad->adjustSize();
    return pad;
}

void TfmCashBreakdown::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Colour and position are set at each showing, so they follow the current branding and the
    // main window's place.
    setColours(this, {{QPalette::Window, Branding::current()}});
    move(placeOverMainWindow(size()));
    m_current->setFocus();
}

// Installed on each denomination field. It notes which field has the focus and holds back unwanted
// keys: returning true swallows the key press, while other events go on to the field.
bool TfmCashBreakdown::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        m_current = edit;
    if (edit && event->type() == QEvent::KeyPress) {
        // Only digits are typed; every other character, backspace too, is dropped. Keys that
        // type nothing (arrows, Delete) and shortcuts such as paste still work.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Ctrl combinations can carry a control character as their text, which the test below
        // would drop, so they are let through first.
        if (key->modifiers() & Qt::ControlModifier)
            return false;
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
        // Enter and Tab carry a text too, so they are dropped here as well.
        if (!text.isEmpty() && !(text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TfmCashBreakdown::texts() const
{
    QStringList list;
    for (const QLineEdit* edit : edits)
        list << edit->text();
    return list;
}

void TfmCashBreakdown::CalculateCashBreakdownTotal()
{
    lbTotal->setText(QStringLiteral("Total: ") + fts(CashDeclaration::total(texts()), 2, true));
}

// Stores the count once the operator confirms it. Until the save succeeds, each early return
// leaves the dialog open with the typed numbers intact. After it, printing and drawer errors are
// only reported and the dialog is still accepted, because going back to it would invite storing
// the same count twice.
void TfmCashBreakdown::cmOkClick()
{
    const QString name = CashDeclaration::name(fCBType);
    // A declaration type without a name cannot be confirmed, so nothing is stored.
    if (name.isEmpty())
        return;
    const QString total = fts(CashDeclaration::total(texts()), 2, true);
    // Any answer but 6 returns to the count.
    if (DlgAsk(name + QStringLiteral(" of ") + total + QStringLiteral(" ok?")) != 6)
        return;
    int key = 0;
    try {
        key = CashDeclaration::save(dm->conx(), fCBType, fOPID, texts());
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        DebugOut(message, 0);
        DlgError(message);
        return;
    }
    // The count is stored: a ticket that cannot be printed is saved as a PDF by the printing.
    try {
        // The system's default printer, or the ticket printer when that is a thermal one.
        PrinterTarget printer = PrinterTarget::read(IniFile(siteSettingsFile()), QStringLiteral("TicketPrinter"));
        // An empty name stands for the system's default printer; the ticket printer's name is kept
        // only when it takes ESC/POS.
        if (!printer.escPos)
            printer.name.clear();
        PrintTicket(CashDeclaration::ticket(dm->conx(), key), printer);
    } catch (const std::exception& error) {
        DebugOut(
            QStringLiteral("Cash declaration %1 not printed: %2").arg(key).arg(QString::fromStdString(error.what())),
            0);
        DlgError(QString::fromStdString(error.what()));
    }
    // The dropped cash leaves the drawer.
    if (fCBType == cbSafeDrop) {
        // A drawer that does not open is logged without a message, since the drop itself is
        // already stored.
        try {
            CashDrawer::open(dm->conx(), QStringLiteral("safe drop of %1 by operator %2").arg(total).arg(fOPID));
        } catch (const std::exception& error) {
            DebugOut(QStringLiteral("The cash drawer was not opened: ") + QString::fromStdString(error.what()), 0);
        }
    }
    accept();
}

// Runs the dialog modally and returns true only when the count was stored. Opening and closing a
// shift both stop when it returns false.
bool SaveCashBreakdown(QWidget* parentControl, TCBType type, int operatorKey)
{
    TfmCashBreakdown form(parentControl, type, operatorKey);
    return form.exec() == QDialog::Accepted;
}
