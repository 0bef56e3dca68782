/*
 * Runs the tender screen, from the first button press to the stored payment. Each tender goes
 * through MOPClick: takeTender adds it to fPaymentList, and once the list covers the total, settle
 * writes the rows and the screen closes accepted. Card sales run on a thread of their own and may
 * answer late, so m_cardSaleUnanswered remembers a sale that is still owed an answer, and a timer
 * collects it. Card approvals are also written to a journal file before any payment row exists;
 * ProcessPayment goes through what is left in it before it opens the screen.
 */
#include "payment/fm_MethodOfPayment.h"

#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "payment/PaymentLook.h"
#include "payment/fm_PaymentConfirmation.h"
#include "printing/CashDrawer.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kChipAndPin = 20;
constexpr int kExact = 999;
const QString kOrderNoLongerOpen =
    QStringLiteral("This order is no longer open: it has been paid, cancelled or closed.");

// The quick-cash captions carry the currency symbol; a locale without one is taken as the
// euro, the currency the order screens show.
QString currencySymbol()
{
    const QString symbol = QLocale().currencySymbol();
    return symbol.isEmpty() ? QStringLiteral("\u20AC") : symbol;
}

// A new journal object is made for each use; what lasts is the file. The file name is appended
// directly to the folder, so localDataFolder has to end with a separator.
CardApprovals cardApprovalJournal()
{
    return CardApprovals(dm->settings().localDataFolder + QStringLiteral("CardApprovals.txt"));
}

} // namespace

// The labels start empty and are filled by showEvent. `settle` is kept for the whole life of the
// screen, because it runs only when the tenders cover the total, inside the transaction that
// stores them.
TfmMethodOfPayment::TfmMethodOfPayment(int orderKey, Currency total, PaymentStore::Settlement settle, QWidget* parent)
    : QDialog(parent), fTAID(orderKey), fTotal(total), m_settle(std::move(settle))
{
    using namespace PaymentLook;
    setUpWindow(*this, QStringLiteral("fmMethodOfPayment"), 800, 620);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    label(this, QStringLiteral("Label1"), QStringLiteral("Total to pay"), 420, 20, 180, 40);
    label(this, QStringLiteral("Label2"), QStringLiteral("Paid"), 420, 62, 180, 40);
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Balance"), 420, 104, 180, 40);
    lbTotal = label(this, QStringLiteral("lbTotal"), QString(), 600, 20, 176, 40, right, true);
    lbPaid = label(this, QStringLiteral("lbPaid"), QString(), 600, 62, 176, 40, right, true);
    lbBalance = label(this, QStringLiteral("lbBalance"), QString(), 600, 104, 176, 40, right, true);
    MessageBox = label(this, QStringLiteral("MessageBox"), QString(), 420, 148, 356, 34);
    MessageBox->setAutoFillBackground(true);
    setColours(MessageBox, {{QPalette::Window, QColor(0x00, 0x40, 0x80)}, {QPalette::WindowText, Qt::yellow}});
    MessageBox->hide(); // shown only while it has something to say
    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Tendered"), 420, 188, 150, 40);
    setColours(Label4, {{QPalette::WindowText, QColor(0xC0, 0, 0)}});
    lbInBuffer = label(this, QStringLiteral("lbInBuffer"), QString(), 570, 188, 206, 40, right, true);

    auto* pad = new QWidget(this);
    pad->setObjectName(QStringLiteral("pnKeypad"));
    pad->setAutoFillBackground(true);
    setColours(pad, {{QPalette::Window, QColor(0xF0, 0xF0, 0xF0)}});
    pad->setGeometry(420, 236, 356, 366);
    buildKeypad(pad);
    buildQuickCash();
    buildMethods();

    // The timer looks ten times a second for the answer of a card sale the operator stopped
    // waiting for. As a child of the screen it ends with it, so nothing is collected once the
    // screen is gone.
    auto* lateAnswerCheck = new QTimer(this);
    connect(lateAnswerCheck, &QTimer::timeout, this, &TfmMethodOfPayment::collectLateAnswer);
    lateAnswerCheck->start(100);
}

