#pragma once

#include <QByteArray>
#include <QString>

// Writes `content` as the file `path`, whole or not at all: into a file beside it, synced to the
// disk and checked for its full size, then renamed over `path` in one step. On failure (a full
// disk, a folder that cannot be written) nothing is left under either name, `error` says why
// and false is returned. Other programs reading the folder never see a partial file.
bool writeWholeFile(const QString& path, const QByteArray& content, QString* error = nullptr);
