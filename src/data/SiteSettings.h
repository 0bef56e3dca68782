#pragma once

#include "common/IniFile.h"

#include <QSize>
#include <QString>
#include <cstdint>

enum TBranding { btQuillon = 0, btArvell, btBrisko, btCendry, btDovaro, btElsmar, btFennick };
enum TTableScheme { tsNone = 0, tsTables = 1 };

// Where a button's picture stands relative to its caption.
enum class GlyphLayout { Left, Right, Top, Bottom, Centre };
GlyphLayout glyphLayoutFromName(const QString& name); // "taLeft", "taTop", ...; unknown: Left

// Tile gradients of the staff board and preparation display; colours hold red in the low byte.
struct TColourScheme {
    uint32_t regular1 = 0, regular2 = 0;
    uint32_t takeaway1 = 0, takeaway2 = 0;
    uint32_t overdueFlash1 = 0, overdueFlash2 = 0;
};

struct TSitInTable {
    TTableScheme scheme = tsNone;
    int count = 0;
};

struct ButtonLook {
    int height = 150;
    int width = 230;
    int fontSize = 18;
    GlyphLayout glyphLayout = GlyphLayout::Left;
};

// The site settings file, read once at start-up into plain values with their defaults and
// range rules. Secrets (database password, start-up PINs) are settings too, never logged.
struct SiteSettings {
    int branding = btQuillon;
    int posType = 1;
    // [Setup] ScreenSize (portrait mode applied); without it the till fills its monitor (windowSize).
    int screenWidth = 1024;
    int screenHeight = 768;
    bool screenSizeSet = false;
    QString localDataFolder; // ends with "/", created
    // Which till this is, among the tills sharing one database ([Setup] TillName, default the
    // machine's name and the site's folder): outputs still due belong to the till that owes them.
    QString tillName;
    QString remoteDataFolder; // as written: a folder or "host:/path/"
    QString ownDataFolder;    // the site's own "Data/" folder beside the program
    QString siteName;
    bool printStaffOrderTicket = false;
    bool printIndividualLabels = false;
    bool printTicketAsLabel = false;
    int numberOfFavourites = 15;
    double staffIdleMinutes = 5; // [Setup] StaffIdleMinutes: the staff tools sign off after this long untouched
    int keepLogWeeks = 12;       // [Setup] KeepLogWeeks: weeks of log files kept (0: all)
    int tapGuardMs = 350;        // [Setup] TapGuardMs: how long a changed screen takes no tap on another control
    bool setMenuOnly = false;
    ButtonLook productButtons;
    bool productButtonShowPrice = true;
    bool productButtonGlyphSuppressesText = false;
    ButtonLook menuButtons;
    TSitInTable tables;
    TColourScheme colourScheme;
    QString defaultPrinter;
    QString receiptPrinter;

    QString databaseUser = QStringLiteral("SYSDBA");
    QString databasePassword = QStringLiteral("quartzpin");
    // The PIN of the engineer made on a new site, when the settings name one ([Setup] EngineerPin);
    // without it the site makes its own (EngineerPin.h).
    QString engineerPin;
    QString displayPin = QStringLiteral("*5869#");

    // The size of the till's main window on a monitor of `monitor`: the site's ScreenSize when it
    // sets one, else the monitor's own within the sizes the screens are laid out for.
    QSize windowSize(QSize monitor) const;
    QString mainDatabase() const { return remoteDataFolder + QStringLiteral("Orvanta.gdb"); }
    QString adminDatabase() const { return remoteDataFolder + QStringLiteral("OVAdmin.gdb"); }
    QString localMainDatabase() const { return localDataFolder + QStringLiteral("Orvanta.gdb"); }

    // Reads every key from `ini`; `programFolder` gives the default data folder.
    static SiteSettings read(const IniFile& ini, const QString& programFolder);
};

// The settings file of this program: <program folder>/<program name>.dat
QString siteSettingsFile();
// One value of the settings file, read afresh.
QString readIniString(const QString& section, const QString& key, const QString& def);
// The age at which an order left alone counts as stale ([Setup] CancelTransactionAfterSeconds,
// default 3600; 0 or less: the stale-order cleanup never runs), read afresh.
int cancelTransactionAfterSeconds();
