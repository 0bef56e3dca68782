/*
 * Holds the arithmetic and text rules of tendering, free of screen and database. Typed digits
 * become a buffer in keypadPress or quickCashText, and typedAmount turns that buffer into money.
 * Once tenders are collected, changeFor gives the change and paymentRows turns tenders, total and
 * change into the rows to store. The buffer always uses "." as its separator; only shownTyped puts
 * in the locale's own.
 */
#include "payment/TenderRules.h"

#include "common/uUtils.h"
#include "data/u_const.h"

#include <QLocale>

#include <cstdlib>

std::optional<QString> TenderRules::keypadPress(const QString& buffer, int tag)
{
    const QString digits = tag == 10 ? QStringLiteral("0") : tag == 11 ? QStringLiteral("00") : QString::number(tag);
    // The point is taken out, the new digits are appended, and the point is put back two places
    // from the right. For example, ".05" and then 7 gives "057", stripped to "57" and returned as
    // ".57"; "12.34" and then "00" gives "1234.00".
    QString s = QString(buffer).remove(QLatin1Char('.')) + digits;
    while (s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    // Only zeros so far: the buffer stays as it was, so leading zeros never build up.
    if (s.isEmpty())
        return buffer;
    if (s.size() > kMaxTypedDigits)
        return std::nullopt;
    if (s.size() == 1)
        return QStringLiteral(".0") + s;
    if (s.size() == 2)
        return QStringLiteral(".") + s;
    return s.left(s.size() - 2) + QLatin1Char('.') + s.right(2);
}

Currency TenderRules::typedAmount(const QString& buffer)
{
    const int point = buffer.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? buffer : buffer.left(point);
    // The fraction is padded or cut to four digits because a raw Currency counts ten-thousandths:
    // "12.5" gives 12 * 10000 + 5000 = 125000. A buffer such as ".50" has an empty whole part,
    // which reads as 0.
    const QString fraction = point < 0 ? QString() : buffer.mid(point + 1).leftJustified(4, QLatin1Char('0'), true);
    return Currency::fromRaw(whole.toLongLong() * Currency::Scale + fraction.toLongLong());
}

QString TenderRules::shownTyped(const QString& buffer)
{
    return QString(buffer).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString TenderRules::shownAmount(Currency amount) { return fts(amount, 2, true); }

QString TenderRules::quickCashText(int tag, Currency outstanding)
{
    if (tag == 999)
        return QString::number(outstanding.toDouble(), 'g', 15);
    return QString::number(tag) + QStringLiteral(".00");
}

Currency TenderRules::changeFor(Currency sum, Currency total)
{
    // Count in twentieths of the unit (0.05 = 500 ten-thousandths), halves to the even count.
    const int64_t difference = (sum - total).raw();
    // Worked example: 15.00 against 12.47 differs by 25300, which is 50 steps of 500 and a rest of
    // 300. The rest is over half a step, so the change is 51 steps, 2.55.
    constexpr int64_t step = Currency::Scale / 20;
    int64_t steps = difference / step;
    int64_t rest = difference % step;
    // Division truncates towards zero, so a negative difference is moved to the step below, with a
    // positive rest. A shortfall of 0.02 (-200) becomes step -1 with rest 300 and rounds up to 0;
    // a shortfall of 0.03 (-300) stays at -0.05.
    if (rest < 0) {
        rest += step;
        --steps;
    }
    if (rest * 2 > step || (rest * 2 == step && (steps % 2 != 0)))
        ++steps;
    return Currency::fromRaw(steps * step);
}

QVariant TenderRules::cardDetails(const TPaymentRecord& record)
{
    // The authorisation code alone decides whether a tender counts as a card tender; the other
    // fields are not looked at.
    if (record.AuthCode.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return QStringLiteral("ACD:%1\r\nMCD:%2\r\nPAN:%3\r\nTID:%4")
        .arg(record.AuthCode, record.MerchantNo, record.Pan, record.TerminalId);
}

QString TenderRules::maskedPan(const QString& lastFourDigits)
{
    return QStringLiteral("**** **** **** ") + lastFourDigits.right(4);
}

Currency TenderRules::sumOf(const QList<TPaymentRecord>& tenders)
{
    Currency sum;
    for (const TPaymentRecord& t : tenders)
        sum += t.value;
    return sum;
}

QList<PaymentRow> TenderRules::paymentRows(const QList<TPaymentRecord>& tenders, Currency total, Currency change)
{
    QList<PaymentRow> rows;
    for (const TPaymentRecord& t : tenders)
        rows.append({t.mop, t.value, cardDetails(t)});
    // The change and its rounding carry the card details of the last tender, so a card sale
    // with cash-back keeps its card on every row it settles.
    const QVariant lastCard = rows.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : rows.constLast().cardDetails;
    if (change != Currency())
        rows.append({mopChange, change, lastCard});
    // The rounding closes the books: total, change and rounding add up to the tenders. With 15.00
    // tendered for 12.47 the rows are 15.00, 2.55 and -0.02.
    const Currency rounding = sumOf(tenders) - total - change;
    if (rounding != Currency())
        rows.append({mopChangeRounding, rounding, lastCard});
    return rows;
}

QString TenderRules::buttonName(int tag)
{
    switch (tag) {
    case 1: return QStringLiteral("Cash");
    case 2: return QStringLiteral("Cheque");
    case 3: return QStringLiteral("Laser");
    case 4: return QStringLiteral("Visa");
    case 5: return QStringLiteral("Master");
    case 6: return QStringLiteral("Amex");
    case 7: return QStringLiteral("Diners");
    case 8: return QStringLiteral("OilCo");
    case 9: return QStringLiteral("DCI");
    case 10: return QStringLiteral("Morgan");
    case 11: return QStringLiteral("Maestro");
    case 12: return QStringLiteral("VisaDebit");
    case 19: return QStringLiteral("EFTcard");
    case 20: return QStringLiteral("ChipCard");
    case 21: return QStringLiteral("Euro");
    case 22: return QStringLiteral("Sterling");
    case 30: return QStringLiteral("Voucher");
    case 31: return QStringLiteral("GiftVoucher");
    case 40: return QStringLiteral("ScratchCardWin");
    case 50: return QStringLiteral("LoyaltyPoints");
    case 51: return QStringLiteral("SpendCard");
    case 99: return QStringLiteral("Account");
    case 102: return QStringLiteral("Arval");
    default: return QString();
    }
}
