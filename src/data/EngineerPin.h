#pragma once

#include <QString>

// The engineer PIN of a site is the site's own: a site whose settings name no `[Setup]
// EngineerPin` gets a PIN made at random, kept in a file of the site that only its user (and
// root) can read, never in the log. The documented default is never kept on such a site.
namespace EngineerPin {

// The PIN every README and manual page names; a site keeps it only when its settings ask for it.
inline constexpr const char* kDocumented = "*7130#";

// <site folder>/EngineerPin: the site's engineer PIN, mode 0600.
QString keptFile();

// A new engineer PIN, "*", six random digits, "#", written to keptFile() (replacing what it
// held). Throws std::runtime_error when the file cannot be written: a PIN nobody can read
// would lock the engineer out.
QString makeAndKeep();

// Writes `pin` to keptFile(), as makeAndKeep does.
void keep(const QString& pin);

// What keptFile() holds, empty when it holds nothing.
QString kept();

} // namespace EngineerPin
