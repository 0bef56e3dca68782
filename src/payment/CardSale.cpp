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

int CardSale::methodForScheme(const QString& scheme)
{
    if (scheme.isEmpty())
        return mopChipNPin;
    for (int i = 1; i <= 200; ++i)
        if (scheme.compare(GetMoPName(i), Qt::CaseInsensitive) == 0)
            return i;
    return mopChipNPin;
}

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
    result.value = Currency::fromRaw(int64_t(amount) * (Currency::Scale / 100));
    result.cashBack = Currency::fromRaw(out.CashBack.toLongLong() * (Currency::Scale / 100));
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
    std::mutex mutex;
    bool finished = false;
    bool abandoned = false;
    CardSaleResult result;
    QLibrary library;
    std::unique_ptr<CardTerminal> terminal;
};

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
    if (!version || !create || version() != kCardTerminalInterfaceVersion)
        return QStringLiteral("%1 is not a card terminal library of this version").arg(libraryFile);
    state.terminal.reset(create(QFile::encodeName(settingsFile).constData()));
    return state.terminal ? QString() : QStringLiteral("%1 made no terminal").arg(libraryFile);
}

} // namespace

CardSaleResult CardSale::take(const QString& libraryFile, const QString& settingsFile, int amount,
                              std::chrono::milliseconds timeout)
{
    if (amount == 0)
        return {};
    auto state = std::make_shared<SaleThreadState>();
    if (const QString error = openTerminal(*state, libraryFile, settingsFile); !error.isEmpty()) {
        DebugOut(QStringLiteral("Card terminal: ") + error, 0);
        return {};
    }

    std::thread([state, amount] {
        CardSaleResult result;
        try {
            result = run(*state->terminal, amount);
        } catch (...) {
            DebugOut(QStringLiteral("Error in the Pavix Add-In thread"), 0);
        }
        std::lock_guard lock(state->mutex);
        state->result = result;
        state->finished = true;
        if (state->abandoned)
            DebugOut(QStringLiteral("Card terminal answered after the tender screen stopped waiting: %1, %2 "
                                    "hundredths, auth code %3. Nothing was recorded; check the terminal's records.")
                         .arg(result.mop ? QStringLiteral("approved") : QStringLiteral("not approved"))
                         .arg(amount)
                         .arg(result.info.strAuthorisationCode),
                     0);
    }).detach();

    QElapsedTimer waited;
    waited.start();
    QEventLoop events;
    for (;;) {
        {
            std::lock_guard lock(state->mutex);
            if (state->finished)
                return state->result;
            if (waited.elapsed() >= timeout.count()) {
                state->abandoned = true;
                DebugOut(QStringLiteral("Card terminal: no answer within %1 s").arg(timeout.count() / 1000.0), 0);
                return {};
            }
        }
        events.processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QString CardSale::configuredLibrary()
{
    const QString name = readIniString(QStringLiteral("CardTerminal"), QStringLiteral("Library"), QString());
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return AppPaths::executableFolder() + name;
}

std::chrono::milliseconds CardSale::configuredTimeout()
{
    const int64_t seconds = sti(
        readIniString(QStringLiteral("CardTerminal"), QStringLiteral("TimeoutSeconds"), QStringLiteral("180")), 180);
    return std::chrono::seconds(seconds > 0 ? seconds : 180);
}
