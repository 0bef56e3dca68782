// Several tills, each a process of its own, sharing one database through the Firebird server
// on the loopback address that the test script starts: a private instance
// (scripts/firebird-server.sh).
#include "../support/ScriptedDialogs.h"
#include "../support/TcpProxy.h"
#include "../support/TempSite.h"
#include "../support/TestServer.h"
#include "../support/TillRace.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "dayend/DayEndFile.h"
#include "dayend/Periods.h"
#include "exchange/SiteImporters.h"
#include "exchange/UpdateCheck.h"
#include "maintenance/DatabaseBackup.h"
#include "ordering/OrderStorage.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A site database created on the server in a folder the server's own user may write.
class ServerSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        try {
            m_name = TestServer::createSite(m_dir.path());
            m_db = SiteDatabases::open(QStringLiteral("server-test"), m_name, QStringLiteral("SYSDBA"),
                                       TestServer::password());
        } catch (const std::exception& error) {
            FAIL() << TestServer::missingServer(error);
        }
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("server-test"));
    }

    using Tills = std::vector<std::unique_ptr<QProcess>>;

    // Runs a till doing `work` with `argument` (as till_worker takes them) that kills itself at
    // the failure point `point`; `lock` is its engine's lock folder of its own.
    void runTillKilledAt(const char* point, const QString& lock, const QString& work, const QString& argument)
    {
        QProcess till;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANTA_KILL_AT", point);
        env.insert("FIREBIRD_LOCK", lock);
        till.setProcessEnvironment(env);
        till.start(QStringLiteral(ORVANTA_BINARY_DIR "/bin/till_worker"),
                   {m_name, TestServer::password(), work, argument});
        ASSERT_TRUE(till.waitForStarted(10000)) << point;
        till.write("go 0\n");
        ASSERT_TRUE(till.waitForFinished(60000)) << point;
        EXPECT_EQ(till.exitStatus(), QProcess::CrashExit) << point << ": " << till.readAllStandardError().toStdString();
    }

    // Starts `tills` till processes, connected before they start their orders at the same
    // moment, and waits for them.
    // Returns what went wrong, empty when every till placed its orders.
    QStringList runTills(int tills, int ordersEach, int product)
    {
        QStringList faults;
        const Tills processes = startTills(tills, ordersEach, product, faults);
        return faults + waitForTills(processes);
    }

    // Starts the till processes and sets them going at the same moment; faults of connecting
    // go to `faults`.
    Tills startTills(int tills, int ordersEach, int product, QStringList& faults)
    {
        Tills processes;
        for (int i = 0; i < tills; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(ORVANTA_BINARY_DIR "/bin/till_worker"),
                           {m_name, TestServer::password(), QString::number(ordersEach), QString::number(product)});
            processes.push_back(std::move(process));
        }
        for (auto& process : processes)
            if (!process->waitForReadyRead(20000) || !process->readLine().startsWith("ready"))
                faults << QStringLiteral("a till did not connect: ") + process->readAllStandardError();
        const QByteArray go = "go " + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 300) + "\n";
        for (auto& process : processes) {
            process->write(go);
            process->waitForBytesWritten(5000);
        }
        return processes;
    }

    // Waits for the tills to finish; what went wrong, empty when every till placed its orders.
    static QStringList waitForTills(const Tills& processes)
    {
        QStringList faults;
        for (const auto& process : processes)
            if (!process->waitForFinished(60000) || process->exitCode() != 0)
                faults << QStringLiteral("a till failed: ") + process->readAllStandardError();
        return faults;
    }

    // Starts one till process per operator, each taking all the orders at the same moment as
    // the others; returns the orders each operator got.
    QMap<int, QList<int>> runTakers(const QList<int>& operators, const QList<int>& orders)
    {
        QStringList keys;
        for (int key : orders)
            keys << QString::number(key);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int op : operators) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(ORVANTA_BINARY_DIR "/bin/till_worker"),
                           {m_name, TestServer::password(), QStringLiteral("take:%1").arg(op), keys.join(',')});
            processes.push_back(std::move(process));
        }
        for (auto& process : processes)
            EXPECT_TRUE(process->waitForReadyRead(20000) && process->readLine().startsWith("ready"));
        const QByteArray go = "go " + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 300) + "\n";
        for (auto& process : processes) {
            process->write(go);
            process->waitForBytesWritten(5000);
        }
        QMap<int, QList<int>> taken;
        for (int i = 0; i < int(processes.size()); ++i) {
            QProcess& process = *processes[i];
            EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
                << process.readAllStandardError().toStdString();
            for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
                if (line.startsWith("took "))
                    taken[operators[i]] << line.mid(5).toInt();
        }
        return taken;
    }

    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