void TfmMethodOfPayment::buildKeypad(QWidget* pad)
{
    // The rows of every other keypad of the program, so a cashier typing by position enters
    // what they mean.
    const int tags[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {11, 10, 0}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int tag = tags[row][column];
            const int x = 12 + column * 76, y = 8 + row * 76;
            if (tag == 0) {
                cmClear = PaymentLook::button(pad, QStringLiteral("cmClear"), QStringLiteral("Clear"), x, y, 70, 70);
                connect(cmClear, &QPushButton::clicked, this, [this] {
                    setTyped(QString());
                    showMessage(QString());
                });
                continue;
            }
            const QString caption = tag == 10   ? QStringLiteral("0")
                                    : tag == 11 ? QStringLiteral("00")
                                                : QString::number(tag);
            QPushButton* key = PaymentLook::button(pad, QStringLiteral("cmKey") + caption, caption, x, y, 70, 70);
            setFontPixelSize(key, 27);
            // Digits react to the press, not the release, so fast typing loses no key when a
            // finger slides off before lifting.
            connect(key, &QPushButton::pressed, this, [this, tag] { NumButtonPress(tag); });
        }
    }
    cmCancel = PaymentLook::button(pad, QStringLiteral("cmCancel"), QStringLiteral("Cancel"), 12, 312, 222, 48);
    connect(cmCancel, &QPushButton::clicked, this, &TfmMethodOfPayment::CancelButtonClick);
}

void TfmMethodOfPayment::buildQuickCash()
{
    // Each button is 80 high at a pitch of 88, from 20 down to 284. The loop leaves y at 372,
    // where the Exact button goes.
    const std::pair<const char*, int> quickCash[] = {{"Five", 5}, {"Ten", 10}, {"Twenty", 20}, {"Fifty", 50}};
    int y = 20;
    for (const auto& [name, tag] : quickCash) {
        QPushButton* b =
            PaymentLook::button(this, QLatin1String(name), currencySymbol() + QString::number(tag), 290, y, 110, 80);
        connect(b, &QPushButton::clicked, this, [this, tag] { CashTenderClick(tag); });
        y += 88;
    }
    cmExactCash = PaymentLook::button(this, QStringLiteral("cmExactCash"), QStringLiteral("Exact"), 290, y, 110, 80);
    connect(cmExactCash, &QPushButton::clicked, this, [this] { CashTenderClick(kExact); });
}

void TfmMethodOfPayment::buildMethods()
{
    struct Method {
        const char* name;
        const char* caption;
        int tag;
        bool enabled;
    };
    // Tags decide how a press is handled. takeTender records each tag other than Chip & Pin as
    // cash, so a method that is disabled here needs a branch of its own there before it is
    // enabled.
    const Method methods[] = {{"MOP1", "Cash", 1, true},      {"MOP13", "Chip\n&& Pin", kChipAndPin, true},
                              {"MOP4", "Cheque", 2, false},   {"MOP3", "Account", 0, false},
                              {"MOP15", "Voucher", 0, false}, {"MOP18", "Gift\nVoucher", 31, false}};
    int index = 0;
    for (const Method& m : methods) {
        // Two columns filled row by row: index 3 lands in column 1 of row 1, at x 148 and y 118.
        QPushButton* b = PaymentLook::button(this, QLatin1String(m.name), QLatin1String(m.caption),
                                             20 + (index % 2) * 128, 20 + (index / 2) * 98, 120, 90);
        b->setEnabled(m.enabled);
        connect(b, &QPushButton::clicked, this, [this, tag = m.tag] { MOPClick(tag); });
        ++index;
    }
}

void TfmMethodOfPayment::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Adding zero leaves fPaid alone and only fills the labels, the Exact caption and the typed
    // amount.
    UpdateTotals(Currency());
}

void TfmMethodOfPayment::paintEvent(QPaintEvent*) { PaymentLook::paintFrame(*this); }

