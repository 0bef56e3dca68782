// Site settings: defaults, range rules and flag semantics.
#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Feeds settings text through a real file into SiteSettings::read, so that the tests compare plain
// values with what a site would get. The helper writes the text to a temporary Orvanta.dat, parses
// it with IniFile and returns the settings. The file is deleted on return, so the result must not
// depend on it. The program folder is passed separately because the default data folder is built
// from it. The tests then go through screen and window sizes, defaults, flags, button inheritance,
// colours and folders.
SiteSettings readFrom(const QString& iniText, const QString& programFolder = "/tmp/orvanta-settings-test/")
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/Orvanta.dat");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(iniText.toUtf8());
    f.close();
    return SiteSettings::read(IniFile(f.fileName()), programFolder);
}
} // namespace

// Width and height are checked separately, and one out of range falls back alone: 1280x1200 keeps
// 1280 and takes 768, while 2560x1080 takes 1024 and keeps 1080. Portrait swaps them after the
// check, so 1280x1024 becomes 1024x1280 although a height of 1200 is refused. This flag takes Y in
// either case.
TEST(SiteSettings, ScreenSizeRangeRulesAndPortrait)
{
    struct Case {
        const char* ini;
        int width, height;
    };
    const Case cases[] = {
        {"", 1024, 768},
        {"[Setup]\nScreenSize=1280x1024", 1280, 1024},
        {"[Setup]\nScreenSize=1280x1200", 1280, 768},
        {"[Setup]\nScreenSize=2560x1080", 1024, 1080},
        {"[Setup]\nScreenSize=1280x1024\nScreenPortraitMode=Y", 1024, 1280},
        {"[Setup]\nScreenSize=1280x1024\nScreenPortraitMode=y", 1024, 1280},
        {"[Setup]\nScreenSize=garbage", 1024, 768},
        {"[Setup]\nScreenSize=799x599", 1024, 768},
    };
    for (const Case& c : cases) {
        const SiteSettings s = readFrom(QString::fromLatin1(c.ini));
        EXPECT_EQ(s.screenWidth, c.width) << c.ini;
        EXPECT_EQ(s.screenHeight, c.height) << c.ini;
    }
}

