// The site settings file reader.
#include "common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFile, KeepsKeyOrderExactValuesAndIgnoresGarbage)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/x.dat";
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "garbage line\n[Receipt]\nZeta=first\nAlpha=a=b\n; comment\n[setup]\nFlag=y\nPath=C:\\x\\\n\x01\x02 junk\n");
    f.close();

    IniFile ini(name);
    EXPECT_EQ(ini.keys("Receipt"), (QStringList{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.readString("Receipt", "Alpha"), "a=b");
    EXPECT_EQ(ini.readString("SETUP", "flag"), "y");
    EXPECT_EQ(ini.readString("Setup", "Path"), "C:\\x\\");
    EXPECT_EQ(ini.readString("Setup", "Missing", "dflt"), "dflt");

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