// Adds `value` to what has been paid and redraws the figures from the new sum. It also clears the
// typed amount, so a caller has to read the buffer first, as CashClick does.
bool TfmMethodOfPayment::UpdateTotals(Currency value)
{
    fPaid += value;
    const Currency outstanding = fTotal - fPaid;
    lbTotal->setText(TenderRules::shownAmount(fTotal));
    lbPaid->setText(TenderRules::shownAmount(fPaid));
    // Sizes are compared without their sign, so an order with a negative total also shows a
    // positive figure.
    const auto magnitude = [](Currency c) { return c < Currency() ? -c : c; };
    // For a total of 12.47, paying 10.00 shows Balance 2.47, while paying 15.00 shows Change 2.55,
    // the rounded figure.
    const bool balance = magnitude(fTotal) >= magnitude(fPaid);
    Label3->setText(balance ? QStringLiteral("Balance") : QStringLiteral("Change"));
    // Change is shown as it is given, rounded to 0.05, the same figure as the change dialog's.
    lbBalance->setText(
        TenderRules::shownAmount(balance ? magnitude(outstanding) : magnitude(TenderRules::changeFor(fPaid, fTotal))));
    // "Exact" tenders what is still owed, and says so.
    cmExactCash->setText(currencySymbol() + TenderRules::shownAmount(balance ? magnitude(outstanding) : Currency()));
    setTyped(QString());
    if (fPaid.toHundredths() == fTotal.toHundredths())
        return true;
    return magnitude(fTotal) < magnitude(fPaid);
}

void TfmMethodOfPayment::NumButtonPress(int tag)
{
    showMessage(QString());
    // A refused digit leaves m_typed as it was, so the operator can go on from the amount still
    // shown.
    if (const std::optional<QString> typed = TenderRules::keypadPress(m_typed, tag))
        setTyped(*typed);
    else
        showMessage(QStringLiteral("Amount too large"));
}

void TfmMethodOfPayment::showMessage(const QString& message)
{
    MessageBox->setText(message);
    MessageBox->setVisible(!message.isEmpty());
}

void TfmMethodOfPayment::setTyped(const QString& buffer)
{
    m_typed = buffer;
    lbInBuffer->setText(TenderRules::shownTyped(buffer));
}

// A quick-cash button acts as typing an amount and pressing Cash in one go. The amount replaces
// whatever was typed before: after typing 5.00, a tap on 20 tenders 20.00.
void TfmMethodOfPayment::CashTenderClick(int tag)
{
    if (!m_quickCashTap.accept())
        return;
    showMessage(QString());
    const Currency outstanding = fTotal - fPaid;
    setTyped(TenderRules::quickCashText(tag, outstanding < Currency() ? -outstanding : outstanding));
    MOPClick(1);
}

bool TfmMethodOfPayment::CashClick(Currency& value)
{
    value = TenderRules::typedAmount(m_typed);
    UpdateTotals(value);
    return true;
}

// Takes a card payment for the whole balance; the typed amount plays no part. `mop` and `value`
// start at zero and stay so when the result is false. The checks run before the terminal is
// called, since a charge cannot be undone from here: no unanswered sale, something owed, the order
// still open, and room in the journal.
bool TfmMethodOfPayment::DoEFTcard(int& mop, Currency& value)
{
    fTrxInfo = TEFTTrxInfo();
    value = Currency();
    mop = 0;
    if (m_cardSaleUnanswered) {
        // The sale that had not answered is this order's card payment: no other one starts
        // while it works, and its answer, once there, is taken as it is.
        if (CardSale::salePending()) {
            DlgWarning(QStringLiteral("The card terminal has not answered the last card payment yet, so no new one "
                                      "can start.\r\nCheck the terminal: its answer is taken here as soon as it "
                                      "comes."));
            return false;
        }
        // The sale has finished, so a wait of zero only fetches its result.
        return takeCardAnswer(CardSale::waitForPending(std::chrono::milliseconds(0)), mop, value);
    }
    // Only a balance still owed goes to a card: never the change of an order already covered,
    // nor what is owed to the customer on an order whose total is negative.
    const Currency owed = fTotal - fPaid;
    // The test is in hundredths, the unit the terminal is given, so a remainder that comes to 0
    // hundredths starts no sale.
    if (owed.toHundredths() <= 0) {
        DlgWarning(QStringLiteral("Nothing is owed on this order, so no card payment can be taken."));
        return false;
    }
    if (!orderStillOpen())
        return false;
    // A sale starts only when its approval can be written down the moment it comes.
    try {
        cardApprovalJournal().reserveRoom();
    } catch (const std::exception& error) {
        DebugOut(QString::fromStdString(error.what()), 0);
        DlgError(QString::fromStdString(error.what()) +
                 QStringLiteral("\r\nNo card payment was started: take cash, or free space on the till first."));
        return false;
    }
    return takeCardAnswer(takeCardSale(owed), mop, value);
}

