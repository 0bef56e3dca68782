/*
 * Turns the site settings file into one SiteSettings value: small helpers fetch each key as text
 * with a default and convert it, and SiteSettings::read applies the ranges and fallbacks. The
 * order inside read matters, because several keys take an earlier result as their default: the
 * data folders form a chain, and the menu buttons follow the product buttons. windowSize later
 * combines the stored screen size with the real monitor. The functions at the end read single keys
 * from the file on demand instead.
 */
#include "data/SiteSettings.h"

#include <algorithm>

#include "common/uUtils.h"
#include "platform/AppPaths.h"

#include <QSysInfo>

namespace {

// The default applies only to a missing key, so a caller that can't use 0 has to check the range
// itself: "abc" for ButtonHeight gives 0, not 150.
int readInt(const IniFile& ini, const char* section, const char* key, int def)
{
    // Numbers that do not parse read as 0.
    const QString text = ini.readString(QLatin1String(section), QLatin1String(key), QString::number(def));
    return int(sti(text, 0));
}

// Only a capital "Y" alone switches the setting on; "y" and "Yes" read as off, as does a missing
// key.
bool readExactY(const IniFile& ini, const char* section, const char* key)
{
    return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("N")) == QLatin1String("Y");
}

bool readStb(const IniFile& ini, const char* section, const char* key, const char* def)
{
    return stb(ini.readString(QLatin1String(section), QLatin1String(key), QLatin1String(def)));
}

QString readText(const IniFile& ini, const char* section, const char* key, const QString& def = QString())
{
    return ini.readString(QLatin1String(section), QLatin1String(key), def);
}

// The default takes the same conversion as a colour from the file, so both end up in the same byte
// order.
uint32_t readColour(const IniFile& ini, const char* key, const char* def)
{
    return StrToColour(readText(ini, "ColourScheme", key, QLatin1String(def)));
}

} // namespace

// Case doesn't matter, but the rest of the name must match exactly. "taLeft" has no test of its
// own and reaches Left through the final return.
GlyphLayout glyphLayoutFromName(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("taright"))
        return GlyphLayout::Right;
    if (n == QLatin1String("tatop"))
        return GlyphLayout::Top;
    if (n == QLatin1String("tabottom"))
        return GlyphLayout::Bottom;
    if (n == QLatin1String("tacenter") || n == QLatin1String("tacentre"))
        return GlyphLayout::Centre;
    return GlyphLayout::Left;
}

QSize SiteSettings::windowSize(QSize monitor) const
{
    if (screenSizeSet || !monitor.isValid() || monitor.isEmpty())
        return {screenWidth, screenHeight};
    // A square monitor counts as landscape. Each side is limited on its own: 1440 x 2560 is
    // portrait and becomes 1080 x 1920, while 640 x 480 grows to 800 x 600.
    const bool portrait = monitor.height() > monitor.width();
    const QSize smallest = portrait ? QSize(600, 800) : QSize(800, 600);
    const QSize largest = portrait ? QSize(1080, 1920) : QSize(1920, 1080);
    return monitor.expandedTo(smallest).boundedTo(largest);
}

