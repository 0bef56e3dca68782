// Text, number, date, list and file helpers.
#include "../support/LocaleOfTheTill.h"

#include "common/TypedDate.h"
#include "common/uUtils.h"
#include "data/u_const.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(Currency, FtsFormatsWithRoundingThousandsAndBrackets)
{
    struct Case {
        double value;
        int decimals;
        bool thousands, brackets;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, false, false, "0.00"},
        {1234567.891, 2, true, false, "1,234,567.89"},
        {1234.5, 2, false, false, "1234.50"},
        {1234.5, 2, true, false, "1,234.50"},
        {-12.5, 2, false, true, "(12.50)"},
        {-12.5, 2, false, false, "-12.50"},
        {2.005, 2, false, false, "2.01"}, // halves go upwards
        {-2.005, 2, false, false, "-2.00"},
        {45413.6042, 15, false, false, "45413.604210000000000"},
        {7, 0, false, false, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fts(Currency::fromDouble(c.value), c.decimals, c.thousands, c.brackets), c.expected)
            << c.value << " " << c.decimals;
}

TEST(Currency, AValueTheTypeCannotHoldIsRefusedNeverWrapped)
{
    // raw() counts ten-thousandths, so 1e15 would need 1e19, more than a signed 64-bit integer
    // holds (about 9.22e18). NaN needs its own case because it compares false with both ends of a
    // range.
    for (const double units : {1e308, -1e308, 1e15, std::nan("")})
        EXPECT_THROW(Currency::fromDouble(units), std::out_of_range) << units;
    EXPECT_EQ(Currency::fromDouble(123456789.1234).raw(), 1234567891234); // a large amount it holds
}

