/*
 * Clears mask 027 from later files' modes: 0666 becomes 0640.
 */
#include "platform/FileModes.h"

#include <sys/stat.h>

void FileModes::keepSiteFilesPrivate() { ::umask(S_IWGRP | S_IRWXO); }
