// Printouts, order files and day-end files on a disk that is full: an error that says so, and
// never an empty or cut-off file.
#include "../support/TempSite.h"

#include "common/uLog.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "dayend/DayEndFile.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "printing/TicketPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// A small file system of its own, filled until only a few hundred bytes are left.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = site.folder() + "full";
        ASSERT_TRUE(QDir().mkpath(folder));
        // Mounting needs root. When this fails, SetUp ends here and the test body is skipped, but
        // TearDown still runs.
        ASSERT_EQ(::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k"), 0)
            << "a small tmpfs could not be mounted for the full-disk tests (they need root)";
        mounted = true;
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        // The flush belongs in the condition: QFile buffers, so a write alone can report success
        // for bytes that the disk has yet to refuse.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QFile::resize(folder + "/filler", QFileInfo(folder + "/filler").size() - 512);
    }
    void TearDown() override
    {
        // The site is stopped before the unmount, because a file still open in the folder would
        // make the file system busy.
        site.stop();
        // Without a successful mount there is nothing to take down.
        if (mounted)
            ::umount(folder.toLocal8Bit().constData());
    }
    // Files in the full folder other than the filler.
    QStringList written() const
    {
        // Lists plain files directly in the folder, so an empty result means that neither a whole
        // nor a cut-off file was left there.
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll("filler");
        return names;
    }

    TempSite site;
    QString folder;
    bool mounted = false;
};

} // namespace

TEST_F(FullDisk, APrintoutThatDoesNotFitIsAnErrorAndLeavesNoFile)
{
    // The output folder is written before the site starts, so that the setting is in place when
    // the program reads it.
    site.writeSettings("[Printing]\nOutputFolder=" + folder + "\n");
    site.start();
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString("Line %1 of a long ticket with text that takes room").arg(i);
    // Caught by hand instead of with EXPECT_THROW, because the wording of the error is checked
    // too. The failure after the call is reached when nothing was thrown.
    try {
        PrintTicket(lines, QString());
        ADD_FAILURE() << "a printout on a full disk was reported as saved";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString(error.what()).contains("could not be saved")) << error.what();
    }
    EXPECT_EQ(written(), QStringList());
    // The error must also be in the log, not just in the exception.
    QFile log(CLog::GetFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("could not be saved"));
}

TEST_F(FullDisk, AnOrderFileThatDoesNotFitIsAnErrorAndLeavesNoFile)
{
    site.start();
    const QSqlDatabase db = site.db();
    // The description is 50 characters long so that the 40 lines of the order take up more room
    // than the disk has left.
    Sql::exec(db, "insert into TB_PRODUCTS (PID, SKU, DESCRIPTION, PRICE, IS_ACTIVE) values (100, 100, :D, 2.5, 'Y')",
              {{"D", QString(50, 'R')}});
    const int order = OrderStorage::createOrder(db);
    for (int i = 0; i < 40; ++i)
        OrderStorage::addProductLine(db, order, 100);
    OrderReview::confirmOrder(db, order, 2, 0);
    EXPECT_THROW(OrderReview::writeOrderFile(db, order, folder + "/"), std::runtime_error);
    // The order file belongs in Export below the folder passed in. QDir gives an empty list for a
    // folder that does not exist, so this also holds when Export could not be created.
    QStringList left = QDir(folder + "/Export").entryList(QDir::Files);
    EXPECT_EQ(left, QStringList());
}

TEST_F(FullDisk, ADayEndFileThatDoesNotFitNamesTheFileAndTheCause)
{
    site.start();
    const QSqlDatabase db = site.db();
    Sql::exec(db, "insert into TB_PRODUCTS (PID, SKU, DESCRIPTION, PRICE, IS_ACTIVE) values (100, 100, :D, 2.5, 'Y')",
              {{"D", QString(50, 'R')}});
    // Twenty orders of five lines with long descriptions make 100 lines, too much for the space
    // left.
    for (int n = 0; n < 20; ++n) {
        const int order = OrderStorage::createOrder(db);
        for (int i = 0; i < 5; ++i)
            OrderStorage::addProductLine(db, order, 100);
    }
    // Left for two hours, never confirmed: the day end would sweep them.
    Sql::exec(db, "update TB_TRANSACTIONS set STARTED = dateadd(-2 hour to current_timestamp)");
    // The period runs from a day ago to a minute ahead, so the orders moved back by two hours lie
    // inside it.
    const QDateTime dayStart = QDateTime::currentDateTime().addDays(-1);
    try {
        DayEndFile::exportDay(db, dayStart, QDateTime::currentDateTime().addSecs(60), QDateTime::currentDateTime(),
                              folder, 3600);
        ADD_FAILURE() << "a day-end file on a full disk was reported as written";
    } catch (const std::runtime_error& error) {
        const QString message = error.what();
        EXPECT_TRUE(message.contains(folder)) << error.what();
        // This is the system's own text for a full disk, so the message has to pass on the cause
        // as well as the path.
        EXPECT_TRUE(message.contains("No space left on device")) << error.what();
    }
    EXPECT_EQ(written(), QStringList());
    // The sweep and the file stand or fall together: after the failed export none of the twenty
    // orders may still carry the status 99.
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_TRANSACTIONS where STATUS = 99").toInt(), 0); // no sweep kept
}
