#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class Printout;

// A printout drawn into a picture at a printer-like resolution (dots per metre; 8000 is about
// 203 dots per inch), one page.
QImage renderPrintout(const Printout& printout, int page = 0, int dotsPerMetre = 8000);

// The texts of a page that overlap one another ("A" overlaps "B"), as its painting lays them
// out; empty when every text stands clear (and "no text was laid out" for a blank page).
QStringList overlappingTexts(const Printout& printout, int page = 0);

// Saves the picture as a test artefact and reads its barcode with zbarimg ("" when none).
QString scanBarcode(const QImage& image, const QString& artefactName);
QString scanBarcodeFile(const QString& file);
// Reads the barcode of a printed PDF's first page (rasterised with pdftoppm).
QString scanPdf(const QString& pdfFile);
// The text of a printed PDF, laid out as printed (pdftotext -layout).
QString pdfText(const QString& pdfFile);
