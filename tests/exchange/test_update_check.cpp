// The update check's three steps on a real site: XML imports (order, marking, dispatch, files
// that fail), button pictures and paid notices.
#include "../support/ScriptedDialogs.h"
#include "../support/TempSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/ImportWatch.h"
#include "exchange/UpdateCheck.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Records what the check shows and lets a test act during the pause after a file.
class RecordedProgress : public UpdateProgress {
public:
    void open(bool visible) override { shown << visible; }
    void setTitle(const QString& title) override { titles << title; }
    void addLine(const QString& line) override { lines << line; }
    void setPosition(int percent) override { positions << percent; }
    void close() override {}
    void pause(int) override
    {
        if (duringPause)
            duringPause();
    }
    QList<bool> shown;
    QStringList titles, lines;
    QList<int> positions;
    std::function<void()> duringPause;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.start();
        dataFolder = site.dm().settings().localDataFolder;
        importFolder = dataFolder + "IMPORT/";
        QDir().mkpath(importFolder);
        check = std::make_unique<UpdateCheck>(site.db(), dataFolder, site.folder() + "Res/Glyphs/");
        check->pauseMs = 0;
    }
    // Writes an import file last written `minutesAgo` minutes ago.
    QString drop(const QString& name, const QString& content, int minutesAgo = 5)
    {
        QFile file(importFolder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        file.flush(); // written out before its time is set
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
        return file.fileName();
    }
    static QString typed(const QString& type, const QString& body = QString())
    {
        return "<Root><Header><FileType>" + type + "</FileType><Created>46005.5</Created></Header>" + body + "</Root>";
    }
    bool inImport(const QString& name) const { return QFileInfo::exists(importFolder + name); }
    bool inUpdates(const QString& name) const { return QFileInfo::exists(importFolder + "Updates/" + name); }

    TempSite site;
    ScriptedDialogs dialogs;
    QString dataFolder, importFolder;
    std::unique_ptr<UpdateCheck> check;
};

} // namespace

