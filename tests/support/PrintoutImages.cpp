/*
 * Draws printouts into pictures and reads barcodes and text back from pictures and PDFs, so tests
 * can check the printed result. Reading is left to command-line programs, and a failure comes back
 * as a message in place of the result.
 */
#include "PrintoutImages.h"

#include "TempSite.h"

#include "printing/BandedReport.h"
#include "printing/PrintOutput.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

QImage renderPrintout(const Printout& printout, int page, int dotsPerMetre)
{
    // The height must be known before the picture can be made, so a small image of the same
    // resolution serves for measuring. Paper of 80 mm at 8000 dots per metre becomes 640 pixels
    // wide.
    QImage probe(10, 10, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dotsPerMetre);
    probe.setDotsPerMeterY(dotsPerMetre);
    QImage image(int(printout.paperWidthMm() / 1000.0 * dotsPerMetre), printout.contentHeight(probe) + 10,
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    printout.paintPage(painter, image, page);
    return image;
}

QStringList overlappingTexts(const Printout& printout, int page)
{
    // Must exist before the page is painted, as the painting fills its boxes; the picture itself
    // is not needed.
    ReportTextBoxes laidOut;
    renderPrintout(printout, page);
    if (laidOut.boxes.isEmpty())
        return {QStringLiteral("no text was laid out")};
    QStringList overlaps;
    // Starting j after i reports each pair once and never compares a text with itself.
    for (int i = 0; i < laidOut.boxes.size(); ++i)
        for (int j = i + 1; j < laidOut.boxes.size(); ++j)
            if (laidOut.boxes[i].rect.intersects(laidOut.boxes[j].rect))
                overlaps << QStringLiteral("\"%1\" overlaps \"%2\"").arg(laidOut.boxes[i].text, laidOut.boxes[j].text);
    return overlaps;
}

QString scanBarcodeFile(const QString& file)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // Also false when the program could not be started. The exit code is not looked at, so a
    // picture without a barcode simply gives an empty string.
    if (!zbar.waitForFinished(20000))
        return QStringLiteral("zbarimg did not finish");
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

QString scanBarcode(const QImage& image, const QString& artefactName)
{
    const QString file = artifactFolder() + artefactName;
    image.save(file);
    return scanBarcodeFile(file);
}

QString scanPdf(const QString& pdfFile)
{
    // With -singlefile, pdftoppm adds only ".png" to this stem and no page number, which is the
    // name scanned below.
    const QString stem = artifactFolder() + QFileInfo(pdfFile).completeBaseName();
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                              QStringLiteral("-singlefile"), pdfFile, stem});
    if (!raster.waitForFinished(30000) || raster.exitCode() != 0)
        return QStringLiteral("pdftoppm failed");
    return scanBarcodeFile(stem + QStringLiteral(".png"));
}

QString pdfText(const QString& pdfFile)
{
    QProcess text;
    // The final "-" sends the text to standard output instead of a file beside the PDF.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(text.readAllStandardOutput());
}
