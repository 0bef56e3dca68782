/*
 * Takes a card payment through a terminal library on a separate thread, while the screen thread
 * waits and keeps handling events. take() loads the library, starts run() on a detached thread and
 * waits in waitFor(); the thread hands an approval to onApproved before it publishes the result.
 * SaleThreadState carries that result between the two threads under its mutex. After a timeout
 * pendingSale still holds the sale, so waitForPending() can collect a late answer and take()
 * refuses a new sale until the old one has answered. pendingSale itself has no lock, so take(),
 * waitForPending() and salePending() belong on the screen thread.
 */
#include "payment/CardSale.h"

#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/u_const.h"
#include "payment/TenderRules.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>
#include <memory>
#include <mutex>
#include <thread>

// Positions are tried from 1 to 200 without regard to case and the first match wins; a scheme
// found nowhere counts as mopChipNPin.
int CardSale::methodForScheme(const QString& scheme)
{
    // An empty name matches the first position without a name, as any other name matches its own.
    for (int i = 1; i <= 200; ++i)
        if (scheme.compare(GetMoPName(i), Qt::CaseInsensitive) == 0)
            return i;
    return mopChipNPin;
}

// Blocks until the terminal answers, so take() calls it off the screen thread. A refusal returns
// the default result, with none of the card details filled in.
CardSaleResult CardSale::run(CardTerminal& terminal, int amount)
{
    CardSaleResult result;
    terminal.setVisible(false);
    terminal.AddProductToTransaction(Currency::fromUnits(10), Currency::fromUnits(1));
    CardTerminalOutputs out;
    const QVariant approved = terminal.CommitTransaction(0, amount, "Name1", "Address1", "Address2", "Address3",
                                                         "Address4", "01234", "1", out);
    if (!approved.toBool())
        return result;
    // The value comes from the amount asked for, in hundredths: 1250 gives 12.50. It is widened to
    // 64 bits before the multiplication so that a large amount cannot overflow an int.
    result.value = Currency::fromRaw(int64_t(amount) * (Currency::Scale / 100));
    result.cashBack = Currency::fromRaw(out.CashBack.toLongLong() * (Currency::Scale / 100));
    result.outcome = CardSaleResult::Outcome::Approved;
    result.mop = methodForScheme(out.Scheme.toString());
    TEFTTrxInfo& info = result.info;
    info.strAuthorisationCode = out.AuthCode.toString();
    info.strCurrencyCode = out.CurrencyCode.toString();
    info.strEmvAppicationId = out.AppID.toString();
    info.strEmvAppicationLabel = out.AppLabel.toString();
    info.strMerchantNo = out.MerchantNo.toString();
    info.strPanFirst6Digits = out.First6.toString();
    // Only the last four digits of the card number are ever kept.
    info.strPanLast4Digits = out.Last4.toString().right(4);
    info.strSchemeName = out.Scheme.toString();
    info.strTerminalId = out.TerminalID.toString();
    info.lDataEntryMethod = out.DataEntry.toInt();
    info.lCustomerVerification = out.CustomerVerify.toInt();
    return result;
}