// Turns the result of a sale into the state of this screen, for a prompt answer and a late one
// alike. True means that money was taken: fPaid, fTrxInfo and m_cashBack are then up to date, and
// takeTender must add the tender to the list.
bool TfmMethodOfPayment::takeCardAnswer(const CardSaleResult& sale, int& mop, Currency& value)
{
    // Set from each result, so the flag falls as soon as a real answer arrives and the next press
    // of the card button can start a new sale.
    m_cardSaleUnanswered = sale.outcome == CardSaleResult::Outcome::NoAnswer;
    // Busy comes from a sale left behind by another payment; this order's own unanswered sale is
    // dealt with in DoEFTcard and does not get here.
    if (sale.outcome == CardSaleResult::Outcome::Busy) {
        DlgWarning(QStringLiteral("The card terminal has not answered the last card payment yet, so no new one can "
                                  "start.\r\nCheck the terminal, and try again when it has finished."));
        return false;
    }
    if (m_cardSaleUnanswered) {
        showMessage(QStringLiteral("No answer from the terminal yet"));
        DebugOut(QStringLiteral("MOP Screen: the operator stopped waiting for the card terminal"), 0);
        return false;
    }
    showMessage(QString());
    mop = sale.mop;
    if (mop == 0) {
        // Nothing was charged, so the operator may try again or take another way to pay.
        DlgWarning(QStringLiteral("The EFT Card Payment has NOT been completed,\r\nso this transaction remains UNPAID"
                                  "\r\nNothing was charged: try the card again, another card, or cash."));
        return false;
    }
    value = sale.value;
    // Only the charge for the order counts as paid. Cash-back is kept apart in m_cashBack, because
    // that money goes straight to the customer and covers nothing of the total.
    fPaid += value;
    fTrxInfo = sale.info;
    // The journal's answer is kept so that the entry can be marked later: recorded once the
    // payment is stored, or dealt with when the payment is dropped. If the entry could not be
    // written, the payment still counts and the operator is told the details.
    if (!sale.approvalRecord.isEmpty())
        m_approvalRecords << sale.approvalRecord;
    else if (!sale.approvalRecordError.isEmpty())
        DlgError(QStringLiteral("The card payment of %1 was approved (auth code %2, card %3), but the till could "
                                "not write the approval down:\r\n%4\r\nNote the auth code and the amount by hand.")
                     .arg(TenderRules::shownAmount(sale.value + sale.cashBack), sale.info.strAuthorisationCode,
                          TenderRules::maskedPan(sale.info.strPanLast4Digits), sale.approvalRecordError));
    setTyped(QString());
    if (sale.cashBack > Currency()) {
        m_cashBack += sale.cashBack;
        DlgInfo(QStringLiteral("Give the customer %1 cash back.").arg(TenderRules::shownAmount(sale.cashBack)));
    }
    return true;
}

