#pragma once

#include "data/SchemaUpdater.h"
#include "data/SiteSettings.h"
#include "maintenance/DatabaseBackup.h"

#include <QDateTime>
#include <QString>

// A schema update as the till runs it, at a start after an upgrade or from the engineer's
// dialog: the main database backed up first, then the pending scripts applied.
namespace SchemaUpdateRun {

// The backup before an update: beside the till's own copy of the main database (also on a
// server site, whose server sends the backup here), as <local data folder>/Backup/yymm/dd_hhmmss.gbk.
QString backupFile(const SiteSettings& settings, const QDateTime& now);

struct Outcome {
    bool updated = false;  // every pending script applied
    int fromVersion = 0;   // the schema before
    int version = 0;       // the schema now
    int wantedVersion = 0; // the newest script's
    QString backupFile;    // the backup made first, empty when none was made
    QString problem;       // why the update failed or was not begun, empty when it worked
    // "Updated the database from schema #12 to #14 (backup: FILE)" or what went wrong and the
    // schema the till goes on with.
    QString report() const;
};

// Backs the main database up into `backup` (none when empty) and applies `updater`'s pending
// scripts, which it has loaded. A failed backup leaves the database as it was: no script is
// applied without the backup asked for. Never throws.
Outcome run(const SiteSettings& settings, SchemaUpdater& updater, const QString& backup,
            const DatabaseBackup::Progress& backupProgress,
            const std::function<void(const SchemaUpdater::Progress&)>& updateProgress = {});

} // namespace SchemaUpdateRun

namespace SchemaUpdateRun {

// The update a start runs when scripts are pending, with nobody needed at the screen (a
// kiosk's customers never see it): backup, scripts, and the outcome in the log and the
// journal. A failed update leaves the till on the schema it had. True: the start goes on.
bool atStart();

} // namespace SchemaUpdateRun
