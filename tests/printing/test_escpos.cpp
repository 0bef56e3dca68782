// Thermal printers that speak ESC/POS, through the printer simulator on the loopback address:
// printouts as raster images that look like their own rendering (and whose barcode scans), the
// cash drawer's pulse, and a printer out of paper that loses nothing and prints each job once.
#include "../support/DemoSite.h"
#include "../support/EscPosPrinterSimulator.h"
#include "../support/PrintoutImages.h"
#include "../support/ScriptedDialogs.h"
#include "../support/UiScript.h"

#include "common/IniFile.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "ordering/OrderStorage.h"
#include "printing/CashDrawer.h"
#include "printing/EscPos.h"
#include "printing/EscPosQueue.h"
#include "printing/OrderTicketData.h"
#include "printing/OrderTicketReport.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterTarget.h"
#include "printing/ReceiptText.h"
#include "printing/TicketPrinter.h"
#include "printing/fm_printLabel.h"
#include "printing/fm_printReceipt.h"
#include "widgets/PictureLoaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// How many pixels of two pictures of the same size differ between ink and paper.
int differingDots(const QImage& a, const QImage& b)
{
    // Eight-bit greyscale gives one byte a dot, so a scan line can be indexed by column and 128
    // splits ink from paper.
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    int differing = 0;
    for (int row = 0; row < std::min(x.height(), y.height()); ++row)
        for (int col = 0; col < std::min(x.width(), y.width()); ++col)
            differing += (x.constScanLine(row)[col] < 128) != (y.constScanLine(row)[col] < 128);
    // Rows that only one picture has count as wholly different: a 576-dot wide printout three rows
    // short adds 1728, so a page cut off early can't pass for equal.
    return differing + std::abs(x.height() - y.height()) * x.width();
}

// The section also names the folder of waiting jobs (PrinterQueue/ReceiptPrinter) and the printer
// in warnings to the staff, so tests that look at either depend on it.
PrinterTarget receiptPrinter(const EscPosPrinterSimulator& printer, int paperWidthMm = 80)
{
    PrinterTarget target;
    target.section = "ReceiptPrinter";
    target.escPos = true;
    target.device = printer.device();
    target.paperWidthMm = paperWidthMm;
    return target;
}

} // namespace

