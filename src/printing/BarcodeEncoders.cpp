/*
 * Turns digit strings into the characters that the barcode fonts draw, and checks EAN-13 check
 * digits. The Code 128 encoder writes symbol values with byteToChar and reads them back with
 * CharToByte for its checksum, so the two must stay inverses; the EAN-13 functions use neither.
 */
#include "printing/BarcodeEncoders.h"

#include "common/uLog.h"

#include <QList>

#include <algorithm>
#include <stdexcept>

namespace {
constexpr unsigned char kStartC = 205;
constexpr unsigned char kSwitchB = 200;
constexpr unsigned char kStop = 206;

// Code set A or B of the leading digit's parity pattern, for positions 3 to 7.
bool setAFor(int position, int first)
{
    // Row position - 3 lists the first digits that put this position in set A. A first digit of 5
    // is in the rows for 5 and 6 only, so positions 3 to 7 are B B A A B.
    static const QList<int> sets[] = {{0, 1, 2, 3}, {0, 4, 7, 8}, {0, 1, 4, 5, 9}, {0, 2, 5, 6, 7}, {0, 3, 6, 8, 9}};
    return sets[position - 3].contains(first);
}
} // namespace

char byteToChar(unsigned char value) { return char(value < 95 ? value + 32 : value + 100); }

unsigned char CharToByte(char character)
{
    const unsigned char c = static_cast<unsigned char>(character);
    return static_cast<unsigned char>(c < 127 ? c - 32 : c - 100);
}

QByteArray uu_BarToCode128c(const QByteArray& data)
{
    QByteArray result;
    const int n = int(data.size());
    for (int i = 0; i + 1 < n; i += 2) {
        bool ok = false;
        const int pair = data.mid(i, 2).toInt(&ok);
        result.append(byteToChar(static_cast<unsigned char>(ok && pair >= 0 && pair <= 99 ? pair : 0)));
    }
    if (n % 2 == 1) {
        result.append(char(kSwitchB));
        // In set B a digit's own character is already the font character: "5" is 53, which is
        // value 21 plus 32.
        result.append(data.at(n - 1));
    }
    // The start value 105 counts once and each symbol by its position from 1, so this runs before
    // the start character is prepended. For "1234": 105 + 12 + 2 * 34 = 185, and 185 % 103 = 82.
    int sum = 105;
    for (int i = 0; i < result.size(); ++i)
        sum += (i + 1) * CharToByte(result.at(i));
    result.prepend(char(kStartC));
    result.append(byteToChar(static_cast<unsigned char>(sum % 103)));
    result.append(char(kStop));
    DebugOut(QStringLiteral("uu_BarToCode128c: ") + QString::fromLatin1(data) + QStringLiteral(" - ") +
                 QString::fromLatin1(result),
             1);
    return result;
}

QString uu_BarToCodeEAN13(const QString& data)
{
    if (data.size() != 13 || !std::all_of(data.begin(), data.end(), [](QChar c) { return c.isDigit(); }))
        throw std::invalid_argument(
            QStringLiteral("An EAN-13 barcode needs exactly 13 digits, not \"%1\"").arg(data).toStdString());
    auto digit = [&](int position) { return data.at(position - 1).digitValue(); };
    QString result;
    result += data.at(0);
    result += QChar('A' + digit(2));
    for (int position = 3; position <= 7; ++position)
        result += QChar((setAFor(position, digit(1)) ? 'A' : 'K') + digit(position));
    result += QLatin1Char('*');
    for (int position = 8; position <= 13; ++position)
        result += QChar('a' + digit(position));
    result += QLatin1Char('+');
    return result;
}

bool validEan13(const QString& digits)
{
    if (digits.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!digits.at(i).isDigit())
            return false;
        sum += digits.at(i).digitValue() * (i % 2 ? 3 : 1);
    }
    // For 123456789012 the sum is 92 and the check digit 8. The outer % 10 turns 10 into 0 when
    // the sum ends in 0.
    return digits.at(12).isDigit() && (10 - sum % 10) % 10 == digits.at(12).digitValue();
}