TEST(Currency, StfReadsWhatFtsWritesAndDefaults)
{
    EXPECT_DOUBLE_EQ(stf("(12.50)"), -12.5);
    EXPECT_DOUBLE_EQ(stf("", 7), 7);
    // The two versions differ on text that is no number: this one keeps the default for empty text
    // and gives 0 here, while uUtilsBasic::stf gives the default.
    EXPECT_DOUBLE_EQ(stf("abc", 7), 0);
    EXPECT_DOUBLE_EQ(stf("1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(uUtilsBasic::stf("abc", 7), 7);
    EXPECT_DOUBLE_EQ(uUtilsBasic::stf("3.25", 7), 3.25);
    // Halves go away from zero here, unlike in fts, where -2.005 becomes -2.00. As a double 2.675
    // lies just under the half, so rounding it directly would give 267; four exact decimals are
    // what make it 268.
    EXPECT_EQ(Currency::fromDouble(2.675).toHundredths(), 268);
    EXPECT_EQ(Currency::fromDouble(-2.675).toHundredths(), -268);
}

// Numbers in files are written and read the same way on every till, whatever its language;
// screens keep the machine's own separators.
TEST(Currency, FileNumbersIgnoreTheMachinesLanguage)
{
    const LocaleOfTheTill germanTill("de_DE");
    const struct {
        const char* text;
        double read;
    } readings[] = {{"46005.5", 46005.5}, {"2.90", 2.9}, {" -0.25 ", -0.25}, {"", 7}, {"2,90", 7}, {"abc", 7}};
    // A decimal comma makes the whole text unreadable and gives the default 7, rather than 2 or
    // 290. Spaces round a number do no harm.
    for (const auto& r : readings)
        EXPECT_DOUBLE_EQ(fileNumber(r.text, 7), r.read) << r.text;
    EXPECT_EQ(fileDecimal(1234.5, 2, true), "1,234.50");
    EXPECT_EQ(fileDecimal(5.8, 2), "5.80");
    EXPECT_EQ(fileDecimal(-12.5, 2), "-12.50");
    EXPECT_EQ(ftsDecimal(1234.5, 2, true), "1.234,50"); // the screen's own
}

TEST(Integers, StiAndStiEx)
{
    // sti takes the whole text or nothing: "12a" gives the default, and "$" marks hexadecimal, so
    // $1F is 16 + 15 = 31. stiEx instead gathers the digits and skips the rest, so "12a34" gives
    // 1234; with true the "a" ends the number at 12.
    EXPECT_EQ(sti("  42"), 42);
    EXPECT_EQ(sti("-17"), -17);
    EXPECT_EQ(sti("$1F"), 31);
    EXPECT_EQ(sti("12a", 5), 5);
    EXPECT_EQ(sti("", 9), 9);
    EXPECT_EQ(its(-5), "-5");
    EXPECT_EQ(stiEx("DENQ00500"), 500);
    EXPECT_EQ(stiEx("1,250"), 1250);
    EXPECT_EQ(stiEx("12a34"), 1234);
    EXPECT_EQ(stiEx("12a34", true), 12);
    EXPECT_EQ(stiEx("none"), 0);
}

TEST(Flags, BtsAndStb)
{
    EXPECT_EQ(bts(true), "Y");
    EXPECT_EQ(bts(false), "N");
    EXPECT_TRUE(stb("y"));
    EXPECT_FALSE(stb("Yes"));
    // This version does not take a small "y" as yes. Its second argument stands in for empty text.
    EXPECT_FALSE(uUtilsBasic::stb("y", "N"));
    EXPECT_TRUE(uUtilsBasic::stb("", "Y"));
}

TEST(Items, SeparatorStackAndItemRules)
{
    // Items count from 0, two separators in a row enclose an empty item, and an index past the end
    // gives empty text. The count is the separators plus one, so even empty text has one item.
    EXPECT_EQ(getSeparator(), "@");
    EXPECT_EQ(item(1, "a@@b"), "");
    EXPECT_EQ(item(2, "a@@b"), "b");
    EXPECT_EQ(itemCount("@a"), 2);
    EXPECT_EQ(itemCount(""), 1);
    // The separator is shared state: each pushSIS needs its popSIS, or later calls to item would
    // go on splitting at ";".
    pushSIS(";");
    EXPECT_EQ(item(0, "a;b;c"), "a");
    EXPECT_EQ(item(2, "a;b;c"), "c");
    EXPECT_EQ(item(3, "a;b;c"), "");
    EXPECT_EQ(itemEx(1, "x|y", "|"), "y");
    EXPECT_EQ(getSeparator(), ";"); // itemEx restores what was there
    EXPECT_EQ(itemCountEx("1x2x3", "x"), 3);
    popSIS();
    EXPECT_EQ(getSeparator(), "@");
}

TEST(Padding, LpadAndRpad)
{
    // The last argument decides whether text that is too long is cut. Cutting keeps the front in
    // both functions, even in lpad, which fills on the left.
    EXPECT_EQ(lpad("12345", 3, ' ', true), "123");
    EXPECT_EQ(lpad("12345", 3, ' ', false), "12345");
    EXPECT_EQ(lpad("7", 3, '0'), "007");
    EXPECT_EQ(rpad("ab", 5, '.'), "ab...");
    EXPECT_EQ(rpad("abcdef", 4, '.', true), "abcd");
}

TEST(Dates, SqlTimeDayNumbersAndParsing)
{
    const QDateTime t(QDate(2024, 5, 1), QTime(14, 30, 5, 7));
    EXPECT_EQ(makeSQLTime(t), "2024-05-01 14:30:05.007"); // 7 ms, not ".7" (700 ms to the database)
    EXPECT_EQ(makeSQLTime(t, true), "2024-05-01");
    // Day numbers count from 30 December 1899, with the time as a fraction of a day, so 45413.5 is
    // noon on 1 May 2024.
    EXPECT_DOUBLE_EQ(toDayNumber(QDateTime(QDate(1980, 1, 1), QTime(0, 0))), 29221);
    EXPECT_EQ(fromDayNumber(45413.5), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    EXPECT_EQ(dtsEx(QDateTime(QDate(1980, 1, 1), QTime(0, 0))), "01/01/1980");
    // dtsEx shows dates before 1980 as empty text; 1 January 1980 is the first it writes out.
    EXPECT_EQ(dtsEx(QDateTime(QDate(1979, 12, 31), QTime(0, 0))), "");
    EXPECT_EQ(std_("2024-05-01").date(), QDate(2024, 5, 1));
    // With the year last, the day comes first: this is 1 May, not 5 January.
    EXPECT_EQ(std_("01.05.2024").date(), QDate(2024, 5, 1));
    EXPECT_EQ(std_("1/5/2024 10:15").time(), QTime(10, 15));
    EXPECT_FALSE(std_("").isValid());
    EXPECT_FALSE(std_("not a date").isValid());
}

TEST(Text, StringToHtmlEscapesInOrder)
{
    // The ampersand has to be replaced first; otherwise the one in "&lt;" would be escaped again,
    // to "&amp;lt;".
    EXPECT_EQ(uu_stringToHTML("Fish & Chips <large> 'x' \"y\""),
              "Fish &amp; Chips &lt;large&gt; &apos;x&apos; &quot;y&quot;");
    EXPECT_EQ(uu_stringToHTML(QString::fromUtf8("Café £2 €3")), "Caf&#233; &#163;2 &#8364;3");
}

TEST(Colours, StrToColourPutsRedInTheLowByte)
{
    EXPECT_EQ(StrToColour("98BF6D"), 0x6DBF98u);
    EXPECT_EQ(StrToColour("FF0000"), 0x0000FFu);
    // Each pair is read by itself, so the bad red pair leaves the blue FF intact, and that lands
    // in the high byte.
    EXPECT_EQ(StrToColour("ZZ00FF"), 0xFF0000u); // a bad pair reads 0
}

TEST(Files, FoldersListingAndEmptying)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The returned path ends in a slash, ready for a file name to be added. The second argument
    // decides whether the folder is made, missing parents included.
    EXPECT_EQ(mkFolder(root + "/X", false), root + "/X/");
    EXPECT_FALSE(QDir(root + "/X").exists());
    EXPECT_EQ(mkFolder(root + "/IMPORT/Sub", true), root + "/IMPORT/Sub/");
    EXPECT_TRUE(QDir(root + "/IMPORT/Sub").exists());
    for (const char* name : {"/IMPORT/a.XML", "/IMPORT/b.xml", "/IMPORT/c.bmp", "/IMPORT/Sub/d.XML"}) {
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    QStringList list;
    EXPECT_EQ(GetFilesIn(root + "/IMPORT/*.xml", list), 2); // masks ignore case
    EXPECT_TRUE(list.contains(root + "/IMPORT/a.XML"));     // the real name is kept
    // With true, subfolders are searched too, which adds Sub/d.XML to the three files above. The
    // list is refilled, not added to: it holds 4 names, not 6.
    EXPECT_EQ(GetFilesIn(root + "/IMPORT", "*.XML;*.BMP", true, list, true, 0), 4);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(GetFilesIn(root + "/IMPORT", "*.XML", false, list, true, 1.0), 2);
    EXPECT_TRUE(list.first().contains('?'));
    // The result counts matches that were kept off the list, so it can't be used as the list's
    // length.
    EXPECT_EQ(GetFilesIn(root + "/IMPORT", "*.XML", false, list, true, 1e9), 2); // counted, not added
    EXPECT_TRUE(list.isEmpty());
    // The name is matched without regard to case. A missing file gives -1, which keeps it apart
    // from an empty one.
    EXPECT_EQ(GetFileSize(root + "/IMPORT/A.xml"), 5);
    EXPECT_EQ(GetFileSize(root + "/IMPORT/missing.xml"), -1);

    EXPECT_FALSE(uu_fileInUse(root + "/IMPORT/missing.xml"));
    EXPECT_FALSE(uu_fileInUse(root + "/IMPORT/a.XML"));

    // Only a name is handed out and no file is made, so nothing reserves it until the caller
    // creates the file.
    const QString unique = uu_getUniqueFileName(root, "tmp");
    EXPECT_TRUE(unique.endsWith(".tmp"));
    EXPECT_FALSE(QFile::exists(unique));

    // The names to keep are matched without regard to case, so "C.BMP" spares c.bmp. With true the
    // subfolder itself stays; the call with false below removes it.
    uu_emptyFolder(root + "/IMPORT", true, {"C.BMP"});
    EXPECT_TRUE(QFile::exists(root + "/IMPORT/c.bmp"));
    EXPECT_FALSE(QFile::exists(root + "/IMPORT/a.XML"));
    EXPECT_TRUE(QDir(root + "/IMPORT/Sub").exists());
    uu_emptyFolder(root + "/IMPORT", false, {});
    EXPECT_FALSE(QDir(root + "/IMPORT/Sub").exists());
}

// A move replaces what is in the way and leaves the file the site's own; a file with a second
// link is copied, so the moved file is never a link to one elsewhere; a link is never moved.
TEST(Files, AMovedFileReplacesTheTargetAndIsNeverALinkToAnother)
{
    QTemporaryDir dir;
    const QString from = dir.path() + "/in/", into = dir.path() + "/archive/2027/";
    QDir().mkpath(from);
    // A failed ASSERT leaves only this lambda, so the test would carry on without the file.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    // lstat looks at a symbolic link itself rather than its target, and 0 means that nothing is
    // there.
    const auto links = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_nlink) : 0;
    };

    write(from + "A.XML", "new");
    QDir().mkpath(into);
    write(into + "A.XML", "old");
    EXPECT_TRUE(moveFileInto(from + "A.XML", into));
    EXPECT_EQ(read(into + "A.XML"), "new");
    EXPECT_FALSE(QFileInfo::exists(from + "A.XML"));
    // Qt reports the owner's rights twice, as Owner and as User bits; the mask drops the Owner
    // set. What remains must equal mode 0640: the owner reads and writes, the group reads, others
    // get nothing.
    EXPECT_EQ(QFileInfo(into + "A.XML").permissions() & QFileDevice::Permissions(0x0777),
              QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);

    const QString outside = dir.path() + "/outside.txt";
    write(outside, "kept");
    // A hard link gives the same file a second name. Renaming it into the archive would leave both
    // names sharing one content, so a later write to either would change the other. One link on
    // each side afterwards shows that a copy was made and the source name removed.
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(from + "B.XML").constData()), 0);
    EXPECT_TRUE(moveFileInto(from + "B.XML", into));
    EXPECT_EQ(read(into + "B.XML"), "kept");
    EXPECT_EQ(links(into + "B.XML"), 1);
    EXPECT_EQ(links(outside), 1);
    EXPECT_EQ(read(outside), "kept");

    ASSERT_TRUE(QFile::link(outside, from + "C.XML"));
    // A refused move leaves the source where it was and puts nothing in the target folder.
    EXPECT_FALSE(moveFileInto(from + "C.XML", into));
    EXPECT_FALSE(QFileInfo::exists(into + "C.XML"));
    EXPECT_TRUE(QFileInfo(from + "C.XML").isSymLink());
}

