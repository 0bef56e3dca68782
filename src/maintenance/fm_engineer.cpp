#include "maintenance/fm_engineer.h"

#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/StaffJournal.h"
#include "data/dm_main.h"
#include "exchange/fm_checkForUpdates.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseClearing.h"
#include "maintenance/fm_changePin.h"
#include "maintenance/fm_DBUpdates.h"
#include "maintenance/ReviewTransfer.h"
#include "maintenance/uBackup.h"
#include "operations/fm_journal.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QStyle>

namespace {

const QStringList kBrandings = {QStringLiteral("Quillon"), QStringLiteral("Arvell"), QStringLiteral("Brisko"),
                                QStringLiteral("Cendry"), QStringLiteral("Dovaro")};
const QString kMonitorsSize = QStringLiteral("Monitor's size");
const QStringList kScreenSizes = {QStringLiteral("800x600"), QStringLiteral("1024x768"), QStringLiteral("1280x1024"),
                                  QStringLiteral("1920x1080")};

// The hourglass for as long as a tool runs.
struct WaitCursor {
    // Qt stacks override cursors, so each one set needs its own restore; tying the pair to an
    // object keeps them matched when a tool throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The program's connections closed and the cleanup timer stopped for as long as a tool runs;
// the connection is opened again however the tool ends.
class DatabaseClosed {
public:
    DatabaseClosed()
    {
        // Stopped before the connections close, so the timer cannot fire while the database is
        // closed.
        dm->Timer1().stop();
        dm->conx().close();
        dm->conxAdmin().close();
    }
    ~DatabaseClosed()
    {
        // Copies of a QSqlDatabase share one connection, so opening this copy opens the program's
        // own. A failure is only logged, and the timer starts again either way. The admin
        // connection stays closed here; the update dialog opens it when it needs it.
        QSqlDatabase db = dm->conx();
        if (!db.open())
            DebugOut(QStringLiteral("The database could not be opened again: ") + db.lastError().text(), 0);
        dm->Timer1().start();
    }
    // A copy would open the database on its own destruction, while the tool could still be at
    // work.
    DatabaseClosed(const DatabaseClosed&) = delete;
    DatabaseClosed& operator=(const DatabaseClosed&) = delete;
};

// Backup, compression and sending take both this path and the local one; restoring takes the local
// one alone, as it replaces the file itself.
QString remoteDataFile() { return dm->settings().mainDatabase(); }
QString localDataFile() { return dm->settings().localMainDatabase(); }

} // namespace

TfmEngineer::TfmEngineer(QWidget* mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("fmEngineer"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setFontPixelSize(this, 16);
    setAutoFillBackground(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(40, 32, 40, 32);
    layout->setHorizontalSpacing(40);
    layout->setVerticalSpacing(16);

    auto addChoice = [&](int row, const QString& caption, QComboBox*& list, const char* name) {
        auto* label = new QLabel(caption, this);
        list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        list->setAccessibleName(caption);
        list->setMinimumHeight(44);
        label->setBuddy(list);
        layout->addWidget(label, row, 0);
        layout->addWidget(list, row, 1);
    };
    addChoice(0, QStringLiteral("Branding:"), cbBranding, "cbBranding");
    cbBranding->addItems(kBrandings);
    addChoice(1, QStringLiteral("Screen Size:"), cbScreenSize, "cbScreenSize");
    cbPortraitMode = new QCheckBox(QStringLiteral("Portrait Mode"), this);
    cbPortraitMode->setObjectName(QStringLiteral("cbPortraitMode"));
    cbPortraitMode->setAccessibleName(QStringLiteral("Portrait Mode"));
    cbPortraitMode->setMinimumHeight(44);
    cbPortraitMode->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
    layout->addWidget(cbPortraitMode, 2, 1);

    cmJournal = makePictureButton(this, "cmJournal", QStringLiteral("Journal"), QStyle::SP_FileDialogDetailedView, 16);
    cmImportUpdates =
        makePictureButton(this, "cmImportUpdates", QStringLiteral("Import\nUpdates"), QStyle::SP_ArrowDown, 16);
    cmDBTools = makePictureButton(this, "cmDBTools", QStringLiteral("DB\nTools"), QStyle::SP_DialogSaveButton, 16);
    cmPins = makePictureButton(this, "cmPins", QStringLiteral("PINs"), QStyle::SP_DialogApplyButton, 16);
    cmClose = makePictureButton(this, "cmClose", QStringLiteral("Close"), QStyle::SP_DialogCloseButton, 16);
    layout->setRowStretch(3, 1);
    layout->addWidget(cmJournal, 4, 0);
    layout->addWidget(cmImportUpdates, 4, 1);
    layout->addWidget(cmPins, 5, 0);
    layout->addWidget(cmDBTools, 5, 1);
    layout->addWidget(cmClose, 6, 1);

    // The tools menu: each item at least 40 pixels high, for a finger.
    pmDBTools = new QMenu(this);
    pmDBTools->setObjectName(QStringLiteral("pmDBTools"));
    setFontPixelSize(pmDBTools, 16);
    const int itemPadding = 12; // above and below the text
    pmDBTools->setStyleSheet(QStringLiteral("QMenu::item { padding: %1px 24px %1px 16px; }").arg(itemPadding));
    auto addTool = [this](const char* name, const QString& caption, void (TfmEngineer::*handler)()) {
        QAction* action = pmDBTools->addAction(caption, this, handler);
        action->setObjectName(QLatin1String(name));
    };
    addTool("miBackup", QStringLiteral("Backup"), &TfmEngineer::cmBackupClick);
    addTool("miRestore", QStringLiteral("Restore"), &TfmEngineer::cmRestoreClick);
    addTool("miCompression", QStringLiteral("Compression"), &TfmEngineer::cmCompressionClick);
    pmDBTools->addSeparator();
    addTool("miClearDatabase", QStringLiteral("Clear Database"), &TfmEngineer::cmClearDatabaseClick);
    pmDBTools->addSeparator();
    addTool("miSendforReview", QStringLiteral("Send for Review"), &TfmEngineer::cmSendforReviewClick);

    connect(cbBranding, &QComboBox::currentIndexChanged, this, &TfmEngineer::cbBrandingChange);
    connect(cbScreenSize, &QComboBox::currentIndexChanged, this, &TfmEngineer::cbBrandingChange);
    connect(cmJournal, &QPushButton::clicked, this, [this] { ShowJournal(this); });
    connect(cmImportUpdates, &QPushButton::clicked, this, [] { CheckForUpdates(); });
    connect(cmDBTools, &QPushButton::clicked, this,
            [this] { pmDBTools->popup(cmDBTools->mapToGlobal(QPoint(cmDBTools->width(), 0))); });
    connect(cmPins, &QPushButton::clicked, this, [this] { ShowChangePin(this); });
    connect(cmClose, &QPushButton::clicked, this, &TfmEngineer::cmCloseClick);
    setFixedSize(574, std::max(553, layout->sizeHint().height()));
    FormShow();
}

void TfmEngineer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the main window. With that window 1024x768 at the screen's origin the
    // centres are (511,383) and (286,276), so the dialog moves to (225,107). Without a main window
    // Qt's own placing stands.
    if (m_mainWindow)
        move(m_mainWindow->geometry().center() - rect().center());
}

void TfmEngineer::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Painted after the dialog's own painting, so the border lies on top of the background.
    Branding::paintBorder(*this);
}

void TfmEngineer::FormShow()
{
    const QSignalBlocker brandingQuiet(cbBranding);
    const QSignalBlocker sizeQuiet(cbScreenSize);
    cbScreenSize->clear();
    // First: no size of the site's own, the window takes the monitor's.
    cbScreenSize->addItem(kMonitorsSize);
    cbScreenSize->addItems(kScreenSizes);
    const QString section = QStringLiteral("Setup");
    cbBranding->setCurrentIndex(readIniString(section, QStringLiteral("Branding"), QStringLiteral("0")).toInt());
    const QString size = readIniString(section, QStringLiteral("ScreenSize"), QString()).trimmed();
    cbScreenSize->setCurrentIndex(size.isEmpty() ? 0 : cbScreenSize->findText(size));
    cbPortraitMode->setChecked(stb(readIniString(section, QStringLiteral("ScreenPortraitMode"), QStringLiteral("N"))));
    update();
}

// Connected to both lists. The brand is passed on at once, before cmCloseClick stores it; a change
// of size just passes the current brand again.
void TfmEngineer::cbBrandingChange()
{
    dm->SetBranding(cbBranding->currentIndex());
    update(); // the border takes the new brand's colour
}

void TfmEngineer::cmCloseClick()
{
    IniFile settings(siteSettingsFile());
    const QString section = QStringLiteral("Setup");
    settings.writeString(section, QStringLiteral("Branding"), its(cbBranding->currentIndex()));
    // With no size chosen (the stored size is not one of the list) the stored text stays.
    if (cbScreenSize->currentIndex() >= 0)
        settings.writeString(section, QStringLiteral("ScreenSize"),
                             cbScreenSize->currentIndex() == 0 ? QString() : cbScreenSize->currentText());
    settings.writeString(section, QStringLiteral("ScreenPortraitMode"), bts(cbPortraitMode->isChecked()));
    if (!settings.save(siteSettingsFile()))
        DlgError(QStringLiteral("The settings could not be saved to ") + siteSettingsFile());
    accept();
}

// Runs a tool with the connections closed and returns its result. The locals are destroyed in
// reverse order: the backup object first, then the connection is opened again, then the cursor is
// restored. Callers therefore show their messages and use the database only after this returns.
// Changing the order of these declarations changes that sequence.
template <typename Tool>
bool TfmEngineer::withDatabaseClosed(Tool tool)
{
    const WaitCursor hourglass;
    const DatabaseClosed closed;
    TBackup backup(this);
    return tool(backup);
}

void TfmEngineer::cmBackupClick()
{
    // Declared outside the lambda because the message needs the file name after the tool has
    // finished. A false result shows nothing from here.
    QString file;
    if (withDatabaseClosed([&](TBackup& backup) {
            return backup.Backup(bcOrvanta, bmStandard, remoteDataFile(), localDataFile(), file, false, 0, QDate(),
                                 false, 0, QString());
        }))
        DlgInfo(QStringLiteral("Database successfully backed up as \r\n\"") + file + QStringLiteral("\"."));
}

void TfmEngineer::cmRestoreClick()
{
    // A restore here replaces a file on this till; the database of a server site is the
    // server's, and other tills work on it.
    if (const QString refusal = DatabaseBackup::serverRestoreRefusal(remoteDataFile()); !refusal.isEmpty()) {
        DebugOut(refusal, 0);
        DlgWarning(refusal);
        return;
    }
    QString file;
    const bool restored =
        withDatabaseClosed([&](TBackup& backup) { return backup.Restore(bcOrvanta, localDataFile(), file, false); });
    if (!restored)
        return;
    DlgInfo(file + QStringLiteral(" has been successfully restored."));
    // The engineer is at the screen: a restored copy of an older schema is updated through
    // the dialog, which asks first.
    if (!dm->PerformDBChecks(ApplyDBUpdates)) {
        DlgError(QStringLiteral("Could not apply necessary DB updates.\r\nFor safety reasons the system must shut "
                                "down."));
        endProgram();
    }
}

void TfmEngineer::cmCompressionClick()
{
    // The result is dropped, so this screen adds no message of its own after a compression.
    withDatabaseClosed(
        [&](TBackup& backup) { return backup.Sweep(bcOrvanta, remoteDataFile(), localDataFile(), false); });
}

void TfmEngineer::cmSendforReviewClick()
{
    // The tools go ahead only on the answer 6; any other result leaves without touching the data.
    if (DlgAsk(QStringLiteral("Send Data for Review now?")) != 6)
        return;
    const ReviewTransfer::Account account = ReviewTransfer::siteAccount();
    if (withDatabaseClosed([&](TBackup& backup) {
            return backup.SendDataForReview(bcOrvanta, bmStandard, remoteDataFile(), localDataFile(), account.url,
                                            account.user, account.password);
        }))
        DlgInfo(QStringLiteral("Database successfully sent"));
    else
        DlgError(QStringLiteral("Transfer failed, data not sent"));
}

void TfmEngineer::cmClearDatabaseClick()
{
    if (DlgAsk(QStringLiteral("This will remove all data from the database!\r\nAre you absolutely sure this is what "
                              "you want to do?")) != 6)
        return;
    if (DlgAsk(QStringLiteral("Have all sales been processed by the till?")) != 6) {
        DlgError(QStringLiteral("Cannot delete the data until all sales have been processed by the till."));
        return;
    }
    // What is cleared stays in a backup: nothing goes without one.
    QString backupFile;
    if (!withDatabaseClosed([&](TBackup& backup) {
            return backup.Backup(bcOrvanta, bmStandard, remoteDataFile(), localDataFile(), backupFile, false, 0,
                                 QDate(), true, 0, QString());
        })) {
        DlgError(QStringLiteral("The database was not cleared: the backup before clearing it failed."));
        return;
    }
    try {
        const WaitCursor hourglass;
        DatabaseClearing::ClearData(dm->conx());
        StaffJournal::databaseCleared(dm->conx(), dm->settings().tillName, backupFile);
        // The exchange folder with the order files and the till's paid notices.
        uu_emptyFolder(existingEntry(mkFolder(dm->settings().localDataFolder, true), QStringLiteral("Export")), false,
                       {});
        DlgInfo(QStringLiteral("Done. What was cleared is kept in the backup\r\n\"%1\".").arg(backupFile));
    } catch (const std::exception& error) {
        DlgError(QString::fromUtf8(error.what()));
    }
    DlgWarning(QStringLiteral("Orvanta must now restart"));
    endProgram();
}

// Closes the screen with the outcome set. The dialog result does not carry this information, since
// ShowEngineerScreen reads only the outcome.
void TfmEngineer::endProgram()
{
    m_outcome = EngineerOutcome::EndProgram;
    done(QDialog::Rejected);
}

EngineerOutcome ShowEngineerScreen(QWidget* mainWindow)
{
    TfmEngineer screen(mainWindow);
    // An engineer screen left open at the till signs off by itself.
    const double minutes = dm->settings().staffIdleMinutes;
    TouchInput::closeWhenIdle(screen, qint64(minutes * 60000), [minutes] {
        StaffJournal::signedOffWhenIdle(dm->conx(), QStringLiteral("The engineer screen"), minutes);
    });
    screen.exec();
    return screen.outcome();
}
