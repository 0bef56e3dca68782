// A card terminal that needs no hardware, for the demo site and the tests. The site settings
// file's [CardTerminalSimulator] section says how it answers:
//   Outcome   Approve (default), Decline, Abort or Error (the terminal raises an error)
//   Scheme    the card scheme reported on approval (default VISA)
//   CashBack  cash back in hundredths reported on approval (default 0)
//   DelayMs   how long the customer takes at the terminal (default 0)
//   Last4     the card's last four digits (default 0119)
//   CallLog   a file to which every call is appended as one line, for checking what was asked
#include "payment/CardTerminalPlugin.h"

#include <QFile>
#include <QSettings>
#include <QThread>
#include <stdexcept>

namespace {

class SimulatedTerminal : public CardTerminal {
public:
    explicit SimulatedTerminal(const QString& settingsFile) : m_settings(settingsFile, QSettings::IniFormat)
    {
        m_settings.beginGroup(QStringLiteral("CardTerminalSimulator"));
    }

    void setVisible(bool visible) override { log(QStringLiteral("Visible(%1)").arg(visible ? "true" : "false")); }

    void AddProductToTransaction(Currency value, Currency quantity) override
    {
        log(QStringLiteral("AddProductToTransaction(%1, %2)")
                .arg(QString::number(value.toDouble(), 'f', 2), QString::number(quantity.toDouble(), 'f', 2)));
    }

    QVariant CommitTransaction(int transType, int amount, const QByteArray& merchantName, const QByteArray& address1,
                               const QByteArray& address2, const QByteArray& address3, const QByteArray& address4,
                               const QByteArray& receiptNo, const QByteArray& tillNo, CardTerminalOutputs& out) override
    {
        log(QStringLiteral("CommitTransaction(%1, %2, \"%3\", \"%4\", \"%5\", \"%6\", \"%7\", \"%8\", \"%9\")")
                .arg(transType)
                .arg(amount)
                .arg(QString::fromLatin1(merchantName), QString::fromLatin1(address1), QString::fromLatin1(address2),
                     QString::fromLatin1(address3), QString::fromLatin1(address4), QString::fromLatin1(receiptNo),
                     QString::fromLatin1(tillNo)));
        QThread::msleep(m_settings.value(QStringLiteral("DelayMs"), 0).toUInt());
        const QString outcome = m_settings.value(QStringLiteral("Outcome"), QStringLiteral("Approve")).toString();
        if (outcome.compare(QStringLiteral("Error"), Qt::CaseInsensitive) == 0)
            throw std::runtime_error("simulated terminal error");
        if (outcome.compare(QStringLiteral("Approve"), Qt::CaseInsensitive) != 0) {
            const bool aborted = outcome.compare(QStringLiteral("Abort"), Qt::CaseInsensitive) == 0;
            out.ResponseCode = aborted ? QStringLiteral("ABORTED") : QStringLiteral("05");
            return false;
        }
        out.CashBack = m_settings.value(QStringLiteral("CashBack"), 0).toInt();
        out.Scheme = m_settings.value(QStringLiteral("Scheme"), QStringLiteral("VISA")).toString();
        out.AuthCode = QStringLiteral("A%1").arg(amount % 100000, 5, 10, QLatin1Char('0'));
        out.CurrencyCode = QStringLiteral("978");
        out.AppLabel = out.Scheme.toString().toUpper();
        out.AppID = QStringLiteral("A0000000031010");
        out.MerchantNo = QStringLiteral("21234567");
        out.First6 = QStringLiteral("476173");
        out.Last4 = m_settings.value(QStringLiteral("Last4"), QStringLiteral("0119")).toString();
        out.TerminalID = QStringLiteral("SIM00001");
        out.DataEntry = 5;      // chip
        out.CustomerVerify = 1; // PIN
        out.ResponseCode = QStringLiteral("00");
        return true;
    }

private:
    void log(const QString& call)
    {
        const QString file = m_settings.value(QStringLiteral("CallLog")).toString();
        if (file.isEmpty())
            return;
        QFile f(file);
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write(call.toUtf8() + '\n');
    }

    QSettings m_settings;
};

} // namespace

extern "C" Q_DECL_EXPORT int orvanta_card_terminal_version() { return kCardTerminalInterfaceVersion; }

extern "C" Q_DECL_EXPORT CardTerminal* orvanta_create_card_terminal(const char* settingsFile)
{
    return new SimulatedTerminal(QFile::decodeName(settingsFile));
}