namespace {

// One sale on its own thread. Shared with the thread, so a sale that outlives the wait still
// has its terminal and library to finish with.
struct SaleThreadState {
    // Guards finished, abandoned and result, which both threads use.
    std::mutex mutex;
    bool finished = false;
    bool abandoned = false; // nobody waits for it at the moment
    CardSaleResult result;
    // Declared before terminal, so the terminal, whose code lives in the library, is destroyed
    // first.
    QLibrary library;
    std::unique_ptr<CardTerminal> terminal;
};

// The sale started last, while it has not been collected. Used on the screen thread only.
std::shared_ptr<SaleThreadState> pendingSale;

// Loads the library and makes its terminal; the error text, empty when it worked.
QString openTerminal(SaleThreadState& state, const QString& libraryFile, const QString& settingsFile)
{
    if (libraryFile.isEmpty())
        return QStringLiteral("No card terminal library is set ([CardTerminal] Library)");
    state.library.setFileName(libraryFile);
    if (!state.library.load())
        return state.library.errorString();
    auto version = reinterpret_cast<CardTerminalVersionFunction>(state.library.resolve(kCardTerminalVersionSymbol));
    auto create = reinterpret_cast<CardTerminalCreateFunction>(state.library.resolve(kCardTerminalCreateSymbol));
    // The version is checked before create is called, so a library with another interface never
    // gets to build an object this code would misuse. A missing symbol gives the same error.
    if (!version || !create || version() != kCardTerminalInterfaceVersion)
        return QStringLiteral("%1 is not a card terminal library of this version").arg(libraryFile);
    state.terminal.reset(create(QFile::encodeName(settingsFile).constData()));
    return state.terminal ? QString() : QStringLiteral("%1 made no terminal").arg(libraryFile);
}

// Waits for the pending sale, keeping this thread's events flowing, for at most `timeout`.
CardSaleResult waitFor(std::chrono::milliseconds timeout)
{
    // This copy keeps the state, and the mutex locked below, alive after pendingSale is reset.
    const std::shared_ptr<SaleThreadState> state = pendingSale;
    if (!state)
        return {};
    {
        std::lock_guard lock(state->mutex);
        // Someone is waiting again, so an answer from now on is not logged as late.
        state->abandoned = false;
    }
    QElapsedTimer waited;
    waited.start();
    QEventLoop events;
    for (;;) {
        {
            std::lock_guard lock(state->mutex);
            // Tested before the time limit, so an answer that is already there wins even with a
            // timeout of zero.
            if (state->finished) {
                pendingSale.reset();
                return state->result;
            }
            if (waited.elapsed() >= timeout.count()) {
                // pendingSale is left set here: the terminal may still approve, and the sale must
                // stay collectable.
                state->abandoned = true;
                DebugOut(QStringLiteral("Card terminal: no answer within %1 s").arg(timeout.count() / 1000.0), 0);
                CardSaleResult noAnswer;
                noAnswer.outcome = CardSaleResult::Outcome::NoAnswer;
                return noAnswer;
            }
        }
        // Runs without the lock, so the sale thread can publish its result and event handlers can
        // call salePending(). A handler that calls take() meanwhile gets Busy while the sale is
        // unanswered.
        events.processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace

// False as well for a sale that has answered but has not been collected yet.
bool CardSale::salePending()
{
    const std::shared_ptr<SaleThreadState> sale = pendingSale;
    if (!sale)
        return false;
    std::lock_guard lock(sale->mutex);
    return !sale->finished;
}

CardSaleResult CardSale::take(const QString& libraryFile, const QString& settingsFile, int amount,
                              std::chrono::milliseconds timeout, const ApprovalRecorder& onApproved)
{
    // The local copy keeps the mutex alive until the lock is released, even when pendingSale is
    // reset inside the block.
    if (const std::shared_ptr<SaleThreadState> earlier = pendingSale) {
        // A late answer nobody waited for any more: its approval was written down as it came.
        std::lock_guard lock(earlier->mutex);
        if (earlier->finished)
            pendingSale.reset();
    }
    if (pendingSale) {
        DebugOut(QStringLiteral("Card terminal: a sale of %1 hundredths refused, the last sale has not answered yet")
                     .arg(amount),
                 0);
        CardSaleResult busy;
        busy.outcome = CardSaleResult::Outcome::Busy;
        return busy;
    }
    // Comes after the pending check, so a zero amount still gets Busy while an earlier sale is
    // unanswered.
    if (amount == 0)
        return {};
    auto state = std::make_shared<SaleThreadState>();
    if (const QString error = openTerminal(*state, libraryFile, settingsFile); !error.isEmpty()) {
        DebugOut(QStringLiteral("Card terminal: ") + error, 0);
        return {};
    }

    // Set only once the terminal is open, so a library that fails to load does not block the next
    // sale.
    pendingSale = state;
    // Everything is captured by value, because the thread can outlive this call and its arguments.
    std::thread([state, amount, onApproved] {
        CardSaleResult result;
        try {
            // If run() throws, result keeps its default and the sale ends without an approval.
            // Both outer handlers are needed, since an exception leaving a thread ends the
            // program.
            result = run(*state->terminal, amount);
            if (result.outcome == CardSaleResult::Outcome::Approved && onApproved) {
                try {
                    // Done before finished is set, so the waiting side sees an approval only after
                    // the attempt to write it down. A failed write does not undo the approval: the
                    // card was charged, so the error travels along in approvalRecordError.
                    result.approvalRecord = onApproved(result);
                } catch (const std::exception& error) {
                    result.approvalRecordError = QString::fromStdString(error.what());
                    DebugOut(QStringLiteral("Card approval %1 of %2 hundredths not written down: %3")
                                 .arg(result.info.strAuthorisationCode)
                                 .arg(amount)
                                 .arg(result.approvalRecordError),
                             0);
                }
            }
        } catch (const std::exception& error) {
            DebugOut(QStringLiteral("Error in the Pavix Add-In thread: ") + QString::fromStdString(error.what()), 0);
        } catch (...) {
            DebugOut(QStringLiteral("Error in the Pavix Add-In thread"), 0);
        }
        // Held to the end of the thread, so result and finished appear together and abandoned
        // cannot change between publishing and the check for a late answer.
        std::lock_guard lock(state->mutex);
        state->result = result;
        state->finished = true;
        if (state->abandoned)
            DebugOut(QStringLiteral("Card terminal answered after the time the tender screen waits: %1, %2 "
                                    "hundredths, auth code %3")
                         .arg(result.mop ? QStringLiteral("approved") : QStringLiteral("not approved"))
                         .arg(amount)
                         .arg(result.info.strAuthorisationCode),
                     0);
    }).detach();
    return waitFor(timeout);
}

CardSaleResult CardSale::waitForPending(std::chrono::milliseconds timeout) { return waitFor(timeout); }

QString CardSale::configuredLibrary()
{
    const QString name = readIniString(QStringLiteral("CardTerminal"), QStringLiteral("Library"), QString());
    // An empty name is passed on unchanged, and openTerminal() then reports that no library is
    // set. A relative name is looked up from the program's folder, not the current directory.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return AppPaths::executableFolder() + name;
}

std::chrono::milliseconds CardSale::configuredTimeout()
{
    constexpr int64_t kDefault = 180;
    const QString text =
        readIniString(QStringLiteral("CardTerminal"), QStringLiteral("TimeoutSeconds"), QString::number(kDefault));
    bool ok = false;
    const int64_t seconds = text.trimmed().toLongLong(&ok);
    // " 60 " gives 60 seconds, while "0", "4000" and "abc" are logged and give the default of 180.
    if (ok && seconds >= 1 && seconds <= 3600)
        return std::chrono::seconds(seconds);
    DebugOut(QStringLiteral("[CardTerminal] TimeoutSeconds=%1 is not a number of seconds from 1 to 3600; %2 is used")
                 .arg(text)
                 .arg(kDefault),
             0);
    return std::chrono::seconds(kDefault);
}

// Only the last four digits go into the masked number; the first six held in info are not passed
// on.
TPaymentRecord CardSale::tenderOf(int mop, Currency charged, const TEFTTrxInfo& info)
{
    return {mop,
            charged,
            info.strAuthorisationCode,
            info.strMerchantNo,
            TenderRules::maskedPan(info.strPanLast4Digits),
            info.strTerminalId};
}