TEST_F(UpdateCheckTest, FilesAreImportedOldestFirstAndDispatchedByTheirType)
{
    QStringList imported;
    for (const char* type : {"VATCodes", "Products", "Operators", "TilloraTransaction"})
        check->addImporter(type, [&imported, type](const QDomDocument&, const QString&) { imported << type; });
    drop("B.XML", typed("Operators"), 10); // older than A
    drop("A.XML", typed("VATCodes"), 5);
    drop("TL_1234.XML", typed("Orders"), 4);       // a till file by its name
    drop("ORDERS.XML", typed("Orders"), 3);        // no importer: only moved
    drop("ITEMS.XML", "<Root><Items/></Root>", 2); // no header: only moved
    drop("C.XML", typed("products"), 1);           // types are compared exactly

    RecordedProgress progress;
    check->run(progress, false);
    EXPECT_EQ(imported, (QStringList{"Operators", "VATCodes", "TilloraTransaction"}));
    for (const char* name : {"B.XML.1", "A.XML.1", "TL_1234.XML.1", "ORDERS.XML.1", "ITEMS.XML.1", "C.XML.1"}) {
        EXPECT_TRUE(inUpdates(name)) << name;
        EXPECT_FALSE(inImport(name)) << name;
    }
    EXPECT_EQ(progress.shown, QList<bool>{false}); // a customer logon sees no window for imports
    EXPECT_EQ(progress.titles.value(0), "Updates found, importing...");
    EXPECT_EQ(progress.positions, (QList<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_TRUE(progress.lines.contains("Processing B.XML.1"));
    EXPECT_TRUE(progress.lines.contains("File type: Operators"));
}

TEST_F(UpdateCheckTest, AFileThatFailsIsLeftMarkedWithNothingWrittenAndTheOthersGoOn)
{
    check->addImporter("VATCodes", [&](const QDomDocument&, const QString&) {
        Sql::exec(site.db(), "insert into TB_VAT_CODES (VATID, VCODE, VRATE) values (77, 77, 20)");
        throw DbError("a value the column cannot take");
    });
    int operators = 0;
    check->addImporter("Operators", [&](const QDomDocument&, const QString&) { ++operators; });
    drop("BAD.XML", typed("VATCodes"), 9);
    drop("BROKEN.XML", "<Root><Header><FileType>Operators</Header>", 8); // not well-formed
    drop("GOOD.XML", typed("Operators"), 7);
    drop("WRITING.XML", typed("Operators"), 0); // still being copied in

    RecordedProgress progress;
    check->run(progress, true);
    EXPECT_TRUE(inImport("BAD.XML.1"));
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_VAT_CODES where VATID = 77").toInt(), 0);
    EXPECT_TRUE(inImport("BROKEN.XML.1"));
    EXPECT_TRUE(inUpdates("GOOD.XML.1"));
    EXPECT_EQ(operators, 1);
    EXPECT_TRUE(inImport("WRITING.XML")); // left for the next check
    EXPECT_TRUE(progress.lines.contains("##### Import Failure #####\r\na value the column cannot take"));
    EXPECT_TRUE(std::any_of(progress.lines.cbegin(), progress.lines.cend(),
                            [](const QString& l) { return l.contains("BROKEN.XML.1 is not well-formed XML"); }));

    // A failed file is not tried again while it stays as it is; a new file of its name takes
    // its place.
    int vatFiles = 0;
    check->addImporter("VATCodes", [&](const QDomDocument&, const QString&) { ++vatFiles; });
    check->run(progress, true);
    EXPECT_EQ(vatFiles, 0);
    drop("BAD.XML", typed("VATCodes"), 1);
    check->run(progress, true);
    EXPECT_EQ(vatFiles, 1);
    EXPECT_TRUE(inUpdates("BAD.XML.1"));
    EXPECT_FALSE(inImport("BAD.XML"));
    EXPECT_FALSE(inImport("BAD.XML.1"));
}

// Files of a sharing importer waiting one after the other are imported several to a
// transaction, in their order and between the other files; a file that throws rolls its
// transaction back, and its files are imported again one to a transaction, so that it fails
// alone.
TEST_F(UpdateCheckTest, SharingFilesShareATransactionAndAFileThatThrowsFailsAlone)
{
    QStringList imported;
    int transactions = 0;
    check->filesPerTransaction = 2;
    check->addSharingImporter("Shared", [&]() -> UpdateCheck::Importer {
        ++transactions;
        return [&](const QDomDocument& doc, const QString& file) {
            const int vat = doc.documentElement().firstChildElement("Vat").text().toInt();
            Sql::exec(site.db(), "insert into TB_VAT_CODES (VATID, VCODE, VRATE) values (:V, :V, 20)", {{"V", vat}});
            if (vat == 83)
                throw DbError("a value the column cannot take");
            imported << QFileInfo(file).fileName();
        };
    });
    check->addImporter("Operators",
                       [&](const QDomDocument&, const QString& file) { imported << QFileInfo(file).fileName(); });
    drop("S1.XML", typed("Shared", "<Vat>81</Vat>"), 9);
    drop("S2.XML", typed("Shared", "<Vat>82</Vat>"), 8);
    drop("S3.XML", typed("Shared", "<Vat>83</Vat>"), 7); // throws
    drop("S4.XML", typed("Shared", "<Vat>84</Vat>"), 6);
    drop("OP.XML", typed("Operators"), 5);
    drop("S5.XML", typed("Shared", "<Vat>85</Vat>"), 4);

    RecordedProgress progress;
    check->run(progress, false);
    // S1+S2; S3+S4 rolled back, then S3 and S4 alone; OP alone; S5.
    EXPECT_EQ(transactions, 5);
    EXPECT_EQ(imported, (QStringList{"S1.XML.1", "S2.XML.1", "S4.XML.1", "OP.XML.1", "S5.XML.1"}));
    EXPECT_EQ(Sql::scalar(site.db(), "select list(VATID, ',') from (select VATID from TB_VAT_CODES"
                                     " where VATID between 81 and 85 order by VATID)")
                  .toString(),
              "81,82,84,85");
    EXPECT_TRUE(inImport("S3.XML.1"));
    for (const char* name : {"S1.XML.1", "S2.XML.1", "S4.XML.1", "OP.XML.1", "S5.XML.1"})
        EXPECT_TRUE(inUpdates(name)) << name;
    // Each file is shown in its order, with the position it reached.
    QStringList processing;
    for (const QString& line : std::as_const(progress.lines))
        if (line.startsWith("Processing "))
            processing << line.mid(11);
    EXPECT_EQ(processing, (QStringList{"S1.XML.1", "S2.XML.1", "S3.XML.1", "S4.XML.1", "OP.XML.1", "S5.XML.1"}));
    EXPECT_EQ(progress.positions, (QList<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_TRUE(progress.lines.contains("##### Import Failure #####\r\na value the column cannot take"));
}

// A file left marked by an import that was cut short (a kill: no failure recorded) is imported
// at the next check; a file taken half-written fails, and is tried again once head office has
// written the rest of it.
TEST_F(UpdateCheckTest, AnInterruptedOrHalfWrittenImportIsTriedAgain)
{
    QStringList imported;
    check->addImporter("Operators", [&](const QDomDocument&, const QString& file) { imported << file; });
    drop("CUT.XML.1", typed("Operators"), 3);
    drop("HALF.XML.1", typed("Operators").left(40), 3);
    RecordedProgress progress;
    check->run(progress, false);
    EXPECT_EQ(imported, QStringList{importFolder + "CUT.XML.1"});
    EXPECT_TRUE(inUpdates("CUT.XML.1"));
    EXPECT_TRUE(inImport("HALF.XML.1"));
    check->run(progress, false);
    EXPECT_EQ(imported.size(), 1) << "a failed file that did not change is not read again";
    drop("HALF.XML.1", typed("Operators"), 1); // the rest of it written
    check->run(progress, false);
    EXPECT_EQ(imported.size(), 2);
    EXPECT_TRUE(inUpdates("HALF.XML.1"));
}

// Links in the exchange folder are never followed: not as files to import, pictures or paid
// notices, and not as an archive folder.
TEST_F(UpdateCheckTest, LinksInTheExchangeFolderAreNeverFollowed)
{
    QTemporaryDir outside;
    const QString secret = outside.path() + "/secret.jpeg";
    QFile(secret).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(secret, importFolder + "Logo.jpeg"));
    QFile xml(outside.path() + "/list.xml");
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(typed("Operators").toUtf8());
    xml.close();
    ASSERT_TRUE(QFile::link(outside.path() + "/list.xml", importFolder + "LINKED.XML"));
    int imports = 0;
    check->addImporter("Operators", [&](const QDomDocument&, const QString&) { ++imports; });
    // Updates/ itself is a link to a folder elsewhere.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), importFolder + "Updates"));
    drop("REAL.XML", typed("Operators"));
    check->settleMs = 0;
    RecordedProgress progress;
    check->run(progress, false);
    EXPECT_EQ(imports, 1); // only the plain file
    EXPECT_FALSE(QFileInfo::exists(site.folder() + "Res/Glyphs/Logo.jpeg"));
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty()) << "written through the linked folder";
    EXPECT_TRUE(QFileInfo::exists(secret));
}

TEST_F(UpdateCheckTest, PicturesMoveToTheGlyphFolderAndPaidNoticesCloseTheirOrders)
{
    drop("Logo.jpeg", "not really a picture", 1);
    drop("Bread.BMP", "BM", 1);

    const int order = OrderStorage::createOrder(site.db());
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10, TA_BARCODE = '2000000123457' where TAID = :T",
              {{"T", order}});
    const QString exportFolder = dataFolder + "EXPORT/";
    QDir().mkpath(exportFolder);
    for (const char* notice : {"2000000123457.PAID", "2999999999999.PAID"})
        QFile(exportFolder + notice).open(QIODevice::WriteOnly);

    RecordedProgress progress;
    check->run(progress, false);
    for (const char* picture : {"Logo.jpeg", "Bread.BMP"}) {
        EXPECT_TRUE(QFileInfo::exists(site.folder() + "Res/Glyphs/" + picture)) << picture;
        EXPECT_FALSE(inImport(picture)) << picture;
    }
    EXPECT_EQ(Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toInt(), 30);
    for (const char* notice : {"2000000123457.PAID", "2999999999999.PAID"}) { // an unknown barcode too
        EXPECT_TRUE(QFileInfo::exists(exportFolder + "PAID/" + notice)) << notice;
        EXPECT_FALSE(QFileInfo::exists(exportFolder + notice)) << notice;
    }
    EXPECT_EQ(progress.shown, QList<bool>{true}); // paid notices always show the window
    EXPECT_EQ(progress.titles, QStringList{"Updating Paid Orders..."});
}

// The till leaves its paid notice beside the order file it read: that notice is applied.
TEST_F(UpdateCheckTest, APaidNoticeBesideItsOrderFileIsApplied)
{
    const int order = OrderStorage::createOrder(site.db());
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10, TA_BARCODE = '2000000123457' where TAID = :T",
              {{"T", order}});
    const QString orderFile = OrderReview::writeOrderFile(site.db(), order, dataFolder);
    QFile(QFileInfo(orderFile).path() + "/2000000123457.PAID").open(QIODevice::WriteOnly);
    RecordedProgress progress;
    UpdateCheck(site.db(), dataFolder, site.folder() + "Res/Glyphs/").run(progress, false);
    EXPECT_EQ(Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", order}}).toInt(), 30);
}

// With both spellings of the export folder on disk, the notices in each are applied and
// archived beside them.
TEST_F(UpdateCheckTest, PaidNoticesInEverySpellingOfTheExportFolderAreApplied)
{
    const QStringList folders = {dataFolder + "Export/", dataFolder + "EXPORT/"};
    QList<int> orders;
    for (int i = 0; i < folders.size(); ++i) {
        orders << OrderStorage::createOrder(site.db());
        const QString barcode = QString("200000012345%1").arg(i);
        Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 10, TA_BARCODE = :B where TAID = :T",
                  {{"B", barcode}, {"T", orders.last()}});
        QDir().mkpath(folders[i]);
        QFile(folders[i] + barcode + ".PAID").open(QIODevice::WriteOnly);
    }
    RecordedProgress progress;
    check->run(progress, false);
    for (int i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(
            Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", orders[i]}}).toInt(),
            30)
            << folders[i].toStdString();
        EXPECT_TRUE(QFileInfo::exists(folders[i] + QString("PAID/200000012345%1.PAID").arg(i)))
            << folders[i].toStdString();
    }
}

