/*
 * Turns a payment method's number into its name, using a table that is built on the first call and
 * shared by later ones.
 */
#include "data/u_const.h"

#include <array>

namespace {
// MOPnames, indexed 1..200; entries without a name stay empty.
const std::array<QString, 201>& mopNames()
{
    // With 201 slots the code itself is the index, and slot 0 is unused.
    static const std::array<QString, 201> names = [] {
        std::array<QString, 201> n;
        const std::pair<int, const char*> known[] = {
            {1, "Cash"},          {2, "Cheque"},
            {3, "Laser"},         {4, "Visa"},
            {5, "MasterCard"},    {6, "Amex"},
            {7, "Diners"},        {9, "DCI"},
            {10, "Morgan"},       {11, "Maestro"},
            {12, "VisaDebit"},    {13, "Debit Mastercard"},
            {14, "Electron"},     {15, "JCB"},
            {16, "Solo"},         {17, "UK Maestro"},
            {19, "Credit Card"},  {20, "Chip Card"},
            {30, "Vouchers"},     {31, "Gift Voucher"},
            {40, "Scratch Card"}, {50, "Loyalty Points"},
            {51, "Spend Card"},   {99, "Account"},
        };
        for (const auto& [index, name] : known)
            n[index] = QString::fromLatin1(name);
        return n;
    }();
    return names;
}
} // namespace

QString GetMoPName(int paymentMethod)
{
    // The array's [] does not check its index, so the range is tested first: 0 and 9000 give
    // "Unknown MoP", while 8 has a slot without a name and gives an empty text.
    if (paymentMethod < 1 || paymentMethod > 200)
        return QStringLiteral("Unknown MoP");
    return mopNames()[paymentMethod];
}
