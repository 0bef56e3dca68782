// Picture loading for buttons and branding.
#include "widgets/PictureLoaders.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The format is passed to save explicitly and does not depend on the extension in the name. The
// solid red lets a test recognise the picture by a single pixel.
QString makePicture(const QTemporaryDir& dir, const char* name, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.path() + "/" + name;
    EXPECT_TRUE(image.save(path, format));
    return path;
}
} // namespace

TEST(PictureLoaders, LoadsShrinksAndRefuses)
{
    QTemporaryDir dir;
    makePicture(dir, "Wide.bmp", "BMP", QSize(400, 100));
    makePicture(dir, "small.jpg", "JPEG", QSize(40, 30));
    makePicture(dir, "other.png", "PNG", QSize(40, 30));

    QPixmap picture;
    EXPECT_TRUE(LoadBitmapFromFile(dir.path() + "/WIDE.BMP", picture, 200, 200)); // case ignored
    // The picture is fitted into 200 x 200 with its proportions kept: 400 x 100 is halved to 200 x
    // 50.
    EXPECT_EQ(picture.size(), QSize(200, 50));
    EXPECT_TRUE(LoadBitmapFromFile(dir.path() + "/small.jpg", picture, 200, 200));
    // A picture that already fits is not enlarged to the limits.
    EXPECT_EQ(picture.size(), QSize(40, 30));

    // Another extension: refused, the picture is left as it was.
    EXPECT_FALSE(LoadBitmapFromFile(dir.path() + "/other.png", picture, 200, 200));
    EXPECT_EQ(picture.size(), QSize(40, 30));
    // A missing file clears it.
    EXPECT_FALSE(LoadBitmapFromFile(dir.path() + "/missing.jpg", picture, 200, 200));
    // False alone does not tell a caller what the pixmap holds: after a refused extension it is
    // the old picture, after a missing file it is null.
    EXPECT_TRUE(picture.isNull());
}

TEST(PictureLoaders, ButtonGlyphTriesTheExtensionsInOrder)
{
    QTemporaryDir dir;
    makePicture(dir, "blt.jpg", "JPEG", QSize(64, 64));
    QPushButton button;
    // The path is given without an extension. Only blt.jpg exists, so a try with another extension
    // that finds nothing must not end the search.
    EXPECT_TRUE(LoadLMDSpeedButtonGlyph(dir.path() + "/blt", &button, 48, 48));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(48, 48));
    EXPECT_FALSE(LoadLMDSpeedButtonGlyph(dir.path() + "/none", &button, 48, 48));
    // A failed load takes the earlier glyph off the button, so it does not go on showing a picture
    // that belongs to another name.
    EXPECT_TRUE(button.icon().isNull());
}

TEST(PictureLoaders, APictureReplacedOnDiskIsReadAnewAndEachSizeIsItsOwn)
{
    QTemporaryDir dir;
    const QString path = makePicture(dir, "latte.bmp", "BMP", QSize(100, 100)); // red
    QPixmap picture;
    ASSERT_TRUE(LoadBitmapFromFile(path, picture, 64, 64));
    EXPECT_EQ(picture.toImage().pixelColor(10, 10), QColor(Qt::red));
    // The same file is asked for at a second size. A result kept from the 64 x 64 load must not be
    // handed out here.
    ASSERT_TRUE(LoadBitmapFromFile(path, picture, 32, 32));
    EXPECT_EQ(picture.size(), QSize(32, 32));

    // Head office sends a new picture under the same name.
    QImage blue(100, 100, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path, "BMP"));
    QFile file(path);
    // The file has to be open for its time to be set. ReadWrite keeps the contents, where
    // WriteOnly alone would empty the picture just saved.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both pictures have the same path, dimensions and format, so the modification time is what
    // tells them apart from outside. Two saves can fall so close together that it hardly differs,
    // so it is set a minute ahead.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    // This repeats the size of the very first load, the case in which a kept red picture could
    // come back.
    ASSERT_TRUE(LoadBitmapFromFile(path, picture, 64, 64));
    EXPECT_EQ(picture.toImage().pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(picture.size(), QSize(64, 64));
}
