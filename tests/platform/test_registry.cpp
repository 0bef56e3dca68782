// The product family's settings area and folders.
#include "platform/AppPaths.h"
#include "platform/ProductFamily.h"
#include "platform/QN40Registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Points the registry at a temporary folder through the environment, so each test starts without
// stored values and leaves the real settings alone. A TQN40Reg has to be made after SetUp for this
// to take effect.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("ORVANTA_REGISTRY_DIR", dir.path().toLocal8Bit()); }
    void TearDown() override
    {
        qunsetenv("ORVANTA_REGISTRY_DIR");
        AppPaths::setSiteFolder({});
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(RegistryTest, MachineScopeIsUsedWhenWritableElseUserScope)
{
    TQN40Reg reg;
    EXPECT_TRUE(reg.usesMachineScope());
    EXPECT_EQ(reg.fileName(), dir.path() + "/machine/QN40.ini");

    // The file goes first because rmdir removes empty folders only.
    QFile::remove(dir.path() + "/machine/QN40.ini");
    QDir().rmdir(dir.path() + "/machine");
    // A plain file in the folder's place stops the folder from being created even for root, which
    // a change of permissions would not do.
    QFile blocker(dir.path() + "/machine"); // the machine scope cannot be created
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A new object is needed here because reg was made while the machine folder could still be
    // used.
    TQN40Reg fallback;
    EXPECT_FALSE(fallback.usesMachineScope());
    fallback.writeString("Debug", "X", "1");
    // Read through another new object, so the value must have come from storage and not from the
    // memory of the one that wrote it.
    EXPECT_EQ(TQN40Reg().readString("Debug", "X"), "1");
    EXPECT_TRUE(QFile::exists(dir.path() + "/user/QN40.ini"));
}

TEST_F(RegistryTest, ValuesSectionsAndDatabaseList)
{
    TQN40Reg reg;
    // A missing section gives the caller's default back. The integer below gives 0 first and 33
    // once written, and a float without a stated default gives 0.
    EXPECT_EQ(reg.readString("Nope", "Key", "dflt"), "dflt");
    EXPECT_EQ(reg.readInteger("Debug", "DebugLevel", 0), 0);
    reg.writeInteger("Debug", "DebugLevel", 33);
    EXPECT_EQ(reg.readInteger("Debug", "DebugLevel", 0), 33);
    reg.writeFloat("Debug", "F", 2.5);
    EXPECT_DOUBLE_EQ(reg.readFloat("Debug", "F"), 2.5);
    EXPECT_DOUBLE_EQ(reg.readFloat("Debug", "Missing"), 0);

    reg.writeString("Database\\List\\MAIN", "LocalPath", dir.path() + "/main.gdb");
    reg.writeString("Database\\List\\MAIN", "ServerPath", "srv:/db/main.gdb");
    reg.writeString("Database\\List\\TRAIN", "LocalPath", dir.path() + "/train.gdb");
    // Set in lower case, the name comes back as MAIN, the way the list spells it.
    reg.setLastUsedDB("main");
    EXPECT_EQ(reg.lastUsedDB(), "MAIN");
    // The argument picks the path: false gives LocalPath, true gives ServerPath.
    EXPECT_EQ(reg.getLastUsedDBPath(false), dir.path() + "/main.gdb");
    EXPECT_EQ(reg.getLastUsedDBPath(true), "srv:/db/main.gdb");
    // GetKeyNames lists the sections below a section, GetValueNames the values directly in it.
    EXPECT_EQ(reg.GetKeyNames("Database\\List"), (QStringList{"MAIN", "TRAIN"}));
    EXPECT_EQ(reg.GetValueNames("Database\\List\\MAIN"), (QStringList{"LocalPath", "ServerPath"}));

    QStringList list;
    // Fills the list with name, local path and server path joined by the separator, and returns
    // the position of the entry that has the path asked for. The server path of MAIN matches at 0
    // in spite of its capitals, the local path of TRAIN at 1, and an unknown path gives -1. With
    // an empty path the result is 0.
    EXPECT_EQ(reg.getDBDetails(list, "|", ""), 0);
    EXPECT_EQ(list.first(), "MAIN|" + dir.path() + "/main.gdb|srv:/db/main.gdb");
    EXPECT_EQ(reg.getDBDetails(list, "|", "SRV:/db/main.gdb"), 0);
    EXPECT_EQ(reg.getDBDetails(list, "|", dir.path() + "/train.gdb"), 1);
    EXPECT_EQ(reg.getDBDetails(list, "|", "/elsewhere.gdb"), -1);

    reg.deleteSection("Database\\List\\MAIN");
    EXPECT_EQ(reg.GetKeyNames("Database\\List"), (QStringList{"TRAIN"}));
    // Takes out one value and leaves its neighbour. DebugLevel standing alone also shows that
    // reading "Missing" earlier did not create it.
    reg.deleteKey("Debug", "F");
    EXPECT_EQ(reg.GetValueNames("Debug"), (QStringList{"DebugLevel"}));
}

TEST_F(RegistryTest, CommandSequenceIsClearedForThisProgramOnly)
{
    // The call without an argument reads the sequence of the program named here.
    AppPaths::setProgramName("Orvanta");
    TQN40Reg reg;
    reg.SetCommandSequence("Orvanta", "IMPORT");
    reg.SetCommandSequence("Other", "RUN");
    EXPECT_EQ(reg.GetCommandSequence(), "IMPORT");
    // The first read consumed the program's own sequence, so the second finds nothing. Another
    // program's sequence survives being read, as the two equal results below show.
    EXPECT_EQ(reg.GetCommandSequence(), "");
    EXPECT_EQ(reg.GetCommandSequence("Other"), "RUN");
    EXPECT_EQ(reg.GetCommandSequence("Other"), "RUN");
}

TEST_F(RegistryTest, ClientRootIsTheFamilyFolderElseTheParentOfTheProgramFolder)
{
    QDir programParent(AppPaths::executableFolder());
    programParent.cdUp();
    // The root is worked out in this call, so it has to be repeated after each change to the
    // registry or the folders before clientRoot() is asked again.
    ProductFamily::InitUUtils();
    EXPECT_EQ(clientRoot(), programParent.absolutePath() + "/");

    // A registered folder counts only when the family's main program lies there.
    QTemporaryDir install;
    const QString family = install.path() + "/family";
    QDir().mkpath(family);
    TQN40Reg().writeString("", "ProgramFolder", family);
    ProductFamily::InitUUtils();
    EXPECT_EQ(clientRoot(), programParent.absolutePath() + "/");
    // An empty file is enough, since its presence is what counts. The folder was already
    // registered in the step before, without effect.
    QFile familyMarker(family + "/QN40Main");
    ASSERT_TRUE(familyMarker.open(QIODevice::WriteOnly));
    familyMarker.close();
    ProductFamily::InitUUtils();
    EXPECT_EQ(clientRoot(), family + "/");
}

TEST_F(RegistryTest, NamesMatchIgnoringCaseAndValuesWithCommasReadWhole)
{
    TQN40Reg reg;
    {
        // The inner block closes the file, and so flushes it, before the registry reads it. The
        // object was made before the file was replaced and must still see the new content.
        QFile file(reg.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // As a person or another program of the family writes it.
        file.write("[Debug]\nDebugLevel=5\n\n[Database]\nList\\Main\\LocalPath=/srv/a, b,c.gdb\n"
                   "Printers=Kitchen,Bar\n");
    }
    EXPECT_EQ(reg.readInteger("DEBUG", "debuglevel", 0), 5);
    // QSettings splits an unquoted INI value at its commas into a list, so the text has to be put
    // together again with the space after the first comma intact.
    EXPECT_EQ(reg.readString("database\\list\\MAIN", "LOCALPATH"), "/srv/a, b,c.gdb");
    EXPECT_EQ(reg.readString("Database", "printers"), "Kitchen,Bar");
    // Writing a name spelt another way changes the value that is there, not a second one.
    reg.writeString("DEBUG", "DEBUGLEVEL", "7");
    EXPECT_EQ(reg.readInteger("Debug", "DebugLevel", 0), 7);
    // A separate QSettings reads the file itself. A second spelling of the key would make the
    // count 2, which the registry's own lookup, blind to case, could hide.
    QSettings written(reg.fileName(), QSettings::IniFormat);
    EXPECT_EQ(written.allKeys().filter("debuglevel", Qt::CaseInsensitive).size(), 1);
    // A value with commas that the program writes reads back whole as well.
    reg.writeString("Database", "Printers", "Kitchen, Bar");
    EXPECT_EQ(reg.readString("Database", "Printers"), "Kitchen, Bar");
}