TEST(Processes, StartAndWait)
{
    QTemporaryDir dir;
    // The inner quotes keep the shell command together as one argument. The output is checked
    // without polling because the call returns only after the program has ended.
    EXPECT_TRUE(ExecAndWait("/bin/sh", "-c \"echo done > " + dir.path() + "/out.txt\""));
    EXPECT_TRUE(QFile::exists(dir.path() + "/out.txt"));
    EXPECT_FALSE(uu_ShellExecEx(dir.path() + "/no-such-program", "", dir.path(), true, true));
}

TEST(Processes, DetachedStartRunsInItsFolderOrSaysWhyNot)
{
    QTemporaryDir dir;
    // Started from a worker thread, as the display companion is.
    QString error = "not run";
    // The result is the error text, empty on success; "not run" makes the check fail if nothing
    // was assigned. Joining at once means the text is read only after the thread has finished
    // writing it.
    std::thread([&] { error = startDetachedProgram("/bin/sh", {"-c", "pwd > started.txt"}, dir.path()); }).join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QFile started(dir.path() + "/started.txt");
    // Nothing waits for a detached program, so its output is polled for up to 200 x 10 ms = 2 s. A
    // size of 0 covers both a missing file and one the shell has opened but not yet filled.
    for (int i = 0; i < 200 && started.size() == 0; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // The temporary folder may be reached through a symbolic link, while pwd can print the
    // resolved path.
    EXPECT_EQ(QString::fromLocal8Bit(started.readAll()).trimmed(), QDir(dir.path()).canonicalPath());

    EXPECT_FALSE(startDetachedProgram(dir.path() + "/no-such-program", {}, dir.path()).isEmpty());
    EXPECT_FALSE(uu_ShellExecEx(dir.path() + "/no-such-program", "", dir.path(), false, true));
}

// The database engine opens its files without closing them on start: a started program must not
// hold them, or the engine refuses this program's backups of its own database.
TEST(Processes, StartedProgramsGetNoneOfOurOpenFiles)
{
    QTemporaryDir dir;
    const QByteArray held = (dir.path() + "/held-open.gdb").toLocal8Bit();
    const int fd = ::open(held.constData(), O_CREAT | O_RDWR, 0600); // no close-on-start flag
    ASSERT_GE(fd, 0);
    // $$ is the shell's own process number, so the listing shows the descriptors the started
    // program really holds.
    const QString list = "ls -l /proc/$$/fd > ";
    EXPECT_EQ(startDetachedProgram("/bin/sh", {"-c", list + "detached.txt"}, dir.path()), "");
    EXPECT_TRUE(ExecAndWait("/bin/sh", "-c \"" + list + dir.path() + "/waited.txt\""));
    for (const char* name : {"detached.txt", "waited.txt"}) {
        QFile listing(dir.path() + "/" + name);
        for (int i = 0; i < 200 && listing.size() == 0; ++i)
            QThread::msleep(10);
        ASSERT_TRUE(listing.open(QIODevice::ReadOnly)) << name;
        const QByteArray text = listing.readAll();
        // An empty or failed listing would also lack the held file's name, so it must first show
        // some ordinary descriptor.
        EXPECT_TRUE(text.contains("/proc/") || text.contains("pipe") || text.contains("null")) << text.constData();
        EXPECT_FALSE(text.contains("held-open.gdb")) << name;
    }
    // The descriptor may be closed only on the started program's side; F_GETFD would give -1 if
    // this process had lost it too.
    EXPECT_GE(::fcntl(fd, F_GETFD), 0); // still open here
    ::close(fd);
}

TEST(Xml, AttributesAndChildTexts)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(
        QStringLiteral("<Transaction SKU=\"9\"><Status Value=\"PAID\"/><Name>BLT</Name></Transaction>")));
    const QDomElement t = doc.documentElement();
    // The names form a path: the earlier ones lead through child elements and the last is an
    // attribute or, as with "Name" below, a child whose text is taken.
    EXPECT_EQ(AttributeFromNode(t, {"Status", "Value"}), "PAID");
    EXPECT_EQ(AttributeFromNode(t, {"SKU"}), "9");
    EXPECT_EQ(AttributeFromNode(t, {"Name"}), "BLT");
    EXPECT_EQ(AttributeFromNode(t, {"Missing", "Value"}), "");
    QString value;
    EXPECT_TRUE(NodeHasAttribute(t, "SKU", value));
    EXPECT_EQ(value, "9");
    // A failed lookup also clears `value`, so the "9" from the call before can't be mistaken for a
    // result.
    EXPECT_FALSE(NodeHasAttribute(t, "Nope", value));
    EXPECT_TRUE(value.isEmpty());
}