TEST(EscPosCommands, DrawerPulseStatusAndRasterLayout)
{
    struct Pulse {
        int pin, on, off;
        QByteArray bytes;
    };
    // Times go out in units of 2 ms and stop at one byte: 100 ms is 50 (0x32), 500 ms is 250
    // (0xfa), while 1000 ms would be 500 and becomes 0xff. Pin 2 is sent as 0 and pin 5 as 1. The
    // explicit length of 5 keeps the zero byte inside the array.
    for (const Pulse& p : {Pulse{2, 100, 500, QByteArray("\x1bp\x00\x32\xfa", 5)},
                           Pulse{5, 50, 1000, QByteArray("\x1bp\x01\x19\xff", 5)}})
        EXPECT_EQ(EscPos::drawerPulse(p.pin, p.on, p.off), p.bytes) << p.pin;
    // The first byte is the paper status and the second the offline status; 0x12 in both means
    // ready. Paper out adds 0x60 to the first (0x72), an open cover adds 0x04 to the second
    // (0x16).
    EXPECT_EQ(EscPos::notReady(0x12, 0x12), std::nullopt);
    EXPECT_EQ(EscPos::notReady(0x72, 0x12), "out of paper");
    EXPECT_EQ(EscPos::notReady(0x12, 0x16), "cover open");
    // Both widths fill whole raster bytes: 576 dots are 72 bytes a row, 384 dots are 48.
    EXPECT_EQ(EscPos::printableDots(80), 576);
    EXPECT_EQ(EscPos::printableDots(58), 384);

    // A 10 x 3 page: initialised, one raster image 2 bytes wide and 3 rows high, fed and cut.
    QImage page(10, 3, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be painted before the two dots.
    page.fill(Qt::white);
    page.setPixel(0, 0, qRgb(0, 0, 0));
    page.setPixel(9, 2, qRgb(0, 0, 0));
    const QByteArray job = EscPos::job(page);
    // Ten bytes come before the picture: ESC @ to initialise, then GS v 0 with mode 0, the width
    // in bytes (2) and the height in rows (3), each low byte first.
    EXPECT_TRUE(job.startsWith(QByteArray("\x1b@\x1dv0\x00\x02\x00\x03\x00", 10)));
    // The leftmost dot is the top bit. Dot (0,0) gives 0x80 in the first byte; dot (9,2) is the
    // second dot of the third row's second byte, 0x40. The six dots that pad 10 to 16 stay white.
    EXPECT_EQ(job.mid(10, 6), QByteArray("\x80\x00\x00\x00\x00\x40", 6));
    // The literal is split because "\x1bd" would be read as one hex escape, d being a hex digit.
    // The bytes are ESC d 4 (feed four lines) and GS V 1 (cut).
    EXPECT_TRUE(job.endsWith(QByteArray("\x1b"
                                        "d\x04\x1dV\x01",
                                        6)));
}

TEST(EscPosPrinting, AReceiptOnPaperIsItsOwnRenderingAndAnOrderTicketsBarcodeScans)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    EscPosPrinterSimulator printer;
    // The simulator counts pages over its whole life, so the test waits for a running total, not
    // for one page each time.
    int sent = 0;
    for (const int paper : {80, 58}) {
        SCOPED_TRACE(paper);
        const TicketPrintout receipt(QStringList{"<h1>Orvanta Deli", "1 x BLT          4.50", "Total            4.50"});
        const PrintResult result = printOut(receipt, receiptPrinter(printer, paper));
        EXPECT_TRUE(result.printed);
        printer.waitForPages(++sent);
        ASSERT_FALSE(printer.pages().isEmpty());
        const QImage printed = printer.pages().last();
        // Checked apart from the dots, since differingDots compares only the columns both pictures
        // have.
        EXPECT_EQ(printed.width(), EscPos::printableDots(paper));
        EXPECT_EQ(differingDots(printed, EscPos::render(receipt, EscPos::printableDots(paper))), 0);
    }

    // The barcode is drawn as text in this font, so it must be registered before the ticket is
    // rendered; otherwise another font would stand in and nothing would scan.
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    const OrderTicketData data = OrderTicket::load(site.db(), taid);
    const OrderTicketReport ticket(data, ptTicket, "Orvanta Deli", QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    ASSERT_TRUE(printOut(ticket, receiptPrinter(printer)).printed);
    printer.waitForPages(++sent);
    EXPECT_EQ(scanBarcode(printer.pages().last(), "escpos-order-ticket.png"), data.barcode);
    EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST(EscPosPrinting, APrinterOutOfPaperKeepsItsJobsAndPrintsEachOnceWhenPaperIsBack)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    EscPosPrinterSimulator printer;
    // Set before the first job, so that both jobs meet a printer that is already out of paper.
    printer.setPaperOut(true);
    const PrinterTarget target = receiptPrinter(printer);
    for (const char* line : {"first", "second"}) {
        const PrintResult result = PrintTicket({line}, target);
        EXPECT_FALSE(result.printed);
        // Not printed but waiting means the job was kept for a later try, so the caller must not
        // send it again.
        EXPECT_TRUE(result.waiting);
    }
    EXPECT_EQ(dialogs.warnings, QStringList{"Receipt printer: out of paper"}); // told once
    EXPECT_TRUE(printer.pages().isEmpty());

    printer.setPaperOut(false);
    // Nothing here sends the jobs again: the retry comes by itself while runUntil waits, within 15
    // seconds of the paper's return.
    ASSERT_TRUE(UiScript().runUntil([&] { return printer.pages().size() == 2; }, 15000)); // the next try
    // A condition that is never true simply lets six seconds pass; a job left in the queue by
    // mistake would come out a second time here.
    UiScript().runUntil([] { return false; }, 6000);                                      // and one more
    ASSERT_EQ(printer.pages().size(), 2);
    const TicketPrintout first(QStringList{"first"});
    EXPECT_EQ(differingDots(printer.pages()[0], EscPos::render(first, 576)), 0); // in the order they came
    // Still the single warning from before: the successful retry adds none.
    EXPECT_EQ(dialogs.warnings.size(), 1);
}

TEST(EscPosPrinting, TheDrawerOpensForCashAndIsJournalledButNotForACardSale)
{
    // Created before the site, because its device address goes into the site's settings.
    EscPosPrinterSimulator printer;
    DemoSite site(QString("[ReceiptPrinter]\nProtocol=ESC/POS\nDevice=%1\nDrawerPin=5\n").arg(printer.device()));
    ScriptedDialogs dialogs;
    // Writes the payment rows straight to the table and returns the order's key, so each case
    // controls exactly which payment modes tookCash sees.
    const auto order = [&](std::initializer_list<std::pair<int, double>> payments) {
        const int key = OrderStorage::createOrder(site.db());
        for (const auto& [mode, amount] : payments)
            Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, :M, :A)",
                      {{"T", key}, {"M", mode}, {"A", amount}});
        return key;
    };
    // Change alone is enough to count as cash: the second case has no cash payment, but its 10.00
    // of cash-back comes out of the drawer.
    struct Case {
        const char* what;
        int key;
        bool cash;
    } cases[] = {{"cash", order({{mopCash, 10.0}, {mopChange, 5.5}}), true},
                 {"card with cash-back", order({{4, 20.0}, {mopChange, 10.0}}), true},
                 {"card only", order({{4, 4.5}}), false}};
    for (const Case& c : cases)
        EXPECT_EQ(CashDrawer::tookCash(site.db(), c.key), c.cash) << c.what;

    // The drawer opens out of paper too: the cashier still gives change.
    printer.setPaperOut(true);
    ASSERT_TRUE(CashDrawer::open(site.db(), "sale of order #1", cases[0].key));
    // The pulse reaches the simulator after open has returned, so its count is only read after
    // this wait.
    printer.waitForPulses(1);
    EXPECT_EQ(printer.drawerPulses(), 1);
    // The settings give the pin but no times, so 100 and 500 ms are the defaults; pin 5 shows as
    // the 0x01 byte.
    EXPECT_EQ(printer.lastPulse(), QByteArray("\x1bp\x01\x32\xfa", 5)); // pin 5, 100 and 500 ms
    EXPECT_EQ(
        Sql::scalar(site.db(), "select DESCRIPTION from TB_JOURNAL where TAID = :T", {{"T", cases[0].key}}).toString(),
        "Cash drawer opened: sale of order #1");

    EXPECT_TRUE(dialogs.warnings.isEmpty());

    // A printer that is off: the staff are told and the journal says the drawer stayed shut.
    {
        // Listening on port 0 makes the system pick a free port; once closed again, a connection
        // to it is refused.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        IniFile settings(siteSettingsFile());
        settings.writeString("ReceiptPrinter", "Device", QString("socket://127.0.0.1:%1").arg(port));
        settings.save(siteSettingsFile());
    }
    // The result says that the site has a drawer to open, not that it opened: it is true here
    // although the printer gave no answer. With no order given, the journal row below is looked up
    // by its text.
    EXPECT_TRUE(CashDrawer::open(site.db(), "no sale"));
    EXPECT_EQ(dialogs.warnings, QStringList{"Receipt printer: the cash drawer did not open (no answer)"});
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_JOURNAL where DESCRIPTION = "
                                     "'Cash drawer not opened (no answer): no sale'")
                  .toInt(),
              1);

    // A site whose receipt printer is not ESC/POS has no drawer to open.
    DemoSite plain;
    EXPECT_FALSE(CashDrawer::open(plain.db(), "no sale"));
}

