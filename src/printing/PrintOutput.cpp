#include "printing/PrintOutput.h"

#include "common/Clock.h"
#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"

#include "printing/EscPos.h"
#include "printing/EscPosQueue.h"
#include "printing/PrinterTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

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

// Sizes the page to the paper: a label keeps its size, a roll grows with the content.
bool render(QPrinter& printer, const Printout& printout)
{
    const double heightMm = printout.paperHeightMm() > 0
                                ? printout.paperHeightMm()
                                : std::max(20.0, printout.contentHeight(printer) * 25.4 / printer.resolution() + 10.0);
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

// A whole PDF starts with its header and ends with its end-of-file marker; a disk that filled
// up while it was written leaves it short.
bool isCompletePdf(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 16 || !pdf.read(5).startsWith("%PDF-"))
        return false;
    pdf.seek(std::max<qint64>(0, pdf.size() - 32));
    return pdf.readAll().contains("%%EOF");
}

// The PDF is drawn into a file beside its name and given the name only when it is complete, so
// the folder never holds an empty or cut-off printout (a program killed while drawing leaves
// a ".part" file at most).
QString saveAsPdf(const Printout& printout)
{
    // Named by the moment; two printouts of a kind in the same millisecond are numbered.
    const QString moment = printoutFolder() + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    const QString kind = QLatin1Char('_') + printout.kind() + QStringLiteral(".pdf");
    QString file = moment + kind;
    for (int n = 2; QFile::exists(file); ++n)
        file = moment + QStringLiteral("-%1").arg(n) + kind;
    const QString part = file + QStringLiteral(".part");
    bool drawn = false;
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setResolution(kPdfResolution);
        pdf.setOutputFileName(part);
        drawn = render(pdf, printout);
    }
    if (!drawn || !isCompletePdf(part) || !QFile::rename(part, file)) {
        QFile::remove(part);
        const QString message =
            QStringLiteral("The %1 could not be saved to %2 (is the disk full?)").arg(printout.kind(), file);
        DebugOut(message, 0);
        throw std::runtime_error(message.toStdString());
    }
    return file;
}

constexpr int kRetryEveryMs = 5000;

EscPosQueue queueOf(const PrinterTarget& target)
{
    const QString local = dm ? dm->settings().localDataFolder : QString();
    return EscPosQueue(local + QStringLiteral("PrinterQueue/") + target.section, EscPosLink(target.device));
}

// The ESC/POS printers with jobs waiting, by section, and what staff were last told of each.
QHash<QString, PrinterTarget>& waitingPrinters()
{
    static QHash<QString, PrinterTarget> printers;
    return printers;
}
QHash<QString, QString>& toldReasons()
{
    static QHash<QString, QString> reasons;
    return reasons;
}

bool sendWaiting(const PrinterTarget& target);

// While a printer has jobs waiting, they are tried again every few seconds.
void keepTrying()
{
    static QTimer* timer = nullptr;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [] {
            for (const PrinterTarget& target : waitingPrinters().values())
                sendWaiting(target);
            if (waitingPrinters().isEmpty())
                timer->stop();
        });
    }
    if (timer && !timer->isActive())
        timer->start(kRetryEveryMs);
}

// Sends the printer's waiting jobs; true when none is left. A printer that cannot take them is
// named to staff once for each reason.
bool sendWaiting(const PrinterTarget& target)
{
    const std::optional<QString> reason = queueOf(target).send();
    if (!reason) {
        waitingPrinters().remove(target.section);
        if (toldReasons().remove(target.section) > 0)
            DebugOut(target.title() + QStringLiteral(": printing again"), 0);
        return true;
    }
    waitingPrinters().insert(target.section, target);
    const QString message = target.title() + QStringLiteral(": ") + *reason;
    if (toldReasons().value(target.section) != *reason) {
        toldReasons().insert(target.section, *reason);
        DebugOut(message + QStringLiteral(" (") + target.device + QStringLiteral("); its jobs are kept"), 0);
        DlgWarning(message);
    }
    keepTrying();
    return false;
}

} // namespace

void resumeWaitingPrintJobs()
{
    const IniFile settings(siteSettingsFile());
    for (const QString& section : settings.sections()) {
        const PrinterTarget target = PrinterTarget::read(settings, section);
        if (target.escPos && queueOf(target).waiting() > 0)
            sendWaiting(target);
    }
}

std::optional<QString> sendNowToEscPos(const PrinterTarget& target, const QByteArray& bytes)
{
    return EscPosLink(target.device).send(bytes);
}

PrintResult printOut(const Printout& printout, const PrinterTarget& target)
{
    if (!target.escPos || !configuredOutputFolder().isEmpty())
        return printOut(printout, target.name);
    queueOf(target).add(EscPos::printoutJob(printout, EscPos::printableDots(target.paperWidthMm)));
    PrintResult result;
    result.printer = target.device;
    result.printed = sendWaiting(target);
    result.waiting = !result.printed;
    return result;
}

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
