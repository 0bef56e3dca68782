// Printed bars must scan: barcode text drawn in the program's own barcode fonts is read back
// by a standard reader (zbarimg).
#include "../support/PrintoutImages.h"
#include "../support/TempSite.h"

#include "printing/BarcodeEncoders.h"
#include "widgets/PictureLoaders.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws `text` in the font with four pixels to a bar module and a quiet zone around it.
QString renderBars(const QString& family, const QString& text, const QString& name)
{
    QFont font(family);
    font.setPixelSize(100); // 1000 font units to the em, 40 to a module: 4 pixels
    font.setStyleStrategy(QFont::NoAntialias);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    QImage image(width + 120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(60, 95, text);
    painter.end();
    const QString file = artifactFolder() + name;
    image.save(file);
    return file;
}

} // namespace

TEST(BarcodeFonts, AreRegisteredFromTheProgramsResources)
{
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    ASSERT_TRUE(LoadResourceFont("BAREAN"));
    EXPECT_TRUE(QFontDatabase::families().contains("Code 128"));
    EXPECT_TRUE(QFontDatabase::families().contains("Code EAN13"));
    EXPECT_FALSE(LoadResourceFont("NOSUCHFONT"));
}

TEST(BarcodeFonts, Code128OfAnOrderBarcodeScans)
{
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    for (const char* digits : {"2000000000015", "20000000042", "1234"}) {
        const QString text = QString::fromLatin1(uu_BarToCode128c(digits));
        EXPECT_EQ(scanBarcodeFile(renderBars("Code 128", text, QString("code128-%1.png").arg(digits))), digits);
    }
}

TEST(BarcodeFonts, Ean13OfAProductScans)
{
    ASSERT_TRUE(LoadResourceFont("BAREAN"));
    for (const char* digits : {"5901234123457", "2000000000015", "4006381333931"}) {
        const QString file = renderBars("Code EAN13", uu_BarToCodeEAN13(digits), QString("ean13-%1.png").arg(digits));
        EXPECT_EQ(scanBarcodeFile(file), digits);
    }
}