TEST(EscPosPrinting, AStationGetsOnlyTheNewLinesOfItsDepartmentsAndAllOfThemOnAReprint)
{
    EscPosPrinterSimulator bar, kitchen;
    // Departments 60 and 65 belong to the bar; the preparation printer lists none and gets what no
    // station has claimed.
    DemoSite site(QString("[Station Bar]\nProtocol=ESC/POS\nDevice=%1\nDepartments=60, 65\n"
                          "[PrepPrinter]\nProtocol=ESC/POS\nDevice=%2\n")
                      .arg(bar.device(), kitchen.device()));
    ScriptedDialogs dialogs;
    const int order = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), order, site.productKey(1001)); // BLT, sandwiches (10)
    OrderStorage::addProductLine(site.db(), order, site.productKey(1601)); // Americano, hot drinks (65)

    // Only builds the text and doesn't mark the lines as sent: the printReceipt calls further down
    // still find them new.
    const auto text = [&](const std::function<bool(int)>& departments, const QString& station = {}) {
        return ReceiptText::preparationTicket(site.db(), order, QDateTime(), departments, station).join('\n');
    };
    const QString barTicket = text([](int d) { return d == 60 || d == 65; }, "Bar");
    EXPECT_TRUE(barTicket.contains("<h3>Bar")) << barTicket.toStdString();
    EXPECT_TRUE(barTicket.contains("Americano"));
    EXPECT_FALSE(barTicket.contains("BLT"));
    // The kitchen's condition is the exact opposite of the bar's, so each line lands on one ticket
    // and none is lost or doubled.
    const QString kitchenTicket = text([](int d) { return d != 60 && d != 65; });
    EXPECT_TRUE(kitchenTicket.contains("BLT"));
    EXPECT_FALSE(kitchenTicket.contains("Americano"));

    // One call serves both printers, each with its own ticket.
    printReceipt(order, ptPrepPrinter);
    bar.waitForPages(1);
    kitchen.waitForPages(1);
    EXPECT_EQ(bar.pages().size(), 1);
    EXPECT_EQ(kitchen.pages().size(), 1);
    // A coffee added later goes to the bar alone, as a supplement.
    OrderStorage::addProductLine(site.db(), order, site.productKey(1601));
    printReceipt(order, ptPrepPrinter);
    bar.waitForPages(2);
    EXPECT_EQ(bar.pages().size(), 2);
    EXPECT_EQ(kitchen.pages().size(), 1);
    printReceipt(order, ptPrepPrinter); // nothing new: nothing printed
    // Two pages at the bar and one in the kitchen, the same as before the call.
    EXPECT_EQ(bar.pages().size() + kitchen.pages().size(), 3);

    // Printed again, each station gets all of its lines once more, marked as a reprint.
    const auto reprint = [&](const std::function<bool(int)>& departments, const QString& station = {}) {
        // Unlike preparationTicket, this takes lines that were already sent, which is why it finds
        // the order's lines after everything has been printed.
        return ReceiptText::preparationReprint(site.db(), order, QDateTime(), departments, station).join('\n');
    };
    const QString barAgain = reprint([](int d) { return d == 60 || d == 65; }, "Bar");
    EXPECT_TRUE(barAgain.contains("<h1>REPRINT")) << barAgain.toStdString();
    // The two Americanos went out on separate tickets, but the reprint shows them as one line with
    // quantity 2.
    EXPECT_TRUE(barAgain.contains("  2 Americano")) << barAgain.toStdString();
    EXPECT_FALSE(barAgain.contains("BLT"));
    // An empty text means the station has nothing to prepare.
    EXPECT_TRUE(reprint([](int d) { return d == 40; }).isEmpty()); // salads: none on this order
    // Each station gets one more page, taking the bar from 2 to 3 and the kitchen from 1 to 2.
    ASSERT_TRUE(reprintPreparationTickets(order));
    bar.waitForPages(3);
    kitchen.waitForPages(2);
    EXPECT_EQ(bar.pages().size(), 3);
    EXPECT_EQ(kitchen.pages().size(), 2);
}