// With no size configured, the monitor's size is held between 800x600 and 1920x1080, so 3840x2160
// gives 1920x1080 and 640x480 gives 800x600. The limits turn with the monitor: 1080x1920 passes
// unchanged. A configured size wins even where it is taller than the monitor, as in the last row.
TEST(SiteSettings, WithoutAScreenSizeTheWindowFillsItsMonitor)
{
    struct Case {
        const char* ini;
        QSize monitor;
        QSize window;
    };
    const Case cases[] = {
        {"", QSize(1280, 1024), QSize(1280, 1024)},          // the monitor filled
        {"", QSize(1024, 768), QSize(1024, 768)},
        {"", QSize(3840, 2160), QSize(1920, 1080)},          // no larger than the screens are laid out for
        {"", QSize(640, 480), QSize(800, 600)},              // nor smaller
        {"", QSize(1080, 1920), QSize(1080, 1920)},          // a monitor turned on its side
        {"", QSize(), QSize(1024, 768)},                     // no monitor known
        {"[Setup]\nScreenSize=1024x768", QSize(1280, 1024), QSize(1024, 768)}, // the site's size holds
        {"[Setup]\nScreenSize=1280x1024\nScreenPortraitMode=Y", QSize(1920, 1080), QSize(1024, 1280)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readFrom(QString::fromLatin1(c.ini)).windowSize(c.monitor), c.window)
            << c.ini << " on " << c.monitor.width() << "x" << c.monitor.height();
}

TEST(SiteSettings, DefaultsForAMissingOrGarbledFile)
{
    // Control characters, a bare equals sign, a broken section and a line without one must give
    // the same values as an empty file. Reading does not fail here; refusing a damaged file is
    // left to the start-up checks.
    for (const char* text : {"", "\x01\x02garbage\n=\n[[]]\nno equals sign\n"}) {
        const SiteSettings s = readFrom(QString::fromLatin1(text), "/tmp/orvanta-site/");
        EXPECT_EQ(s.branding, 0);
        EXPECT_EQ(s.posType, 1);
        EXPECT_EQ(s.numberOfFavourites, 15);
        EXPECT_EQ(s.localDataFolder, "/tmp/orvanta-site/Data/");
        // Without a configured folder, local and remote data share the Data folder under the
        // program folder, and both database paths follow from it.
        EXPECT_EQ(s.remoteDataFolder, "/tmp/orvanta-site/Data/");
        EXPECT_EQ(s.mainDatabase(), "/tmp/orvanta-site/Data/Orvanta.gdb");
        EXPECT_EQ(s.adminDatabase(), "/tmp/orvanta-site/Data/OVAdmin.gdb");
        EXPECT_TRUE(s.productButtonShowPrice);
        EXPECT_FALSE(s.productButtonGlyphSuppressesText);
        EXPECT_EQ(s.productButtons.height, 150);
        EXPECT_EQ(s.productButtons.width, 230);
        EXPECT_EQ(s.productButtons.fontSize, 18);
        EXPECT_EQ(s.menuButtons.height, 150);
        EXPECT_EQ(s.databaseUser, "SYSDBA");
        EXPECT_EQ(s.databasePassword, "quartzpin");
        EXPECT_EQ(s.engineerPin, ""); // the site makes its own
        EXPECT_EQ(s.displayPin, "*5869#");
        EXPECT_EQ(s.colourScheme.regular1, StrToColour("98BF6D"));
        // Takeaway colours that are not set follow the regular ones instead of having defaults of
        // their own.
        EXPECT_EQ(s.colourScheme.takeaway1, s.colourScheme.regular1);
        EXPECT_EQ(s.colourScheme.takeaway2, s.colourScheme.regular2);
    }
}

// Two rules are at work. The ticket, label and set menu flags need a capital Y, so "y" and "yes"
// leave them off. GlyphSuppressesText accepts a small y as well. ShowPrice is on by default and
// needs an n to turn it off.
TEST(SiteSettings, FlagsReadExactlyYOrWithStb)
{
    const SiteSettings lower = readFrom("[Setup]\nPrintStaffOrderTicket=y\n[SetMenu]\nActive=yes\n"
                                        "[ProductButtons]\nShowPrice=n\nGlyphSuppressesText=y\n");
    EXPECT_FALSE(lower.printStaffOrderTicket);
    EXPECT_FALSE(lower.setMenuOnly);
    EXPECT_FALSE(lower.productButtonShowPrice);
    EXPECT_TRUE(lower.productButtonGlyphSuppressesText);
    const SiteSettings upper = readFrom("[Setup]\nPrintStaffOrderTicket=Y\nPrintIndividualLabels=Y\n"
                                        "PrintTicketAsLabel=Y\n[SetMenu]\nActive=Y\n");
    EXPECT_TRUE(upper.printStaffOrderTicket);
    EXPECT_TRUE(upper.printIndividualLabels);
    EXPECT_TRUE(upper.printTicketAsLabel);
    EXPECT_TRUE(upper.setMenuOnly);
}

// Inheritance works field by field: the menu section sets only a width, so 300 replaces 200 while
// the height 120, font 14 and glyph position come from the product buttons.
TEST(SiteSettings, MenuButtonsFollowProductButtonsUnlessSet)
{
    const SiteSettings s = readFrom("[ProductButtons]\nButtonHeight=120\nButtonWidth=200\nButtonFontSize=14\n"
                                    "ButtonGlyph=taTop\n[MenuButtons]\nButtonWidth=300\n");
    EXPECT_EQ(s.menuButtons.height, 120);
    EXPECT_EQ(s.menuButtons.width, 300);
    EXPECT_EQ(s.menuButtons.fontSize, 14);
    EXPECT_EQ(s.menuButtons.glyphLayout, GlyphLayout::Top);
    EXPECT_EQ(s.productButtons.glyphLayout, GlyphLayout::Top);
}

TEST(SiteSettings, ColoursFoldersPrintersAndTables)
{
    const SiteSettings s =
        readFrom("[ColourScheme]\nTakeaway01=010101\nTakeaway02=000000\nOrder02=112233\n"
                 "[Setup]\nRemoteDataFolder=dbhost:/srv/orvanta/\nLocalDataFolder=/tmp/orvanta-local\n"
                 "[TicketPrinter]\nName=Kitchen\n[Tables]\nScheme=1\nCount=12\n");
    EXPECT_EQ(s.colourScheme.takeaway1, 0x010101u); // very dark, but not black: kept
    // Black counts as "not set", so Takeaway02=000000 gives way to the colour configured as
    // Order02.
    EXPECT_EQ(s.colourScheme.takeaway2, StrToColour("112233"));
    // The remote folder may carry a host prefix and is joined to the file name as it stands,
    // whereas the local folder below gains its missing slash.
    EXPECT_EQ(s.remoteDataFolder, "dbhost:/srv/orvanta/");
    EXPECT_EQ(s.mainDatabase(), "dbhost:/srv/orvanta/Orvanta.gdb");
    EXPECT_EQ(s.localDataFolder, "/tmp/orvanta-local/");
    EXPECT_EQ(s.defaultPrinter, "Kitchen");
    // No receipt printer is configured, so the ticket printer's name serves for it too.
    EXPECT_EQ(s.receiptPrinter, "Kitchen");
    EXPECT_EQ(s.tables.scheme, tsTables);
    EXPECT_EQ(s.tables.count, 12);
}