// Starts the sale and keeps asking the operator for as long as it is unanswered. NoAnswer is
// returned only when the operator chooses to stop waiting; the sale itself then goes on.
CardSaleResult TfmMethodOfPayment::takeCardSale(Currency owed)
{
    // The approval is written down the moment the terminal gives it, before any payment row.
    const CardApprovals journal = cardApprovalJournal();
    const int order = fTAID;
    // The journal and order number are captured by value, since this runs on the sale's thread and
    // may do so after the screen has closed.
    const auto writeDown = [journal, order](const CardSaleResult& approved) {
        return journal.approved(order, approved.value, approved.cashBack, approved.info.strAuthorisationCode,
                                TenderRules::maskedPan(approved.info.strPanLast4Digits));
    };
    const QString waiting = QStringLiteral("Waiting for the card terminal... %1").arg(TenderRules::shownAmount(owed));
    showMessage(waiting);
    CardSaleResult sale = CardSale::take(CardSale::configuredLibrary(), siteSettingsFile(), int(owed.toHundredths()),
                                         CardSale::configuredTimeout(), writeDown);
    while (sale.outcome == CardSaleResult::Outcome::NoAnswer) {
        // The terminal may answer while the question is open: the question then goes, and the
        // answer is taken at once.
        const int answer = DlgAskUntil(QStringLiteral("The card terminal has not answered yet, so the result of this "
                                                      "card payment is not known.\r\nKeep waiting for the terminal?"),
                                       [] { return !CardSale::salePending(); });
        // Answer 7 ends the waiting. Answer 0 means the sale finished while the question was open,
        // so its result is fetched without a wait; another answer waits for one more full timeout.
        if (answer == 7)
            break;
        showMessage(waiting);
        sale = CardSale::waitForPending(answer == 0 ? std::chrono::milliseconds(0) : CardSale::configuredTimeout());
    }
    return sale;
}

void TfmMethodOfPayment::collectLateAnswer()
{
    // Taken only while nothing else is under way on or over the screen.
    if (!m_cardSaleUnanswered || CardSale::salePending() || !isEnabled() || QApplication::activeModalWidget() != this)
        return;
    DebugOut(QStringLiteral("MOP Screen: the card terminal answered after the operator stopped waiting"), 0);
    // Goes the same way as a press of the card button: DoEFTcard sees the unanswered flag and
    // takes the waiting result without starting a sale.
    MOPClick(kChipAndPin);
}

// False has two causes: the order is closed, in which case the screen has been rejected, or the
// query failed, in which case the error has been reported and the screen stays open.
bool TfmMethodOfPayment::orderStillOpen()
{
    bool open = false;
    try {
        open = PaymentStore::orderOpen(dm->conx(), fTAID);
    } catch (const DbError& error) {
        dm->AppException(error.message());
        return false;
    }
    if (!open)
        orderClosedMeanwhile();
    return open;
}

// Ends the payment of an order that was closed elsewhere. Each card tender already charged is
// logged and shown for a refund, its journal entry is marked as dealt with, and the screen is
// rejected. Without a card tender the operator only learns that the order is no longer open.
void TfmMethodOfPayment::orderClosedMeanwhile()
{
    // If the number cannot be read, the key is shown instead: the refund message matters more than
    // the number in it.
    int number = fTAID;
    try {
        number = PaymentStore::orderNumber(dm->conx(), fTAID);
    } catch (const DbError& error) {
        DebugOut(error.message(), 0);
    }
    bool charged = false;
    for (const TPaymentRecord& t : std::as_const(fPaymentList)) {
        if (t.AuthCode.isEmpty())
            continue;
        charged = true;
        const QString told = QStringLiteral("The card was charged %1, but order #%2 was closed meanwhile: refund it on "
                                            "the terminal")
                                 .arg(TenderRules::shownAmount(t.value))
                                 .arg(number);
        DebugOut(QStringLiteral("MOP Screen: ") + told + QStringLiteral(" (auth code ") + t.AuthCode + QLatin1Char(')'),
                 0);
        DlgWarning(told);
    }
    if (!charged)
        DlgWarning(kOrderNoLongerOpen);
    try {
        // The operator has been told: the approvals are dealt with on the terminal.
        for (const QString& record : std::as_const(m_approvalRecords))
            cardApprovalJournal().dealtWith(record);
    } catch (const std::exception& error) {
        DebugOut(QString::fromStdString(error.what()), 0);
    }
    m_approvalRecords.clear();
    reject();
}