// Through a real CUPS server (the private one the test command starts) and a raw queue that
// points at the printer: the job reaches the printer byte for byte.
TEST(EscPosPrinting, AReceiptThroughARawCupsQueueReachesThePrinterUnchanged)
{
    // Without the server the test fails instead of being skipped, so a missing setup can't go
    // unnoticed.
    const QString server = qEnvironmentVariable("ORVANTA_TEST_CUPS_SERVER");
    ASSERT_FALSE(server.isEmpty()) << "No private CUPS server for the tests (scripts/cups-server.sh start, then "
                                      "ORVANTA_TEST_CUPS_SERVER=its socket)";
    // Set before any CUPS call; the lpadmin processes started below inherit it and so talk to the
    // same server as the program.
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    EscPosPrinterSimulator printer;
    // The process number keeps test runs that share a server from using each other's queue.
    const QString queue = QString("OrvantaTest%1").arg(QCoreApplication::applicationPid());
    const auto lpadmin = [](const QStringList& arguments) {
        QProcess tool;
        tool.start("lpadmin", arguments);
        // Success needs both an end within 20 seconds and exit code 0.
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    };
    // No driver is named, so CUPS passes the data on unconverted; -E after -p enables the queue
    // and lets it accept jobs.
    ASSERT_TRUE(lpadmin({"-p", queue, "-v", printer.device(), "-E"}));
    DemoSite site;
    ScriptedDialogs dialogs;
    PrinterTarget target;
    target.section = "ReceiptPrinter";
    target.escPos = true;
    // A plain queue name instead of a socket address makes the job go through CUPS.
    target.device = queue;
    const TicketPrintout receipt(QStringList{"<h1>Orvanta Deli", "1 x Latte        2.90"});
    EXPECT_TRUE(printOut(receipt, target).printed);
    // CUPS delivers in its own time after accepting the job, hence the long wait even though
    // printOut already reported success.
    EXPECT_TRUE(UiScript().runUntil([&] { return !printer.pages().isEmpty(); }, 30000));
    ASSERT_EQ(printer.pages().size(), 1);
    EXPECT_EQ(differingDots(printer.pages()[0], EscPos::render(receipt, 576)), 0);
    EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("; ").toStdString();
    lpadmin({"-x", queue});
}

