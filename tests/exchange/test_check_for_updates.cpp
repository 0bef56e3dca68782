// The site's update check from end to end: a catalogue file dropped into a running site's
// IMPORT/ folder is on the product screen at the next customer logon.
#include "../support/DemoSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "exchange/fm_checkForUpdates.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_showDepartment.h"
#include "widgets/TouchButton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

// Takes a catalogue file from the IMPORT folder through CheckForUpdates to a button on the
// department screen, then tests the progress window by itself. The first test needs its order: the
// logon type and the file come before the check, and the product key exists only after it. The
// second test calls the window directly, with no import running.
TEST(CheckForUpdates, ACatalogueFileDroppedInIsOnTheProductScreenAtTheNextCustomerLogon)
{
    DemoSite site;
    site.dm().SetLogonType(ltCustomer);
    const QString importFolder = site.dm().settings().localDataFolder + "IMPORT/";
    QDir().mkpath(importFolder);
    QFile file(importFolder + "CATALOGUE.XML");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Catalogue><Header><FileType>Products</FileType><Created>46005.5</Created></Header><Body>"
               "<Departments><Department DID=\"10\"><Product SID=\"7001\"><DESCRIPTION>Reuben Melt</DESCRIPTION>"
               "<PRICE>6.95</PRICE><PTYPE>1</PTYPE></Product></Department></Departments></Body></Catalogue>");
    file.flush();
    // The flush above comes first, since data still buffered would be written at close and set the
    // modification time back to now.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    file.close();

    CheckForUpdates(); // what the start of a customer logon runs
    // A file that has been imported ends in Updates with ".1" added to its name.
    EXPECT_TRUE(QFileInfo::exists(importFolder + "Updates/CATALOGUE.XML.1"));
    const int reuben = site.productKey(7001);
    // The key becomes part of the button's name below, so there is no point in going on without
    // one.
    ASSERT_GT(reuben, 0);

    // The steps are queued before the screen opens, because runModal returns only once the screen
    // has closed.
    UiScript script;
    script.with("fmShowDepartment", [&](QWidget* screen) {
        auto* button = screen->findChild<TouchButton*>(QString("cmItem%1").arg(reuben));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->text().startsWith("Reuben Melt"));
    });
    script.click("fmShowDepartment", "LMDSpeedButton3");
    const int order = OrderStorage::createOrder(site.db());
    // Department 10 is the one the file puts the product in.
    runModal(script, [&] { return ShowDepartment(testArea(), 10, order); });
    EXPECT_TRUE(script.finished());
}

TEST(CheckForUpdates, TheProgressWindowShowsTheBatch)
{
    TfmCheckForUpdates window;
    EXPECT_EQ(window.lb1->text(), "Checking for Updates");
    window.open(false); // a customer logon: imports run unseen
    EXPECT_FALSE(window.isVisible());
    window.open(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(473, 314));
    window.setTitle("Updates found, importing...");
    window.addLine("Updates found, importing...");
    window.addLine("Processing CATALOGUE.XML.1");
    window.addLine("##### Import Failure #####\r\nThe element COLOUR names no column of TB_PRODUCTS.");
    window.setPosition(50);
    // The "\r\n" inside the failure text counts as one line break, so three added lines read as
    // four. The title is not part of this text.
    EXPECT_EQ(window.mem1->toPlainText(),
              "Updates found, importing...\nProcessing CATALOGUE.XML.1\n##### Import Failure #####\n"
              "The element COLOUR names no column of TB_PRODUCTS.");
    EXPECT_EQ(window.pb1->value(), 50);
    // The picture is saved for people to look at; nothing compares it.
    window.grab().save(artifactFolder() + "check-for-updates.png");
    window.close();
    EXPECT_FALSE(window.isVisible());
}
