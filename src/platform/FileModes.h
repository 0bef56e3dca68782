#pragma once

#include <QString>

// Files the programs write (databases of an embedded site and their backups, printouts,
// day-end files, logs, the settings file) hold the site's business and its PIN hashes: they are
// made readable by their owner and group only, never by every user of the machine.
namespace FileModes {

// Sets the process's file creation mask to leave others no rights (files 0640, folders 0750
// at most). Called first thing by every program.
void keepSiteFilesPrivate();

// Makes the file at `path` readable by its owner and group and writable by its owner alone
// (0640): the database engine makes the databases it creates group-writable, whatever the mask.
// False when the file's mode cannot be set.
bool keepPrivate(const QString& path);

} // namespace FileModes