bool TfmMethodOfPayment::takeTender(int tag)
{
    if (tag == kChipAndPin) {
        int mop = 0;
        Currency value;
        // DoEFTcard adds to the running m_cashBack, so the difference before and after is the
        // cash-back of this sale alone. A charge of 20.00 with 10.00 cash-back gives a tender of
        // 30.00.
        const Currency cashBackBefore = m_cashBack;
        if (!DoEFTcard(mop, value))
            return false;
        // The terminal settles the sale and the cash it had handed over on the card.
        fPaymentList.append(CardSale::tenderOf(mop, value + (m_cashBack - cashBackBefore), fTrxInfo));
        return true;
    }
    Currency value;
    // CashClick reads the typed amount and adds it to fPaid; the four empty fields mark the tender
    // as one without a card.
    CashClick(value);
    fPaymentList.append({mopCash, value, {}, {}, {}, {}});
    return true;
}

void TfmMethodOfPayment::MOPClick(int tag)
{
    // Disabled for the whole tender, because waiting for the terminal and for dialogs lets events
    // through: a second tap must not start a second tender inside the first.
    setEnabled(false);
    DebugOut(QStringLiteral("MOP Screen: Pressed ") + TenderRules::buttonName(tag) + QStringLiteral(" button"), 0);
    DebugOut(QStringLiteral("Total to Pay = %1  Amount Paid = %2  Balance = %3")
                 .arg(lbTotal->text(), lbPaid->text(), lbBalance->text()),
             0);
    bool covered = false;
    if (takeTender(tag)) {
        // Cash-back is part of the card tender but pays nothing on the order, so it is taken off.
        // A tender of 30.00 with 10.00 cash-back on a total of 20.00 gives a sum of 20.00 and no
        // change.
        const Currency sum = TenderRules::sumOf(fPaymentList) - m_cashBack;
        const Currency change = TenderRules::changeFor(sum, fTotal);
        // The order of the tests matters: a shortfall stops here, change has to be confirmed next,
        // and only then is anything written. A shortfall under 0.025 rounds to zero change and
        // counts as covered. When a step fails, the tenders already taken stay in the list.
        covered = change >= Currency() &&
                  (change == Currency() || ShowPaymentConfirmation(fTotal, sum, change, tag == kChipAndPin)) &&
                  settle(change);
    }
    setEnabled(true);
    if (covered)
        accept();
}

// Stores the payment and then does what follows from it. Only a failure to store gives false. Once
// the rows are committed, a problem with the journal or the drawer is logged and the result stays
// true, since the order is paid by then.
bool TfmMethodOfPayment::settle(Currency change)
{
    try {
        // Cash handed over as cash-back leaves the drawer like change.
        PaymentStore::record(dm->conx(), fTAID, TenderRules::paymentRows(fPaymentList, fTotal, change + m_cashBack),
                             m_settle);
    } catch (const DbError& error) {
        // Another till may have closed the order while it was being paid (a day end sweeps it).
        bool open = true;
        try {
            open = PaymentStore::orderOpen(dm->conx(), fTAID);
        } catch (const DbError&) {
        }
        if (open)
            dm->AppException(error.message());
        else
            orderClosedMeanwhile();
        return false;
    }
    // The journal's entries of the card approvals are now on record as payments.
    try {
        // An entry that stays unmarked because of an error here is found again by
        // ShowUnrecordedCardApprovals, which matches it to the stored payment row.
        for (const QString& record : std::as_const(m_approvalRecords))
            cardApprovalJournal().recorded(record);
    } catch (const std::exception& error) {
        DebugOut(QString::fromStdString(error.what()), 0);
    }
    // Cash taken or change given: the drawer opens; a sale paid by card alone leaves it shut.
    try {
        if (CashDrawer::tookCash(dm->conx(), fTAID))
            CashDrawer::open(dm->conx(),
                             QStringLiteral("sale of order #%1").arg(PaymentStore::orderNumber(dm->conx(), fTAID)),
                             fTAID);
    } catch (const std::exception& error) {
        DebugOut(QStringLiteral("The cash drawer was not opened: ") + QString::fromStdString(error.what()), 0);
    }
    return true;
}