TEST_F(UpdateCheckTest, ACheckStartedWhileOneRunsDoesNothing)
{
    int imports = 0;
    check->addImporter("Operators", [&](const QDomDocument&, const QString&) { ++imports; });
    drop("ONE.XML", typed("Operators"), 3);
    drop("TWO.XML", typed("Operators"), 2);
    RecordedProgress progress;
    // A timer that fires during the pause after a file starts another check.
    progress.duringPause = [&] {
        RecordedProgress inner;
        check->run(inner, true);
        EXPECT_TRUE(inner.lines.isEmpty());
    };
    check->run(progress, true);
    EXPECT_EQ(imports, 2);
}

TEST_F(UpdateCheckTest, MissingFoldersAndAPictureThatCannotBeCopied)
{
    // No IMPORT/ and no EXPORT/ folder: nothing to do, and IMPORT/ is there for next time.
    QDir(importFolder).removeRecursively();
    RecordedProgress progress;
    check->run(progress, true);
    EXPECT_TRUE(QFileInfo(importFolder).isDir());
    EXPECT_TRUE(progress.shown.isEmpty());

    // The glyph folder cannot be made (a file is in its place): the picture waits in IMPORT/.
    QDir().mkpath(site.folder() + "Res");
    QFile blocker(site.folder() + "Res/Glyphs");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    drop("Logo.jpg", "picture", 1);
    check->run(progress, true);
    EXPECT_TRUE(inImport("Logo.jpg"));
}