SiteSettings SiteSettings::read(const IniFile& ini, const QString& programFolder)
{
    SiteSettings s;
    s.branding = readInt(ini, "Setup", "Branding", 0);
    if (s.branding < btQuillon || s.branding > btFennick)
        s.branding = btQuillon;
    s.posType = readInt(ini, "Setup", "PosType", 1);

    // item() splits at the separator set here, so "1280x1024" gives 1280 and 1024; popSIS must
    // follow the last item() call to end its use.
    pushSIS(QStringLiteral("x"));
    const QString size = readText(ini, "Setup", "ScreenSize");
    // Any text that isn't blank counts as a set size, even one that fails the checks below;
    // windowSize then returns the fallback size and ignores the monitor.
    s.screenSizeSet = !size.trimmed().isEmpty();
    int width = int(sti(item(0, size), 0));
    int height = int(sti(item(1, size), 0));
    popSIS();
    // Each side falls back alone: "2560x1080" becomes 1024 x 1080. The limits are those of a
    // landscape screen, so the swap for portrait mode has to come after both checks.
    if (width < 800 || width > 1920)
        width = 1024;
    if (height < 600 || height > 1080)
        height = 768;
    if (readStb(ini, "Setup", "ScreenPortraitMode", "N"))
        std::swap(width, height);
    s.screenWidth = width;
    s.screenHeight = height;

    // Each folder is the default of the next, so without any keys all three are the site's own
    // Data folder. The remote one stays as written since it may name a server, and mainDatabase()
    // appends the file name directly, so a configured value needs its closing "/".
    s.ownDataFolder = mkFolder(programFolder + QStringLiteral("Data/"), false);
    s.localDataFolder = mkFolder(readText(ini, "Setup", "LocalDataFolder", s.ownDataFolder), true);
    s.remoteDataFolder = readText(ini, "Setup", "RemoteDataFolder", s.localDataFolder);

    s.siteName = readText(ini, "Setup", "SiteName");
    // With the folder in the default name, two installations on one machine get different names.
    s.tillName =
        readText(ini, "Setup", "TillName", QSysInfo::machineHostName() + QLatin1Char(':') + programFolder).left(250);
    s.printStaffOrderTicket = readExactY(ini, "Setup", "PrintStaffOrderTicket");
    s.printIndividualLabels = readExactY(ini, "Setup", "PrintIndividualLabels");
    s.printTicketAsLabel = readExactY(ini, "Setup", "PrintTicketAsLabel");
    s.numberOfFavourites = readInt(ini, "Setup", "NumberOfFavourites", 15);
    s.tapGuardMs = std::clamp(readInt(ini, "Setup", "TapGuardMs", 350), 0, 2000);
    s.keepLogWeeks = std::max(0, readInt(ini, "Setup", "KeepLogWeeks", 12));
    {
        // Fractions are allowed, so "0.5" means 30 seconds. Zero, a negative number or text that
        // is no number gives 5 minutes.
        bool number = false;
        const double minutes = readText(ini, "Setup", "StaffIdleMinutes", QStringLiteral("5")).toDouble(&number);
        s.staffIdleMinutes = number && minutes > 0 ? minutes : 5;
    }
    s.setMenuOnly = readExactY(ini, "SetMenu", "Active");

    s.productButtons.height = readInt(ini, "ProductButtons", "ButtonHeight", 150);
    s.productButtons.width = readInt(ini, "ProductButtons", "ButtonWidth", 230);
    s.productButtons.fontSize = readInt(ini, "ProductButtons", "ButtonFontSize", 18);
    s.productButtonShowPrice = readStb(ini, "ProductButtons", "ShowPrice", "Y");
    s.productButtonGlyphSuppressesText = readStb(ini, "ProductButtons", "GlyphSuppressesText", "N");
    const QString productGlyph = readText(ini, "ProductButtons", "ButtonGlyph", QStringLiteral("taLeft"));
    s.productButtons.glyphLayout = glyphLayoutFromName(productGlyph);

    // The product button values just read serve as defaults: a ButtonHeight of 180 set only under
    // ProductButtons applies to the menu buttons too.
    s.menuButtons.height = readInt(ini, "MenuButtons", "ButtonHeight", s.productButtons.height);
    s.menuButtons.width = readInt(ini, "MenuButtons", "ButtonWidth", s.productButtons.width);
    s.menuButtons.fontSize = readInt(ini, "MenuButtons", "ButtonFontSize", s.productButtons.fontSize);
    s.menuButtons.glyphLayout = glyphLayoutFromName(readText(ini, "MenuButtons", "ButtonGlyph", productGlyph));

    // Any scheme number other than 1 means no tables; the count is read regardless.
    s.tables.scheme = readInt(ini, "Tables", "Scheme", 0) == tsTables ? tsTables : tsNone;
    s.tables.count = readInt(ini, "Tables", "Count", 0);

    TColourScheme& c = s.colourScheme;
    c.regular1 = readColour(ini, "Order01", "98BF6D");
    c.regular2 = readColour(ini, "Order02", "579530");
    c.overdueFlash1 = readColour(ini, "OverdueFlash01", "FF0000");
    c.overdueFlash2 = readColour(ini, "OverdueFlash02", "990000");
    c.takeaway1 = readColour(ini, "Takeaway01", "000000");
    c.takeaway2 = readColour(ini, "Takeaway02", "000000");
    // A takeaway colour of 0 means not set and takes the regular colour, so this must follow the
    // reading of regular1 and regular2.
    if (c.takeaway1 == 0)
        c.takeaway1 = c.regular1;
    if (c.takeaway2 == 0)
        c.takeaway2 = c.regular2;

    s.defaultPrinter = readText(ini, "TicketPrinter", "Name");
    s.receiptPrinter = readText(ini, "ReceiptPrinter", "Name");
    if (s.receiptPrinter.isEmpty())
        s.receiptPrinter = s.defaultPrinter;

    // The defaults are the member initialisers in the header, still in place because nothing has
    // assigned these fields yet.
    s.databaseUser = readText(ini, "Database", "User", s.databaseUser);
    s.databasePassword = readText(ini, "Database", "Password", s.databasePassword);
    s.engineerPin = readText(ini, "Setup", "EngineerPin").trimmed();
    s.displayPin = readText(ini, "Setup", "DisplayPin", s.displayPin);
    return s;
}

QString siteSettingsFile() { return AppPaths::programFolder() + AppPaths::programName() + QStringLiteral(".dat"); }

// Makes a new IniFile at each call, so an edited value counts from the next call on, whereas a
// SiteSettings keeps what it read.
QString readIniString(const QString& section, const QString& key, const QString& def)
{
    return IniFile(siteSettingsFile()).readString(section, key, def);
}

// A value that is no number gives 0, which turns the cleanup off; only a missing key gives 3600.
int cancelTransactionAfterSeconds()
{
    return int(sti(
        readIniString(QStringLiteral("Setup"), QStringLiteral("CancelTransactionAfterSeconds"), QStringLiteral("3600")),
        0));
}
