// Text tickets: layout on the roll, and where a printout goes when there is no printer.
#include "../support/PrintoutImages.h"
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "common/Clock.h"
#include "common/uLog.h"
#include "data/dm_main.h"
#include "printing/TicketPrinter.h"

#include "common/Clock.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <QSet>
#include <gtest/gtest.h>

namespace {
// Covers text tickets from layout to output. The layout tests render tickets to images and look
// for ink: where it starts, where it ends, and whether a heading has its black band. The output
// tests print to a printer that is missing or cannot write, and check that the job survives as a
// PDF in the site's folder. Those tests need a TempSite that has been started, with any settings
// written before the start.
QImage renderTicket(const QStringList& lines) { return renderPrintout(TicketPrintout(lines)); }
} // namespace

TEST(TicketLayout, HeadingsAdvanceTwoLinesAndTheRollGrows)
{
    // 8000 dots per metre are 8 dots a millimetre, so 640 dots stand for an 80 mm roll. The
    // resolution has to be set because text heights are measured on this device.
    QImage probe(640, 10, QImage::Format_RGB32);
    probe.setDotsPerMeterX(8000);
    probe.setDotsPerMeterY(8000);
    const int one = TicketPrintout({"plain"}).contentHeight(probe);
    const int two = TicketPrintout({"plain", "plain"}).contentHeight(probe);
    const int heading = TicketPrintout({"<h1>Card Receipt", "plain"}).contentHeight(probe);
    // Subtracting cancels whatever height is the same for each ticket, such as margins, and leaves
    // one plain line. The heading replaces a plain line, so heading - two is its height less one
    // line; exceeding half a line means it takes more than 1.5 plain lines.
    const int line = two - one;
    EXPECT_GT(line, 0);
    EXPECT_GT(heading - two, line / 2); // the heading takes two of its own, taller, line heights
    EXPECT_LT(TicketPrintout(QStringList(10, "x")).contentHeight(probe),
              TicketPrintout(QStringList(40, "x")).contentHeight(probe));

    const QImage page =
        renderTicket({"<h1>Orvanta Deli", "<h2>Order #42", "<h3>Take Out", "1 x BLT        4.50", "Total <h1>"});
    page.save(artifactFolder() + "ticket.png");
    // The black band of the second heading.
    bool band = false;
    for (int y = 0; y < page.height() && !band; ++y) {
        int black = 0;
        for (int x = 0; x < page.width(); ++x)
            black += page.pixel(x, y) == qRgb(0, 0, 0);
        // A row counts as band only with more than 100 pure black dots, over 12.5 mm at 8 dots a
        // millimetre, which thin strokes of text do not reach.
        band = black > 100;
    }
    EXPECT_TRUE(band);
    // A plain line starts at the left edge; a centred heading does not.
    const QImage plain = renderTicket({"1 x BLT"});
    const QImage centred = renderTicket({"<h3>1 x BLT"});
    // Scans column by column, so the first dark dot found is the leftmost one. A blank page gives
    // -1, which fails the checks below.
    auto firstInkColumn = [](const QImage& image) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    EXPECT_GE(firstInkColumn(plain), 31); // the 4 mm margin at 8 dots a millimetre
    EXPECT_LT(firstInkColumn(plain), 40);
    EXPECT_GT(firstInkColumn(centred), 200);
}

TEST(TicketLayout, TextStaysWithinTheMarginsOfTheRoll)
{
    auto inkColumns = [](const QImage& image) {
        // These starting values mark a blank page: last stays -1, and the check against half the
        // page width then fails.
        int first = image.width(), last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::make_pair(first, last);
    };
    const QString wide = "1 x Chicken, Bacon & Avocado Club Sandwich  12.50 T";
    struct Case {
        const char* name;
        RollMargins margins;
    };
    // The empty braces take the default margins. For 6 and 8 mm on a page 640 dots wide, ink may
    // start at 6 x 8 - 1 = 47 and must end before 640 - 64 + 1 = 577.
    for (const Case& c : {Case{"the default 4 mm each side", {}}, Case{"6 mm left, 8 mm right", {6, 8}}}) {
        const QImage page = renderPrintout(
            TicketPrintout({"<h3>Receipt", wide, "Total           12.50"}, QStringLiteral("receipt"), c.margins));
        const auto [first, last] = inkColumns(page);
        // Within the margins, give or take the dot that rounding to whole dots may cost.
        EXPECT_GE(first, int(c.margins.left * 8) - 1) << c.name;
        EXPECT_LT(last, page.width() - int(c.margins.right * 8) + 1) << c.name;
        EXPECT_GT(last, page.width() / 2) << c.name; // the wide line is printed, not dropped
    }
}