// A file beyond the size limit, or nested deeper than any real file, fails at once with its
// reason; a large file is read while the screen's events keep flowing.
TEST_F(UpdateCheckTest, LargeAndDeepFilesNeitherStallTheScreenNorRunAway)
{
    int imports = 0, ticksBeforeTheImport = -1, ticks = 0;
    check->addImporter("Operators", [&](const QDomDocument&, const QString&) {
        ++imports;
        ticksBeforeTheImport = ticks;
    });
    check->maxFileBytes = 64LL << 20;
    QString body;
    body.reserve(12 << 20);
    for (int i = 0; i < 200000; ++i)
        body += QString("<Operator OPTAG=\"%1\"><OPNAME>Operator number %1</OPNAME></Operator>").arg(i);
    drop("LARGE.XML", typed("Operators", "<Body>" + body + "</Body>"));
    QTimer screen;
    QObject::connect(&screen, &QTimer::timeout, [&] { ++ticks; });
    screen.start(5);
    RecordedProgress progress;
    check->run(progress, false);
    EXPECT_EQ(imports, 1);
    EXPECT_GT(ticksBeforeTheImport, 0) << "no event ran while the file was read";

    check->maxFileBytes = 4096;
    drop("BIG.XML", typed("Operators", "<Body>" + QString(5000, ' ') + "</Body>"));
    check->run(progress, false);
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(inImport("BIG.XML.1"));
    EXPECT_TRUE(std::any_of(progress.lines.cbegin(), progress.lines.cend(), [](const QString& l) {
        return l.contains("BIG.XML.1 is larger than the limit of 4096 bytes");
    }));
    check->maxFileBytes = 64LL << 20;
    drop("DEEP.XML", typed("Operators", QString("<a>").repeated(100000) + QString("</a>").repeated(100000)));
    check->run(progress, false);
    EXPECT_TRUE(inImport("DEEP.XML.1"));
    EXPECT_TRUE(std::any_of(progress.lines.cbegin(), progress.lines.cend(), [](const QString& l) {
        return l.contains("DEEP.XML.1 is nested deeper than 32 elements");
    }));
    EXPECT_EQ(imports, 1);
}