TEST(PaymentNames, NamedUnnamedAndOutOfRange)
{
    struct Case {
        int code;
        const char* name;
    };
    // Codes 1 to 200 are in range, and one without a name gives empty text; outside it, at 0 or
    // from 201 up, the answer is "Unknown MoP".
    for (const Case& c :
         {Case{1, "Cash"}, Case{20, "Chip Card"}, Case{31, "Gift Voucher"}, Case{99, "Account"}, Case{8, ""},
          Case{85, ""}, Case{200, ""}, Case{0, "Unknown MoP"}, Case{201, "Unknown MoP"}, Case{9000, "Unknown MoP"}})
        EXPECT_EQ(GetMoPName(c.code), QString::fromLatin1(c.name)) << c.code;
}

TEST(Text, WrapTextBreaksAtSpacesHyphensAndTabsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BLT", "BLT"},
        {"Chicken & Avocado", "Chicken &\nAvocado"},
        {"Jacket Potato Cheese & Beans", "Jacket Potato\nCheese & Beans"},
        {"Supercalifragilistic sauce", "Supercalifragilistic\nsauce"}, // a longer word stays whole
        {"Sugar-free Lemonade", "Sugar-free\nLemonade"},
        {"Extra-long-hyphenated-name", "Extra-long-\nhyphenated-name"},
        {"Exactly sixteen!", "Exactly sixteen!"},
    };
    // A line of exactly 16 characters still fits, while "Chicken & Avocado" has 17 and breaks. The
    // space at a break is dropped but a hyphen stays at the line's end.
    for (const auto& [text, wrapped] : cases)
        EXPECT_EQ(wrapText(text, 16), wrapped) << text;
}