TEST(TicketOutput, WithoutAPrinterTheTicketIsSavedAsPdf)
{
    TempSite site;
    site.start();
    const PrintResult result = PrintTicket({"<h1>Hello", "line"}, "NoSuchPrinter");
    EXPECT_FALSE(result.printed);
    ASSERT_FALSE(result.pdfFile.isEmpty());
    EXPECT_TRUE(result.pdfFile.startsWith(site.folder() + "Data/Printouts/"));
    EXPECT_TRUE(result.pdfFile.endsWith("_ticket.pdf"));
    QFile pdf(result.pdfFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    QFile::copy(result.pdfFile, artifactFolder() + "ticket.pdf");

    // An empty list is still a print job.
    EXPECT_FALSE(PrintTicket({}, QString()).pdfFile.isEmpty());
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*.pdf"}).size(), 2);
}

TEST(TicketOutput, PrintoutsOfTheSameMillisecondAreAllKept)
{
    TempSite site;
    site.start();
    // The clock stands still, so the time alone cannot tell the three printouts apart.
    Clock::setSource([] { return QDateTime(QDate(2025, 3, 20), QTime(12, 0)); });
    QStringList files;
    for (const char* text : {"first", "second", "third"})
        files << PrintTicket({text}, "NoSuchPrinter").pdfFile;
    // The source is shared by the whole process, so it is cleared before the checks to keep the
    // fixed time out of later tests.
    Clock::setSource({});
    EXPECT_EQ(files.size(), 3);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 3) << files.join(", ").toStdString();
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i].endsWith("_ticket.pdf")) << files[i].toStdString();
        // Distinct names are not enough: each file must still hold its own text, in the order
        // printed.
        EXPECT_TRUE(pdfText(files[i]).contains(QStringList{"first", "second", "third"}[i])) << files[i].toStdString();
    }
}

TEST(TicketOutput, OutputFolderSettingSendsPrintoutsThere)
{
    TempSite site;
    // The settings are written before start so that they are in place when the site comes up. The
    // test does not create the spool folder itself.
    site.writeSettings("[Printing]\nOutputFolder=" + site.folder() + "spool\n");
    site.start();
    const PrintResult result = PrintTicket({"x"}, QString());
    EXPECT_TRUE(result.pdfFile.startsWith(site.folder() + "spool/")) << result.pdfFile.toStdString();
    EXPECT_TRUE(QFile::exists(result.pdfFile));
}

TEST(TicketOutput, APrinterThatFailsLosesNothing)
{
    TempSite site;
    site.start();
    ScriptedDialogs dialogs;
    // A printer whose output cannot be written stands in for one that fails during the job.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(site.folder() + "no/such/folder/out.pdf");
    const PrintResult first = printOnPrinter(TicketPrintout({"<h1>Order #1"}), broken, "Kitchen");
    EXPECT_FALSE(first.printed);
    EXPECT_TRUE(QFile::exists(first.pdfFile));
    EXPECT_TRUE(first.pdfFile.startsWith(site.folder() + "Data/Printouts/"));
    // The same broken printer is used again, to show that a second failure still saves its ticket.
    const PrintResult second = printOnPrinter(TicketPrintout({"<h1>Order #2"}), broken, "Kitchen");
    EXPECT_TRUE(QFile::exists(second.pdfFile));
    // Shown once, logged every time.
    EXPECT_EQ(dialogs.errors.size(), 1);
    QFile log(CLog::GetFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count("The printer Kitchen did not print the ticket"), 2);
}