TEST_F(ServerSite, TillsRacingForTheFirstOrdersOfADayGetOneDayDistinctNumbersAndBarcodes)
{
    const int product = TillRace::addProduct(m_db);
    constexpr int kTills = 4, kOrdersEach = 3, kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        const int lastKey = TillRace::closeDay(m_db);
        EXPECT_EQ(runTills(kTills, kOrdersEach, product), QStringList()) << "round " << round;
        EXPECT_EQ(TillRace::roundFaults(m_db, lastKey, kTills * kOrdersEach), QStringList()) << "round " << round;
    }
    EXPECT_EQ(Sql::scalar(m_db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2").toInt(), kRounds);
}

TEST_F(ServerSite, TillsPlacingManyOrdersAtOnceOnAnOpenDayNumberThemWithoutGaps)
{
    const int product = TillRace::addProduct(m_db);
    const int lastKey = TillRace::closeDay(m_db);
    EXPECT_EQ(runTills(3, 15, product), QStringList());
    EXPECT_EQ(TillRace::roundFaults(m_db, lastKey, 45), QStringList());
}

TEST_F(ServerSite, ATransactionKeptOpenSeesTheOrdersOtherTillsCommit)
{
    const int product = TillRace::addProduct(m_db);
    ASSERT_TRUE(m_db.transaction());
    const int before = Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS").toInt();
    EXPECT_EQ(runTills(2, 2, product), QStringList());
    EXPECT_EQ(Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS").toInt(), before + 4);
    m_db.rollback();
}

TEST_F(ServerSite, ALostServerConnectionEndsTheTillEvenWhenTheScreenCatchesTheError)
{
    SiteDatabases::createAdmin(TestServer::on(m_dir.path() + QStringLiteral("/OVAdmin.gdb")),
                               {QStringLiteral("SYSDBA"), TestServer::password()});
    TempSite site;
    site.writeSettings(QStringLiteral("[Setup]\nRemoteDataFolder=%1/\n[Database]\nPassword=%2\n")
                           .arg(TestServer::on(m_dir.path()), TestServer::password()));
    ScriptedDialogs dialogs;
    Tdm& dm = site.start();
    QList<int> exitCodes;
    dm.setTerminator([&](int code) { exitCodes << code; });

    // The server drops the till's attachment, as it does when it is shut down.
    Sql::exec(m_db, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection");
    // An order screen that catches the error and shows it itself.
    try {
        OrderStorage::createOrder(site.db());
        ADD_FAILURE() << "the statement on a dropped attachment succeeded";
    } catch (const DbError&) {
    }
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_EQ(dialogs.errors.value(0), "The connection to the database has been lost. The program will shut down.");
}

TEST_F(ServerSite, ASiteToolCreatesTheDatabasesOnTheServerWhenAskedAndAnUnfinishedOneIsRefused)
{
    QTemporaryDir serverFolder;
    QFile::setPermissions(serverFolder.path(), QFileDevice::Permissions(0x7777));
    TempSite site;
    site.writeSettings(QStringLiteral("[Setup]\nRemoteDataFolder=%1/\n[Database]\nPassword=%2\n")
                           .arg(TestServer::on(serverFolder.path()), TestServer::password()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANTA_REGISTRY_DIR", site.folder() + "registry");
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ORVANTA_BINARY_DIR "/bin/orvanta-site"), {"--site", site.folder(), "--create"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    {
        ScriptedDialogs dialogs;
        EXPECT_TRUE(site.start().PerformDBChecks());
        EXPECT_EQ(dialogs.errors, QStringList());
        // A creation on the server that was interrupted leaves its mark on the database.
        Sql::execDirect(site.db(), "comment on database is 'Orvanta: being created'");
        site.stop();
    }
    ScriptedDialogs dialogs;
    EXPECT_FALSE(site.start(false).PerformDBChecks());
    ASSERT_FALSE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.errors.first().contains("was not finished")) << dialogs.errors.first().toStdString();
}

TEST_F(ServerSite, TheServerSendsItsBackupToTheTillWhichWritesItForTheSiteAlone)
{
    // The till's own folder: the server is never asked to write there, nor to make a folder.
    QTemporaryDir till;
    const QString file = till.path() + "/Backup/2701/04_101500.gbk";
    const FirebirdAdmin::Credentials account{QStringLiteral("SYSDBA"), TestServer::password()};
    QStringList lines;
    ASSERT_NO_THROW(DatabaseBackup::backup(m_name, file, account, [&](const QString& line) { lines << line; }));
    const QFileInfo written(file);
    EXPECT_EQ(written.ownerId(), ::getuid());
    EXPECT_EQ(int(written.permissions() & 0x0777),
              int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup));
    EXPECT_TRUE(lines.join('\n').contains("received from the server")) << lines.join('\n').toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.gbk*"}, QDir::Files), QStringList());

    // It is a whole backup: restored on the server, it holds the site's setup row.
    const QString restored = TestServer::on(m_dir.path()) + "/restored.gdb";
    ASSERT_NO_THROW(FirebirdAdmin::restoreDatabase(file, restored, account, {}));
    EXPECT_EQ(FirebirdAdmin::queryTexts(restored, account,
                                        "select cast(DB_VERSION as varchar(12)) from TB_SETUP where SETUP_ID = 1"),
              QStringList(Sql::scalar(m_db, "select DB_VERSION from TB_SETUP where SETUP_ID = 1").toString()));

    // A database the server does not have is a failure that leaves nothing behind.
    const QString missing = till.path() + "/Backup/missing.gbk";
    EXPECT_THROW(DatabaseBackup::backup(TestServer::on(m_dir.path()) + "/none.gdb", missing, account, {}),
                 DatabaseBackup::Failure);
    EXPECT_EQ(QDir(till.path() + "/Backup").entryList({"missing*"}, QDir::Files), QStringList());
}

TEST_F(ServerSite, StaffOnThreeTillsTakingTheSameNewOrdersEachGetsAnOrderOnlyOnce)
{
    const int product = TillRace::addProduct(m_db);
    const QList<int> orders = TillRace::placeConfirmedOrders(m_db, 20, product);
    const QMap<int, QList<int>> taken = runTakers({101, 102, 103}, orders);
    QList<int> all;
    for (const QList<int>& got : taken)
        all << got;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, orders); // every order taken, and by one operator only
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        for (int key : it.value())
            EXPECT_EQ(
                Sql::scalar(m_db, "select OPID from TB_TRANSACTIONS where TAID = :T and STATUS = 15", {{"T", key}})
                    .toInt(),
                it.key())
                << "order " << key;
}

TEST_F(ServerSite, ADayEndWhileThreeTillsSellWritesTheDayItClosedAndSweepsNoOrderATillIsTaking)
{
    const int product = TillRace::addProduct(m_db);
    QStringList faults;
    const Tills tills = startTills(3, 40, product, faults);
    // The day end comes while the tills are in the middle of their orders.
    QElapsedTimer waited;
    waited.start();
    while (Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS").toInt() < 30 && waited.elapsed() < 30000)
        QThread::msleep(5);
    const Period day = Periods::current(m_db, ptDay); // opened by the day's first order
    ASSERT_TRUE(day.isOpen());
    QTemporaryDir folder;
    const DayEndFile::Export exported = DayEndFile::closeAndExport(m_db, day.key, folder.path(), 3600);
    faults << waitForTills(tills);
    EXPECT_EQ(faults, QStringList());

    // The file lists exactly the orders started by the day's end, each once, and its header
    // counts them.
    const Period closed = Periods::byKey(m_db, day.key);
    ASSERT_TRUE(closed.isClosed());
    QList<int> ofTheDay;
    QSqlQuery q = Sql::exec(m_db, "select TAID from TB_TRANSACTIONS where STARTED > :S and STARTED <= :E order by TAID",
                            {{"S", day.started}, {"E", closed.ended}});
    while (q.next())
        ofTheDay << q.value(0).toInt();
    QFile file(exported.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    QList<int> listed;
    QRegularExpressionMatchIterator taid = QRegularExpression("<TAID>(\\d+)</TAID>").globalMatch(content);
    while (taid.hasNext())
        listed << taid.next().captured(1).toInt();
    EXPECT_EQ(listed, ofTheDay);
    EXPECT_TRUE(content.contains(QString("<TACount>%1</TACount>").arg(listed.size())));
    EXPECT_GT(
        Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS where STARTED > :E", {{"E", closed.ended}}).toInt(), 0)
        << "the tills had finished before the day end: no race was tried";
    // No order a till was taking was swept: every one of the 120 was confirmed.
    EXPECT_EQ(Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS where STATUS = 10").toInt(), 120);
}

// A till whose server stops under it (here: its network connection breaks) learns so by the
// engine's error code, though the statement's message says only "Error reading data from the
// connection.", and ends through the one connection-lost handling.
TEST_F(ServerSite, AConnectionBrokenUnderATillIsALostConnection)
{
    TcpProxy proxy(quint16(TestServer::host().section('/', 1).toUInt()));
    ASSERT_GT(proxy.port(), 0);
    const QString throughProxy = QString("localhost/%1:%2").arg(proxy.port()).arg(m_name.section(':', 1));
    QSqlDatabase till = SiteDatabases::open("proxied-till", throughProxy, "SYSDBA", TestServer::password());
    QStringList lost;
    Sql::setConnectionLostHandler([&](const QString& message) { lost << message; });
    EXPECT_NO_THROW(Sql::scalar(till, "select count(*) from TB_TRANSACTIONS"));
    proxy.cut();
    QThread::msleep(100);
    try {
        Sql::scalar(till, "select count(*) from TB_TRANSACTIONS");
        ADD_FAILURE() << "a statement ran over a broken connection";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.connectionLost()) << error.message().toStdString();
    }
    Sql::setConnectionLostHandler({});
    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(lost[0].contains("Error reading data from the connection") ||
                lost[0].contains("Error writing data to the connection"))
        << lost[0].toStdString();
    till.close();
    till = QSqlDatabase();
    QSqlDatabase::removeDatabase("proxied-till");
}

namespace {
// The orders a day-end file lists.
QList<int> listedIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<int> keys;
    QRegularExpressionMatchIterator taid =
        QRegularExpression("<TAID>(\\d+)</TAID>").globalMatch(QString::fromLatin1(file.readAll()));
    while (taid.hasNext())
        keys << taid.next().captured(1).toInt();
    return keys;
}
} // namespace

// A till killed at the exact moment of its day end's commit, or just after it: no file of a day
// end that did not commit stays where head office collects, and the file of one that did is
// written at the till's next start, once.
TEST_F(ServerSite, ADayEndKilledJustBeforeOrAfterItsCommitLeavesEachOrderInOneFile)
{
    const int product = TillRace::addProduct(m_db);
    QTemporaryDir lock;
    for (const char* point : {"dayend-committing", "dayend-committed"}) {
        const bool committed = QByteArray(point) == "dayend-committed";
        QTemporaryDir dayEnd;
        const QString folder = dayEnd.path() + "/";
        QList<int> listed;
        const QList<int> orders = TillRace::placeConfirmedOrders(m_db, 5, product);
        const Period day = Periods::current(m_db, ptDay);
        ASSERT_TRUE(day.isOpen()) << point;
        ASSERT_NO_FATAL_FAILURE(runTillKilledAt(point, lock.path(), "dayend:" + folder, "3600"));
        EXPECT_EQ(QDir(folder).entryList({"*.xml"}, QDir::Files), QStringList()) << point;
        EXPECT_EQ(Periods::byKey(m_db, day.key).isOpen(), !committed) << point;

        // The till's next start.
        const QStringList written = DayEndFile::writeUnwritten(m_db, folder);
        EXPECT_EQ(written.size(), committed ? 1 : 0) << point;
        EXPECT_EQ(QDir(folder).entryList({"*.part"}, QDir::Files), QStringList()) << point;
        if (!committed) {
            // The day end is done again, and now finishes.
            const DayEndFile::Export again = DayEndFile::closeAndExport(m_db, day.key, folder, 3600);
            EXPECT_EQ(listedIn(again.file), orders) << point;
            listed += listedIn(again.file);
        } else {
            ASSERT_EQ(written.size(), 1);
            EXPECT_EQ(listedIn(written[0]), orders) << point;
            listed += listedIn(written[0]);
            EXPECT_TRUE(DayEndFile::writeUnwritten(m_db, folder).isEmpty()) << "written once";
        }
        // Each order of the day in exactly one file where head office collects.
        QList<int> all;
        for (const QString& name : QDir(folder).entryList({"*.xml"}, QDir::Files))
            all += listedIn(folder + name);
        EXPECT_EQ(all, orders) << point;
        EXPECT_EQ(listed, orders) << point;
    }
}

// A till killed at the exact moment of the commit of its till order files, or just after it:
// at its next check each order is there once, and no file is left waiting or lost.
TEST_F(ServerSite, TillFilesKilledJustBeforeOrAfterTheirCommitAreEachImportedOnce)
{
    QTemporaryDir lock;
    int tillNumber = 700;
    for (const char* point : {"import-committing", "import-committed"}) {
        const bool committed = QByteArray(point) == "import-committed";
        QTemporaryDir data;
        const QString folder = data.path() + "/";
        QDir().mkpath(folder + "IMPORT");
        QList<int> numbers;
        for (int file = 0; file < 4; ++file) {
            numbers << ++tillNumber;
            QFile tl(folder + QString("IMPORT/TL_%1.XML").arg(tillNumber));
            ASSERT_TRUE(tl.open(QIODevice::WriteOnly));
            tl.write(QString("<T><Header><FileType>TilloraTransaction</FileType><Created>46005.5</Created><ID>%1</ID>"
                             "<Status>PAID</Status></Header><Products><L><Name>Take Out</Name></L><L><Name>Tea</Name>"
                             "<ItemPrice>2.5</ItemPrice><Quantity>1</Quantity><LinePrice>2.5</LinePrice></L>"
                             "</Products></T>")
                         .arg(tillNumber)
                         .toUtf8());
        }
        const auto ordersOnce = [&] {
            int once = 0;
            for (int number : numbers)
                once += Sql::scalar(m_db, "select count(*) from TB_TRANSACTIONS where DAY_ORDER_NUMBER = :N",
                                    {{"N", 1000000 + number}})
                            .toInt() == 1;
            return once;
        };
        ASSERT_NO_FATAL_FAILURE(runTillKilledAt(point, lock.path(), "import:" + folder, "0"));
        EXPECT_EQ(ordersOnce(), committed ? 4 : 0) << point;
        EXPECT_EQ(QDir(folder + "IMPORT").entryList({"TL_*.XML.1"}, QDir::Files).size(), 4) << point;

        // The till's next check.
        UpdateCheck check(m_db, folder, folder + "Glyphs/");
        addSiteImporters(check, m_db, folder + "Glyphs/", [] { return QString(); });
        check.pauseMs = 0;
        QuietProgress progress;
        check.run(progress, false);
        EXPECT_EQ(ordersOnce(), 4) << point;
        EXPECT_EQ(QDir(folder + "IMPORT").entryList(QDir::Files), QStringList()) << point << ": none left waiting";
        QStringList archived;
        QDirIterator kept(folder + "IMPORT", {"TL_*.XML.1"}, QDir::Files, QDirIterator::Subdirectories);
        while (kept.hasNext())
            archived << QFileInfo(kept.next()).fileName();
        EXPECT_EQ(archived.size(), 4) << point << ": " << archived.join(", ").toStdString();
    }
}
