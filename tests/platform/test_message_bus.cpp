// The message folder: one a site, always the user's own, and never a folder that was there
// before the program made it mode-changed.
#include "platform/AppPaths.h"
#include "platform/MessageBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps a variable as a case set it and puts the old value back afterwards.
class ScopedEnv {
public:
    // The name is kept as a bare pointer, so it has to outlive the guard, which string literals
    // do. m_had is read in the initialiser list, before the body changes the variable.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        // A null array removes the variable, while an empty but non-null one sets it to an empty
        // value. QByteArray() is therefore the way for a case to say "not set".
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so m_had
        // decides whether to restore or to remove.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class MessageBusTest : public ::testing::Test {
protected:
    // The site folder is static state of AppPaths and would carry over into the next test of the
    // same process.
    void TearDown() override { AppPaths::setSiteFolder({}); }

    QTemporaryDir dir;
};

int modeOf(const QString& path)
{
    // lstat looks at the entry itself, so a symbolic link is not mistaken for its target. The mask
    // 07777 keeps the sticky bit, which lets 01777 be compared whole; -1 stands for a path that
    // cannot be read and matches no mode.
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Runs the event loop for the full time even after a message has come in, so a second delivery
// inside the window would show up in the list as well.
QStringList receivedWithin(MessageBus& bus, int ms)
{
    QStringList names;
    QObject::connect(&bus, &MessageBus::received, [&](const QString& name, qint64, qint64) { names << name; });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return names;
}

} // namespace

TEST_F(MessageBusTest, ABroadcastReachesTheProgramsOfItsOwnSiteOnly)
{
    ScopedEnv busDir("ORVANTA_BUS_DIR", (dir.path() + "/bus").toLocal8Bit());
    // The site folder in force at construction decides the site of a bus: the first two are made
    // under siteA, tillB after the switch. The broadcast below then runs while siteB is current,
    // and must still go to siteA.
    AppPaths::setSiteFolder(dir.path() + "/siteA");
    MessageBus tillA, companionA;
    AppPaths::setSiteFolder(dir.path() + "/siteB");
    MessageBus tillB;
    ASSERT_TRUE(tillA.isListening() && companionA.isListening() && tillB.isListening())
        << tillB.errorString().toStdString();

    // The result counts the programs reached. It is 1 for tillA: neither the sender itself nor the
    // bus of the other site counts.
    EXPECT_EQ(companionA.broadcast("WM_OVWHEREAREYOU", companionA.handle(), 0), 1);
    EXPECT_EQ(receivedWithin(tillA, 200), QStringList{"WM_OVWHEREAREYOU"});
    EXPECT_TRUE(receivedWithin(tillB, 100).isEmpty());
}

TEST_F(MessageBusTest, AFolderThatIsNotTheUsersOwnAndPrivateIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* what;
        int mode;
        uid_t owner;
        bool theFolderAbove; // the folder the site's folder would be made in
    };
    const Case cases[] = {
        {"open to the group and others", 0755, getuid(), false},
        {"writable by all", 01777, getuid(), false},
        {"another user's", 0700, 65534, false},
        {"in another user's folder", 0755, 65534, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two cases run for any user; the two that need chown are passed over with a
        // note when the test does not run as root.
        if (c.owner != getuid() && getuid() != 0) {
            std::cerr << "not run: giving a folder to another user needs root\n";
            continue;
        }
        QTemporaryDir base;
        ScopedEnv busDir("ORVANTA_BUS_DIR", base.path().toLocal8Bit());
        AppPaths::setSiteFolder(dir.path() + "/site");
        // Asked after the variable and the site are set, since the path depends on both.
        const QString folder = MessageBus::folder();
        const QString foreign = c.theFolderAbove ? base.path() : folder;
        // The folder is made here, ahead of the bus, so it counts as one that the program did not
        // create.
        ASSERT_TRUE(QDir().mkpath(foreign));
        // mkpath is subject to the umask, so the exact mode has to be set separately. In the next
        // call gid_t(-1) leaves the group unchanged.
        ASSERT_EQ(chmod(QFile::encodeName(foreign).constData(), mode_t(c.mode)), 0);
        ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), c.owner, gid_t(-1)), 0);

        MessageBus bus;
        // A refusal does not throw: the bus is constructed, does not listen, and names the site's
        // folder in its error text.
        EXPECT_FALSE(bus.isListening());
        EXPECT_TRUE(bus.errorString().contains(folder));
        EXPECT_EQ(modeOf(foreign), c.mode);
        // With a foreign parent the site's folder must not have been created at all. Otherwise the
        // folder exists and must be empty; QDir::System is in the filter because sockets are
        // listed under it.
        if (c.theFolderAbove)
            EXPECT_FALSE(QFileInfo::exists(folder));
        else
            EXPECT_TRUE(QDir(folder).entryList(QDir::System | QDir::Files).isEmpty());
    }
}

TEST_F(MessageBusTest, ANamedFolderAboveTheSitesKeepsItsModeAndAPlainSetupUsesTheUsersOwnFolders)
{
    AppPaths::setSiteFolder(dir.path() + "/site");
    {
        // As ORVANTA_BUS_DIR=/tmp would be: shared, sticky, and not to be touched.
        const QString shared = dir.path() + "/shared";
        QDir().mkpath(shared);
        chmod(QFile::encodeName(shared).constData(), 01777);
        ScopedEnv busDir("ORVANTA_BUS_DIR", shared.toLocal8Bit());
        MessageBus bus;
        EXPECT_TRUE(bus.isListening()) << bus.errorString().toStdString();
        EXPECT_EQ(modeOf(shared), 01777);
        // The site's own folder below the shared one is created by the bus and is private, while
        // the shared parent keeps 01777.
        EXPECT_EQ(modeOf(MessageBus::folder()), 0700);
    }
    {
        // No runtime folder: the bus lives in the user's home, never in a name in /tmp.
        ScopedEnv busDir("ORVANTA_BUS_DIR", QByteArray());
        // The two null values unset the variables, which leaves HOME as the base of the path.
        ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
        ScopedEnv home("HOME", (dir.path() + "/home").toLocal8Bit());
        MessageBus bus;
        EXPECT_TRUE(MessageBus::folder().startsWith(dir.path() + "/home/.cache/orvanta-bus/site-"));
        EXPECT_TRUE(bus.isListening()) << bus.errorString().toStdString();
        EXPECT_EQ(modeOf(dir.path() + "/home/.cache/orvanta-bus"), 0700);
    }
}
