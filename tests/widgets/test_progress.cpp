// The progress window: a silent no-op without its library, a real window with it.
#include "platform/ProductFamily.h"
#include "platform/QN40Registry.h"
#include "widgets/uProgress1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A product family folder (with its main program's marker), optionally holding the library.
class FamilyFolder {
public:
    explicit FamilyFolder(bool withLibrary)
    {
        // The variable must be set before the first use of TQN40Reg, so that ProgramFolder is
        // written under the temporary folder.
        qputenv("ORVANTA_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        QFile marker(dir.path() + "/QN40Main");
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
        if (withLibrary) {
            // Source and target names both come from libraryFile, so the copy has the name that
            // CProgress looks for in a folder.
            EXPECT_TRUE(QFile::copy(CProgress::libraryFile(QStringLiteral(ORVANTA_BINARY_DIR "/")),
                                    CProgress::libraryFile(dir.path() + "/")));
        }
        TQN40Reg().writeString("", "ProgramFolder", dir.path());
        // The marker, the library and the ProgramFolder entry must be in place before this call,
        // which sets up the family's folder from them.
        ProductFamily::InitUUtils();
    }
    ~FamilyFolder()
    {
        qunsetenv("ORVANTA_REGISTRY_DIR");
        // Run again without the variable, so that the next test does not keep a folder that is
        // about to be deleted.
        ProductFamily::InitUUtils();
    }
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the folder exists throughout both.
    QTemporaryDir dir;
};

// The visibility check matters because a closed window can stay in the list of top-level widgets
// until it is deleted.
QWidget* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ProgressWindow" && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

TEST(ProgressWindow, WithoutTheLibraryOnlyTheParentIsDisabledAndEnabled)
{
    FamilyFolder family(false);
    QWidget parent;
    CProgress progress;
    progress.SetProgress(1, 2); // before Show: nothing happens
    progress.SetStatus("early");
    progress.Show(&parent, "Loading");
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(progress.libraryLoaded());
    progress.SetProgress(5, 10);
    EXPECT_EQ(progressWindow(), nullptr);
    progress.Close();
    EXPECT_TRUE(parent.isEnabled());
}

TEST(ProgressWindow, TheLibraryShowsAWindowWithTheProgress)
{
    FamilyFolder family(true);
    QWidget parent;
    parent.show();
    {
        CProgress progress;
        progress.Show(&parent, "Loading");
        ASSERT_TRUE(progress.libraryLoaded());
        QWidget* window = progressWindow();
        ASSERT_NE(window, nullptr);
        progress.SetProgress(30, 60);
        // 30 of 60 is shown as a percentage: 50.
        EXPECT_EQ(window->findChild<QProgressBar*>()->value(), 50);
        EXPECT_FALSE(parent.isEnabled());
    } // closing with the object
    // The window is looked up again, since the pointer from the block may no longer be valid once
    // CProgress is destroyed.
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_TRUE(parent.isEnabled());
}