namespace {

// A printer on a device file, as a USB printer is (/dev/usb/lp0): a pseudo-terminal whose other
// end answers status requests and keeps what it was sent.
class PrinterOnADeviceFile {
public:
    PrinterOnADeviceFile()
    {
        // The test holds the master end and plays the printer; the program opens the other end by
        // its path like any device file.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // With no one holding this end, the master would report a hang-up between the program's
        // visits instead of quietly waiting for the next one.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY); // held open for the master's sake
        // Raw mode keeps the terminal from altering the stream: otherwise newlines would gain
        // carriage returns and the status answers could be echoed back as if they were print data.
        termios raw{};
        ::tcgetattr(m_slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
        // Started last, since the thread uses the master descriptor at once.
        m_thread = std::thread([this] { answer(); });
    }
    ~PrinterOnADeviceFile()
    {
        m_stop = true;
        // The thread must end before the descriptors close, or it could poll a closed one. It sees
        // the flag within about 20 ms, the poll's timeout.
        m_thread.join();
        ::close(m_slave);
        ::close(m_master);
    }
    QString path() const { return m_path; }
    void setPaperOut(bool out) { m_paperOut = out; }
    // Takes the lock because the answering thread may be appending at the same moment; the caller
    // gets its own copy.
    QByteArray received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    // Runs on its own thread: takes status requests off the front of what arrives, answers each
    // with one byte, and keeps the rest as print data.
    void answer()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd wait{m_master, POLLIN, 0};
            // The short timeout brings the loop back to check m_stop even when nothing arrives.
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            pending.append(buffer, int(n));
            // A status request is three bytes, DLE EOT and a number saying which status is wanted;
            // several may arrive in one read.
            while (pending.size() >= 3 && pending.startsWith(QByteArray("\x10\x04", 2))) {
                // With paper out, request 4 (the paper sensor) gets 0x12 | 0x60 = 0x72, which
                // notReady reads as out of paper, and other requests get 0x32. With paper, each
                // gets 0x12.
                const char status = char(0x12 | (m_paperOut ? (pending[2] == 4 ? 0x60 : 0x20) : 0));
                if (::write(m_master, &status, 1) != 1)
                    break; // the till side went away: nothing to answer
                pending.remove(0, 3);
            }
            // Requests have been removed by now, so m_received can be compared directly with a
            // job's bytes.
            std::lock_guard lock(m_mutex);
            m_received.append(pending);
            pending.clear();
        }
    }

    int m_master = -1, m_slave = -1;
    QString m_path;
    // Atomic because the test's thread sets them while the answering thread reads them.
    std::atomic<bool> m_stop{false}, m_paperOut{false};
    // Guards m_received, which both threads use.
    std::mutex m_mutex;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace

TEST(EscPosPrinting, APrinterOnADeviceFileIsAskedItsStatusThere)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    PrinterOnADeviceFile printer;
    PrinterTarget target;
    target.section = "ReceiptPrinter";
    target.escPos = true;
    target.device = printer.path();
    printer.setPaperOut(true);
    EXPECT_TRUE(PrintTicket({"kept"}, target).waiting);
    EXPECT_EQ(dialogs.warnings, QStringList{"Receipt printer: out of paper"});
    // GS v 0 starts the raster image, so its absence shows that the status was asked before any of
    // the job was sent.
    EXPECT_FALSE(printer.received().contains("\x1dv0"));
    printer.setPaperOut(false);
    const QByteArray job = EscPos::job(EscPos::render(TicketPrintout(QStringList{"kept"}), 576));
    // Waits for the size only; the exact comparison comes after a further retry has had time to
    // send anything twice.
    ASSERT_TRUE(UiScript().runUntil([&] { return printer.received().size() >= job.size(); }, 15000));
    UiScript().runUntil([] { return false; }, 6000); // one more try goes by
    EXPECT_EQ(printer.received(), job);              // printed once, whole
}