TEST(TypedDates, ShortFormsTypedOnTheTwentiethOfMarch2025)
{
    const QDate today(2025, 3, 20);
    // Missing parts come from today, and month 13 is replaced by the current month. Run-together
    // digits are split as day, month and year, so "1532024" is 15 3 2024. Dates too far ahead are
    // moved back: "25 12" by a year, "2512" by a month; "20.4.", one month ahead, stays.
    const std::pair<const char*, QDate> cases[] = {
        {"5", QDate(2025, 3, 5)},      {"5 3", QDate(2025, 3, 5)},      {"5/3/24", QDate(2024, 3, 5)},
        {"050324", QDate(2024, 3, 5)}, {"1532024", QDate(2024, 3, 15)}, {"25 12", QDate(2024, 12, 25)},
        {"2512", QDate(2025, 11, 25)}, {"20.4.", QDate(2025, 4, 20)},   {"1 13 25", QDate(2025, 3, 1)},
        {"3 3 85", QDate(1985, 3, 3)}, {"31 2 2024", QDate()},          {"30 4 2025", QDate(2025, 4, 30)},
        {"3105", QDate(2025, 4, 30)}, // 31 May, moved back a month: the end of April
    };
    for (const auto& [typed, date] : cases) {
        const TypedDate::Result read = TypedDate::parse(typed, today);
        // `empty` means that nothing was typed. An impossible date such as 31 2 2024 is not empty
        // but has an invalid date, so callers must check both.
        EXPECT_FALSE(read.empty) << typed;
        EXPECT_EQ(read.date, date) << typed;
    }
    EXPECT_TRUE(TypedDate::parse("  ", today).empty);
    EXPECT_TRUE(TypedDate::parse("", today).empty);
    // Moved back a year, 29 February lands on the last day of February.
    EXPECT_EQ(TypedDate::parse("29 2 2028", QDate(2026, 12, 15)).date, QDate(2027, 2, 28));
}

TEST(TypedDates, TheCalendarStartsOnAMondayAndAlwaysShowsSomeOfTheMonthBefore)
{
    EXPECT_EQ(TypedDate::firstShownDay(QDate(2025, 3, 20)), QDate(2025, 2, 24)); // 1 March 2025 is a Saturday
    // When the 1st is itself a Monday, the view starts a whole week earlier; otherwise it starts
    // on the Monday before, as with 1 March, five days back.
    EXPECT_EQ(TypedDate::firstShownDay(QDate(2024, 4, 10)), QDate(2024, 3, 25)); // 1 April 2024 is a Monday
    EXPECT_EQ(TypedDate::firstShownDay(QDate(2025, 6, 1)), QDate(2025, 5, 26));  // a Sunday
}
