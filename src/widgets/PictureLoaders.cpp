/*
 * Reads BMP and JPEG pictures from disk, shrinks them to a given limit and keeps the results in a
 * shared cache. LoadLMDSpeedButtonGlyph settles the file name, then goes through
 * LoadBitmapFromFile, which finds the file, tries the cache and decodes only on a miss. Fonts take
 * a separate path, from the application's resources into the font database.
 */
#include "widgets/PictureLoaders.h"

#include <QAbstractButton>
#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>

#include <cmath>

namespace {

// The file on disk whose name matches `path` ignoring case (the folder is taken as written).
QString existingFile(const QString& path)
{
    // The exact name is tried first, which saves listing the folder in the usual case.
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QDir dir = info.dir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

// Pictures already read, shrunk as asked: the order screens show the same button pictures all
// day. A picture is found again only while its file is unchanged (a replaced file is read anew).
QCache<QString, QPixmap>& loadedPictures()
{
    static QCache<QString, QPixmap> cache(32 * 1024); // kilobytes
    return cache;
}

} // namespace

bool LoadBitmapFromFile(const QString& fileName, QPixmap& picture, int maxWidth, int maxHeight)
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    QByteArray format;
    // An unknown suffix returns false and leaves `picture` untouched, whereas a missing or
    // unreadable file clears it.
    if (suffix == QLatin1String("JPEG") || suffix == QLatin1String("JPG"))
        format = "JPEG";
    else if (suffix == QLatin1String("BMP"))
        format = "BMP";
    else
        return false;

    const QString onDisk = existingFile(fileName);
    if (onDisk.isEmpty()) {
        picture = QPixmap();
        return false;
    }
    // Limits are part of the key, so one file can be cached in several sizes. Entries for a
    // replaced file are simply not asked for again and drop out when room is needed.
    const QString key = onDisk + QLatin1Char('|') +
                        QString::number(QFileInfo(onDisk).lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
                        QString::number(maxWidth) + QLatin1Char('x') + QString::number(maxHeight);
    if (const QPixmap* loaded = loadedPictures().object(key)) {
        // Copied at once, because the cache owns the object and a later insert may delete it.
        picture = *loaded;
        return true;
    }
    QImageReader reader(onDisk, format);
    QImage image = reader.read();
    if (image.isNull()) {
        picture = QPixmap();
        return false;
    }
    // The larger ratio wins so that both sides fit: 400 x 200 within 100 x 100 gives 4 and so 100
    // x 50. Smaller pictures are not enlarged.
    if (image.width() > maxWidth || image.height() > maxHeight) {
        const double ratio = std::max(double(image.height()) / maxHeight, double(image.width()) / maxWidth);
        const int width = int(std::lround(image.width() / ratio));
        const int height = int(std::lround(image.height() / ratio));
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture = QPixmap::fromImage(image);
    // The cache takes ownership of the new pixmap. The cost is 4 bytes a pixel in kilobytes, 78
    // for 200 x 100, and at least 1 so that tiny pictures count too.
    loadedPictures().insert(key, new QPixmap(picture), std::max(1LL, picture.width() * picture.height() * 4LL / 1024));
    return true;
}

bool LoadLMDSpeedButtonGlyph(const QString& fileName, QAbstractButton* button, int maxWidth, int maxHeight)
{
    QString name = fileName;
    // For a name without a suffix the first existing file wins, BMP before JPG; if there is none,
    // the load below fails on the missing suffix.
    if (QFileInfo(name).suffix().isEmpty()) {
        for (const char* extension : {".BMP", ".JPG", ".JPEG"}) {
            const QString candidate = fileName + QLatin1String(extension);
            if (!existingFile(candidate).isEmpty()) {
                name = candidate;
                break;
            }
        }
    }
    QPixmap picture;
    const bool loaded = LoadBitmapFromFile(name, picture, maxWidth, maxHeight);
    // Set even after a failure, when the empty picture removes the button's previous icon.
    button->setIcon(QIcon(picture));
    if (loaded)
        button->setIconSize(picture.size());
    return loaded;
}

bool LoadResourceFont(const QString& resourceName)
{
    QFile file(QStringLiteral(":/fonts/") + resourceName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A negative id means the data was not accepted as a font.
    return QFontDatabase::addApplicationFontFromData(file.readAll()) >= 0;
}
