/*
 * Restricts file permissions through POSIX umask and chmod, leaving other users no access.
 */
#include "platform/FileModes.h"

#include <QFile>
#include <sys/stat.h>

void FileModes::keepSiteFilesPrivate() { ::umask(S_IWGRP | S_IRWXO); }

bool FileModes::keepPrivate(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR | S_IRGRP) == 0;
}