// Leaves the screen without storing a payment, after settling what the card terminal has done. An
// unanswered sale is dealt with first, then each approved card tender needs its own confirmation.
// Any answer other than 6 keeps the screen open with its tenders.
void TfmMethodOfPayment::CancelButtonClick()
{
    if (m_cardSaleUnanswered) {
        if (!CardSale::salePending()) {
            // The terminal has answered: that answer comes first.
            collectLateAnswer();
            return;
        }
        if (DlgAsk(QStringLiteral("The card terminal has not answered this card payment yet. If it approves it "
                                  "later, the approval is shown at the next card payment: refund it then.\r\n"
                                  "Leave this payment anyway?")) != 6)
            return;
    }
    // An approved card payment is money taken: it is never dropped without the operator saying
    // it was given back on the terminal, and the drop is logged.
    for (const TPaymentRecord& t : fPaymentList) {
        if (t.AuthCode.isEmpty())
            continue;
        const QString question = QStringLiteral("A card payment of %1 has been approved.\r\n"
                                                "Has it been refunded on the card terminal?")
                                     .arg(fts(t.value));
        if (DlgAsk(question) != 6)
            return;
        DebugOut(QStringLiteral("MOP Screen: approved card payment of %1 (auth code %2, %3) dropped on Cancel; "
                                "refunded on the terminal as the operator confirmed")
                     .arg(fts(t.value), t.AuthCode, t.Pan),
                 0);
    }
    // Reached only when each card tender has been confirmed as refunded. Marking the entries keeps
    // the next payment from warning about them again.
    try {
        for (const QString& record : std::as_const(m_approvalRecords))
            cardApprovalJournal().dealtWith(record);
    } catch (const std::exception& error) {
        DebugOut(QString::fromStdString(error.what()), 0);
    }
    cmCancel->setEnabled(false);
    reject();
    cmCancel->setEnabled(true);
}

// Goes through the approvals that the journal still lists, for instance from a sale that was
// approved after its screen had closed. Those already stored as payments are marked quietly; the
// others are shown to the operator. An error is logged and does not stop the payment about to
// start.
void ShowUnrecordedCardApprovals()
{
    try {
        const CardApprovals journal = cardApprovalJournal();
        for (const CardApprovals::Approval& approval : journal.unrecorded()) {
            // A till stopped after the payment rows were committed, before the journal heard of it.
            if (PaymentStore::holdsCardApproval(dm->conx(), approval.orderKey, approval.authCode)) {
                journal.recorded(approval.id);
                continue;
            }
            // Shown and logged before it is marked, so if the till stops while the warning is
            // open, the approval comes up again at the next payment.
            DlgWarning(CardApprovals::message(approval));
            DebugOut(QStringLiteral("Unrecorded card approval shown: ") + CardApprovals::message(approval), 0);
            journal.dealtWith(approval.id);
        }
    } catch (const std::exception& error) {
        DebugOut(QString::fromStdString(error.what()), 0);
    }
}

// The entry point for paying an order. True means that the payment rows and `settle` were
// committed together; false means that this call stored no payment. The order is checked here
// before the screen opens, and again before a card is charged.
bool ProcessPayment(int orderKey, Currency total, const PaymentStore::Settlement& settle)
{
    ShowUnrecordedCardApprovals();
    if (!PaymentStore::orderOpen(dm->conx(), orderKey)) {
        DlgWarning(kOrderNoLongerOpen);
        return false;
    }
    TfmMethodOfPayment screen(orderKey, total, settle, QApplication::activeWindow());
    return screen.exec() == QDialog::Accepted;
}