// The watch says a check is due once a dropped file has been still for the settle time: not
// before, not while it is still being written, and without anyone polling.
TEST(ImportWatchTest, ACheckIsDueOnceADroppedFileHasSettled)
{
    QTemporaryDir data;
    const QString folder = data.path() + "/";
    ImportWatch watch(folder, 400);
    QElapsedTimer clock;
    QList<qint64> due;
    QObject::connect(&watch, &ImportWatch::due, [&] { due << clock.elapsed(); });
    const auto write = [&](const char* text) {
        QFile file(folder + "IMPORT/TL_9.XML");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(text);
    };
    const auto waitUntil = [&](qint64 ms, const std::function<bool()>& done) {
        while (clock.elapsed() < ms && !done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    clock.start();
    write("<TilloraTransaction>");
    waitUntil(250, [] { return false; });
    write("</TilloraTransaction>"); // still being written
    const qint64 lastWrite = clock.elapsed();
    waitUntil(5000, [&] { return !due.isEmpty(); });
    ASSERT_FALSE(due.isEmpty()) << "no check became due";
    EXPECT_GE(due.first(), lastWrite + 400 - 20) << "due before the file had settled";
}

// A file whose import committed but which cannot be moved away (a link stands where Updates/
// should be) is never applied again, and a newer file of the same name is still imported.
TEST_F(UpdateCheckTest, ACommittedFileThatCannotBeMovedIsNeverAppliedAgain)
{
    QStringList imported;
    check->addImporter("Operators", [&](const QDomDocument& doc, const QString&) {
        imported << doc.documentElement().firstChildElement("Body").text();
    });
    ASSERT_TRUE(QFile::link("/proc/no-such-folder", importFolder + "Updates"));
    // A small file, and one large enough to be read off the screen's thread.
    for (const QString name : {"OPERATORS.XML", "LARGE.XML"}) {
        imported.clear();
        const QString padding = name == "LARGE.XML" ? "<Pad>" + QString(100000, 'x') + "</Pad>" : QString();
        drop(name, typed("Operators", "<Body>first</Body>" + padding));
        RecordedProgress progress;
        for (int i = 0; i < 3; ++i)
            check->run(progress, false);
        EXPECT_EQ(imported, QStringList{"first"}) << name.toStdString();
        EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_IMPORTED_FILES where FILE_NAME starting with :N",
                              {{"N", name}})
                      .toInt(),
                  1)
            << name.toStdString();

        drop(name, typed("Operators", "<Body>second</Body>" + padding));
        for (int i = 0; i < 2; ++i)
            check->run(progress, false);
        EXPECT_EQ(imported, (QStringList{"first", "second"})) << name.toStdString();
    }
}

// A file hard-linked into IMPORT/ from outside the site is left alone, and a file head office
// gave an open mode is the site's own, private, once moved.
TEST_F(UpdateCheckTest, AHardLinkedFileIsLeftAloneAndMovedFilesArePrivate)
{
    int imports = 0;
    check->addImporter("Operators", [&](const QDomDocument&, const QString&) { ++imports; });
    QTemporaryDir outside;
    QFile secret(outside.path() + "/OPERATORS.XML");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(typed("Operators").toUtf8());
    secret.close();
    secret.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
    ASSERT_EQ(::link(QFile::encodeName(secret.fileName()).constData(),
                     QFile::encodeName(importFolder + "LINKED.XML").constData()),
              0);
    const QString open = drop("OPEN.XML", typed("Operators"));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::Permissions(0x6644)));
    RecordedProgress progress;
    check->run(progress, false);
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(inImport("LINKED.XML")); // left as it was
    ASSERT_TRUE(inUpdates("OPEN.XML.1"));
    EXPECT_EQ(QFileInfo(importFolder + "Updates/OPEN.XML.1").permissions() & QFileDevice::Permissions(0x0777),
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup); // 0640
}
