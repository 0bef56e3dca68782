/*
 * Turns a printout into the bytes a receipt printer takes, and decodes that printer's status
 * answers. Each page is painted onto an image, reduced to one bit a dot and packed into raster
 * bands; the jobs of the pages are then joined in page order. Nothing is sent from here: the
 * functions build or read bytes and keep no state.
 */
#include "printing/EscPos.h"

#include "printing/PrintOutput.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr int kBandRows = 256; // rows per raster image: printers buffer a band at a time

} // namespace

int EscPos::printableDots(int paperWidthMm) { return paperWidthMm <= 58 ? 384 : 576; }

// The resolution follows from the width: 576 dots over 80 mm give 7200 dots a metre, so a page 40
// mm high becomes 288 rows. A paper height of 0 or less makes the image as long as its content.
QImage EscPos::render(const Printout& printout, int dots, int page)
{
    // The resolution that puts the design width on the printable dots.
    const int dotsPerMeter = int(std::lround(dots * 1000.0 / printout.paperWidthMm()));
    // A one-pixel image carries the resolution, so the content can be measured before the real
    // image has a height.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    const int height = printout.paperHeightMm() > 0 ? int(std::lround(printout.paperHeightMm() * dotsPerMeter / 1000.0))
                                                    : std::max(1, printout.contentHeight(probe));
    QImage image(dots, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    printout.paintPage(painter, image, page);
    painter.end();
    return image;
}

QByteArray EscPos::printoutJob(const Printout& printout, int dots)
{
    QByteArray bytes;
    for (int page = 0; page < printout.pageCount(); ++page)
        bytes += job(render(printout, dots, page));
    return bytes;
}

QByteArray EscPos::job(const QImage& page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const int widthBytes = (grey.width() + 7) / 8;
    QByteArray out;
    out.append(ESC).append('@');
    for (int top = 0; top < grey.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, grey.height() - top);
        // A page of 600 rows goes as bands of 256, 256 and 88. Both sizes go low byte first: 576
        // dots are 72 bytes, sent as 72, 0, and 256 rows are sent as 0, 1.
        out.append(GS).append('v').append('0').append(char(0));
        out.append(char(widthBytes & 0xFF)).append(char(widthBytes >> 8));
        out.append(char(rows & 0xFF)).append(char(rows >> 8));
        for (int y = top; y < top + rows; ++y) {
            const uchar* line = grey.constScanLine(y);
            for (int byte = 0; byte < widthBytes; ++byte) {
                uchar bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    // The leftmost dot is the high bit. The width check keeps the padding bits of
                    // a row's last byte white and the read inside the row.
                    if (x < grey.width() && line[x] < 128)
                        bits |= uchar(0x80 >> bit);
                }
                out.append(char(bits));
            }
        }
    }
    out.append(ESC).append('d').append(char(4)); // past the cutter
    out.append(GS).append('V').append(char(1));  // partial cut
    return out;
}

QByteArray EscPos::drawerPulse(int pin, int onMs, int offMs)
{
    // The command counts in steps of 2 ms: 50 ms becomes 25, and 600 ms is held at 255, the most
    // one byte carries.
    const auto units = [](int ms) { return char(std::clamp(ms / 2, 1, 255)); };
    QByteArray out;
    out.append(ESC).append('p').append(char(pin == 5 ? 1 : 0)).append(units(onMs)).append(units(offMs));
    return out;
}

QByteArray EscPos::paperStatusRequest() { return QByteArray().append(DLE).append(EOT).append(char(4)); }

QByteArray EscPos::offlineStatusRequest() { return QByteArray().append(DLE).append(EOT).append(char(2)); }

std::optional<QString> EscPos::notReady(char paperStatus, char offlineStatus)
{
    // Either paper bit is enough. Paper is judged before the cover, so a printer with both
    // conditions reports the paper.
    if (uchar(paperStatus) & 0x60)
        return QStringLiteral("out of paper");
    if (uchar(offlineStatus) & 0x04)
        return QStringLiteral("cover open");
    if (uchar(offlineStatus) & 0x20)
        return QStringLiteral("out of paper");
    return std::nullopt;
}
