// Barcode text for the barcode fonts, and the ticket line tags.
#include "printing/BarcodeEncoders.h"
#include "printing/TicketText.h"

#include <QList>
#include <gtest/gtest.h>

namespace {
QList<int> codes(const QByteArray& text)
{
    QList<int> out;
    // char may be signed, and codes above 127 would then come out negative without the cast.
    for (char c : text)
        out << int(static_cast<unsigned char>(c));
    return out;
}
} // namespace

TEST(Code128, ExamplesAndCharacterMapping)
{
    // 205 starts set C, 12 and 34 become 44 and 66 by adding 32, and 206 stops. The check value is
    // (105 + 1*12 + 2*34) mod 103 = 82, written as 114.
    EXPECT_EQ(codes(uu_BarToCode128c("1234")), (QList<int>{205, 44, 66, 114, 206}));
    // The odd last digit needs a switch to set B (200), where 5 has the value 21, written as 53.
    // The check sum 105 + 12 + 68 + 300 + 84 = 569 leaves 54, written as 86.
    EXPECT_EQ(codes(uu_BarToCode128c("12345")), (QList<int>{205, 44, 66, 200, 53, 86, 206}));
    // With no data the check value is 105 mod 103 = 2, written as 34.
    EXPECT_EQ(codes(uu_BarToCode128c("")), (QList<int>{205, 34, 206}));
    EXPECT_EQ(codes(uu_BarToCode128c("9x")), codes(uu_BarToCode128c("00"))); // a pair that is no number reads 0
    for (int v = 0; v <= 106; ++v)
        EXPECT_EQ(CharToByte(byteToChar(static_cast<unsigned char>(v))), v) << v;
    // The mapping changes here: values up to 94 add 32, those from 95 add 100.
    EXPECT_EQ(static_cast<unsigned char>(byteToChar(94)), 126);
    EXPECT_EQ(static_cast<unsigned char>(byteToChar(95)), 195);
}

TEST(Ean13, ParityPatternsAndRefusals)
{
    // The leading 5 stays a digit and sets the parity of the next six: 901234 becomes J, K, L, C,
    // D, O, where A to J is one set and K to T the other. After the centre mark the right half
    // uses lower case.
    EXPECT_EQ(uu_BarToCodeEAN13("5901234123457"), "5JKLCDO*bcdefh+");
    EXPECT_EQ(uu_BarToCodeEAN13("0000000000000"), "0AAAAAA*aaaaaa+"); // leading 0: all from set A
    EXPECT_EQ(uu_BarToCodeEAN13("2000000000015").left(7), "2AAKKAK");
    for (const char* bad : {"", "123", "59012341234570", "59012341234a7"})
        EXPECT_THROW(uu_BarToCodeEAN13(QString::fromLatin1(bad)), std::invalid_argument) << bad;
    EXPECT_TRUE(validEan13("5901234123457"));
    // The check digit of 590123412345 is 7, so 8 is refused: 17 + 3*22 = 83, and 7 brings it to
    // 90.
    EXPECT_FALSE(validEan13("5901234123458"));
}

TEST(TicketLines, TagsAtTheStartOnlyAndInLowerCase)
{
    struct Case {
        const char* line;
        TLineType type;
        const char* text;
    };
    const Case cases[] = {
        {"<h1>Card Receipt", ltH1, "Card Receipt"},
        {"@Card Receipt", ltH1, "Card Receipt"},
        {"<h2>Order #12", ltH2, "Order #12"},
        {"<h3>Thank you", ltH3, "Thank you"},
        {"Total <h1>", ltPlain, "Total <h1>"},
        {"<H1>Shout", ltPlain, "<H1>Shout"},
        {"", ltPlain, ""},
    };
    for (const Case& c : cases) {
        // LineType strips the tag from the string it is given, so it needs a variable, and both
        // the result and the changed text are checked.
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(LineType(line), c.type) << c.line;
        EXPECT_EQ(line, c.text) << c.line;
    }
}
