// The weekly log file and its debug levels.
#include "common/Clock.h"
#include "common/uLog.h"
#include "platform/AppPaths.h"
#include "platform/QN40Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary site folder and a clock that reads `now`, so a test moves time
// by assigning that member and can expect exact file names and stamps.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPaths::setProgramName("Orvanta");
        AppPaths::setSiteFolder(dir.path());
        qputenv("ORVANTA_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        Clock::setSource([this] { return now; });
    }
    void TearDown() override
    {
        // The clock's source captured `this`; left set, a later reading of the clock would reach
        // into a destroyed fixture.
        Clock::setSource({});
        AppPaths::setSiteFolder({});
        qunsetenv("ORVANTA_REGISTRY_DIR");
    }
    // A log that was never written reads as empty text, just like an empty one. Opening without
    // the Text flag keeps the "\r\n" that the stamping test expects.
    QString read(const QString& fileName)
    {
        QFile f(dir.path() + "/logs/" + fileName);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void setLevel(int level) { TQN40Reg().writeInteger("Debug", "DebugLevel", level); }

    QTemporaryDir dir;
    QDateTime now{QDate(2024, 2, 14), QTime(9, 5, 3)};
};

} // namespace

TEST_F(LogTest, FileNameFollowsTheIsoWeek)
{
    EXPECT_EQ(CLog::GetFileName(), dir.path() + "/logs/Orvanta_2024_07.log");
    now = QDateTime(QDate(2023, 1, 1), QTime(12, 0)); // a Sunday still in ISO week 52 of 2022
    EXPECT_EQ(CLog::GetFileName(), dir.path() + "/logs/Orvanta_2022_52.log");
}

TEST_F(LogTest, LinesAreStampedTrimmedAndContinuationLinesIndented)
{
    // Only the ends of the whole message are trimmed. Continuation lines are indented by the
    // stamp's width, 18 characters for "24-02-14 09:05:03 ", and a blank line inside keeps its
    // indent. The message's own carriage return survives, while the line end added last is a bare
    // LF.
    DebugOut("  first line\r\nsecond  ", 0);
    DebugOut("third\nfourth\n\nsixth", 0); // LF alone breaks lines too
    EXPECT_EQ(read("Orvanta_2024_07.log"), "24-02-14 09:05:03 first line\r\n                  second\n"
                                           "24-02-14 09:05:03 third\n                  fourth\n"
                                           "                  \n                  sixth\n");
}

TEST_F(LogTest, LevelsSelectWhatIsWritten)
{
    struct Case {
        int registryLevel;
        bool level1, level32;
    };
    // Levels are bits, not a threshold: 33 is 32 + 1 and lets both through, while 32 alone leaves
    // level 1 out.
    const Case cases[] = {{0, false, false}, {1, true, false}, {32, false, true}, {33, true, true}};
    for (const Case& c : cases) {
        // Lines are appended, so without this "verbose" from setting 1 would still be found under
        // setting 32.
        QFile::remove(dir.path() + "/logs/Orvanta_2024_07.log");
        setLevel(c.registryLevel);
        DebugOut("always", 0);
        DebugOut("verbose", 1);
        DebugOut("sql", 32);
        const QString text = read("Orvanta_2024_07.log");
        EXPECT_TRUE(text.contains("always"));
        EXPECT_EQ(text.contains("verbose"), c.level1) << c.registryLevel;
        EXPECT_EQ(text.contains("sql"), c.level32) << c.registryLevel;
    }
}

TEST_F(LogTest, NewWeekStartsANewFile)
{
    now = QDateTime(QDate(2024, 2, 18), QTime(23, 59, 59)); // Sunday of week 7
    DebugOut("sunday", 0);
    // This second reaches Monday 19 February, in week 8: the file is chosen for each line, not
    // once at start.
    now = now.addSecs(1);
    DebugOut("monday", 0);
    EXPECT_TRUE(read("Orvanta_2024_07.log").contains("sunday"));
    EXPECT_TRUE(read("Orvanta_2024_08.log").contains("monday"));
    EXPECT_FALSE(read("Orvanta_2024_08.log").contains("sunday"));
}

TEST_F(LogTest, UnwritableLogFolderLosesLinesQuietly)
{
    QFile blocker(dir.path() + "/logs");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    // The result is true although nothing was stored, so a caller can't learn of the loss from it.
    EXPECT_TRUE(DebugOut("lost", 0));
}

TEST_F(LogTest, OldWeeksAreDeletedAndTheKeptWeeksAndOtherFilesStay)
{
    // 14 February 2024 is in ISO week 7; keeping four weeks keeps weeks 3 to 7.
    QDir().mkpath(dir.path() + "/logs");
    const QStringList names = {"Orvanta_2024_07.log", "Orvanta_2024_03.log", "OrvantaService_2024_03.log",
                               "Orvanta_2024_02.log", "OrvantaService_2023_52.log", "Arkivo64.log", "notes.txt"};
    for (const QString& name : names) {
        QFile f(dir.path() + "/logs/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CLog::prune(4);
    EXPECT_EQ(QDir(dir.path() + "/logs").entryList(QDir::Files, QDir::Name),
              QStringList({"Arkivo64.log", "OrvantaService_2024_03.log", "Orvanta_2024_03.log", "Orvanta_2024_07.log",
                           "notes.txt"}));
    CLog::prune(0); // keeps every week
    EXPECT_EQ(QDir(dir.path() + "/logs").entryList(QDir::Files).size(), 5);
    // Across a year's end: 2 January 2025 is in ISO week 1 of 2025; week 49 of 2024 is the oldest kept.
    now = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
    for (const char* name : {"Orvanta_2024_49.log", "Orvanta_2024_48.log"}) {
        QFile f(dir.path() + "/logs/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Counting back four from week 1 passes 52, 51 and 50 to reach 49, so 48 goes. The week 3 and
    // week 7 files left from the first part go with it.
    CLog::prune(4);
    const QStringList left = QDir(dir.path() + "/logs").entryList({"Orvanta_*"}, QDir::Files, QDir::Name);
    EXPECT_EQ(left, QStringList({"Orvanta_2024_49.log"}));
}
