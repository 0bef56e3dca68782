#include "printing/PrintOutput.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int kPdfResolution = 203; // the dots per inch of a receipt printer

// [Printing] OutputFolder: when set, every printout goes there as a PDF.
QString configuredOutputFolder()
{
    return readIniString(QStringLiteral("Printing"), QStringLiteral("OutputFolder"), QString());
}

QString printoutFolder()
{
    const QString configured = configuredOutputFolder();
    if (!configured.isEmpty())
        return mkFolder(configured, true);
    const QString local = dm ? dm->settings().localDataFolder : QString();
    return mkFolder(local + QStringLiteral("Printouts"), true);
}

// Sizes the page to the paper width and the content's height, then draws.
bool render(QPrinter& printer, const Printout& printout)
{
    const int height = printout.contentHeight(printer);
    const double heightMm = std::max(20.0, height * 25.4 / printer.resolution() + 10.0);
    printer.setPageSize(QPageSize(QSizeF(printout.paperWidthMm(), heightMm), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = 0; page < printout.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        printout.paintPage(painter, printer, page);
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

QString saveAsPdf(const Printout& printout)
{
    const QString file = printoutFolder() + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz_")) +
                         printout.kind() + QStringLiteral(".pdf");
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setResolution(kPdfResolution);
    pdf.setOutputFileName(file);
    if (!render(pdf, printout))
        throw std::runtime_error(QStringLiteral("The printout could not be saved to %1").arg(file).toStdString());
    return file;
}

} // namespace

PrintResult printOnPrinter(const Printout& printout, QPrinter& printer, const QString& printerName)
{
    PrintResult result;
    printer.setDocName(printout.kind());
    if (render(printer, printout)) {
        result.printed = true;
        result.printer = printerName;
        return result;
    }
    result.pdfFile = saveAsPdf(printout);
    const QString message = QStringLiteral("The printer %1 did not print the %2. It was saved to %3 so it can be "
                                           "printed again.")
                                .arg(printerName, printout.kind(), result.pdfFile);
    DebugOut(message, 0);
    static bool shown = false;
    if (!shown) {
        shown = true;
        DlgError(message);
    }
    return result;
}

PrintResult printOut(const Printout& printout, const QString& printerName)
{
    const bool toFolder = !configuredOutputFolder().isEmpty();
    QPrinterInfo target = QPrinterInfo::printerInfo(printerName);
    if (target.isNull())
        target = QPrinterInfo::defaultPrinter();
    if (!toFolder && !target.isNull()) {
        QPrinter printer(target, QPrinter::HighResolution);
        return printOnPrinter(printout, printer, target.printerName());
    }
    PrintResult result;
    result.pdfFile = saveAsPdf(printout);
    return result;
}