TEST(EscPosPrinting, JobsAPrinterHadNotTakenWhenTheProgramEndedArePrintedAtTheNextStart)
{
    EscPosPrinterSimulator printer;
    DemoSite site(QString("[ReceiptPrinter]\nProtocol=ESC/POS\nDevice=%1\n").arg(printer.device()));
    ScriptedDialogs dialogs;
    const TicketPrintout left(QStringList{"left from yesterday"});
    // Puts a job in the folder where the receipt printer's queue keeps its own, as an earlier run
    // would have left it. The queue object is gone at the end of the statement, but the job stays
    // on disk.
    EscPosQueue(site.dm().settings().localDataFolder + "PrinterQueue/ReceiptPrinter", EscPosLink(printer.device()))
        .add(EscPos::job(EscPos::render(left, 576)));
    // Finds the job by the printer's settings and its folder alone; nothing was printed in this
    // run before.
    resumeWaitingPrintJobs();
    printer.waitForPages(1);
    ASSERT_EQ(printer.pages().size(), 1);
    EXPECT_EQ(differingDots(printer.pages()[0], EscPos::render(left, 576)), 0);
    resumeWaitingPrintJobs(); // printed once
    EXPECT_EQ(printer.pages().size(), 1);
}

TEST(EscPosPrinting, EachLabelIsPrintedAndCutOnItsOwnAndItsBarcodeScans)
{
    EscPosPrinterSimulator printer;
    DemoSite site;
    ScriptedDialogs dialogs;
    // The test sets both barcodes itself, so it knows what the scans must give.
    Sql::exec(site.db(), "update TB_PRODUCTS set BARCODE = '5901234123457' where SID = 1001");
    Sql::exec(site.db(), "update TB_PRODUCTS set BARCODE = '4006381333931', PRINT_SEL = 'Y' where SID = 1603");
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1603));
    // The labels draw their bars in this font, so it is registered before they are rendered.
    ASSERT_TRUE(LoadResourceFont("BAREAN"));
    const LabelPrintout labels(Labels::rows(site.db(), taid, true), true, "Orvanta Deli", QDateTime());
    ASSERT_EQ(labels.pageCount(), 2);
    PrinterTarget target;
    target.section = "LabelPrinter";
    target.escPos = true;
    target.device = printer.device();
    ASSERT_TRUE(printOut(labels, target).printed);
    printer.waitForPages(2);
    ASSERT_EQ(printer.pages().size(), 2); // a cut after each label
    // Pages come out in the order of the labels: product 1001 first, then 1603.
    EXPECT_EQ(scanBarcode(printer.pages()[0], "escpos-label-1.png"), "5901234123457");
    EXPECT_EQ(scanBarcode(printer.pages()[1], "escpos-label-2.png"), "4006381333931");
}

TEST(EscPosPrinting, APrinterSwitchedOffKeepsTheJobAndSaysSo)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    quint16 port = 0;
    {
        // The socket closes at the end of this block, before the job is sent, and only the port
        // number outlives it.
        QTcpServer closed; // a port where nothing answers any more
        closed.listen(QHostAddress::LocalHost, 0);
        port = closed.serverPort();
    }
    PrinterTarget target;
    target.section = "PrepPrinter";
    target.escPos = true;
    target.device = QString("socket://127.0.0.1:%1").arg(port);
    const PrintResult result = PrintTicket({"1 x BLT"}, target);
    EXPECT_FALSE(result.printed);
    // A printer that doesn't answer is treated like one without paper: the job waits and the staff
    // are told why.
    EXPECT_TRUE(result.waiting);
    EXPECT_EQ(dialogs.warnings, QStringList{"Preparation printer: no answer"});
    // Each waiting job is one file in the folder named after the section, so it outlasts the
    // program and can be printed at the next start.
    EXPECT_EQ(QDir(site.dm().settings().localDataFolder + "PrinterQueue/PrepPrinter").entryList(QDir::Files).size(), 1);
}
