// The site settings file reader.
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, KeepsKeyOrderExactValuesAndIgnoresGarbage)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/x.dat";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Alpha holds a second equals sign, so the split must come at the first one. Path ends in a
    // backslash, which must not be taken as an escape. The last line is junk too, yet problem()
    // names the first bad line.
    f.write(
        "garbage line\n[Receipt]\nZeta=first\nAlpha=a=b\n; comment\n[setup]\nFlag=y\nPath=C:\\x\\\n\x01\x02 junk\n");
    f.close();

    IniFile ini(name);
    EXPECT_EQ(ini.problem(), "line 1 is not a setting"); // skipped, and reported
    EXPECT_EQ(ini.keys("Receipt"), (QStringList{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.readString("Receipt", "Alpha"), "a=b");
    EXPECT_EQ(ini.readString("SETUP", "flag"), "y");
    EXPECT_EQ(ini.readString("Setup", "Path"), "C:\\x\\");
    EXPECT_EQ(ini.readString("Setup", "Missing", "dflt"), "dflt");

    // The file spells the section [setup]; reading "N" back through a second object shows that the
    // new value reached the disk and wins over the old "y".
    ini.writeString("Setup", "Flag", "N");
    ini.writeString("New", "Key", "1");
    ASSERT_TRUE(ini.save(name));
    IniFile again(name);
    EXPECT_EQ(again.readString("Setup", "Flag"), "N");
    EXPECT_EQ(again.readString("New", "Key"), "1");
    EXPECT_EQ(again.keys("Receipt"), (QStringList{"Zeta", "Alpha"}));

    IniFile missing(dir.path() + "/none.dat");
    EXPECT_TRUE(missing.sections().isEmpty());
}

TEST(IniFile, SaysWhyAFileThatExistsIsNoSettingsFile)
{
    struct Case {
        const char* name;
        QByteArray content; // empty: no file
        QString problem;
    };
    // A missing file is no problem, nor are comments and blank lines. The binary row gives its
    // length, 15, because a plain C string would end at the first zero byte. In the last row \xe9
    // opens a multi-byte UTF-8 sequence that the line break cuts short.
    const Case cases[] = {
        {"good", "; site\n[Setup]\nSiteName=Deli\n# remark\n\n", ""},
        {"missing", "", ""},
        {"cut off mid-line", "[Setup]\nSiteName=Deli\nRemoteDataFol", "line 3 is not a setting"},
        {"binary", QByteArray("[Setup]\nA=1\n\0\0\x89PNG", 15), "it is not a text file"},
        {"not UTF-8", "[Setup]\nSiteName=Caf\xe9\n", "it is not a text file"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString name = dir.path() + "/Orvanta.dat";
        if (!c.content.isEmpty()) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_EQ(IniFile(name).problem(), c.problem) << c.name;
    }
    QTemporaryDir dir;
    // A folder of that name exists but has no content to read, so unlike a missing file it must be
    // reported.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/Orvanta.dat")); // cannot be read as a file
    EXPECT_TRUE(IniFile(dir.path() + "/Orvanta.dat").problem().startsWith("it cannot be")) << "folder";
}
