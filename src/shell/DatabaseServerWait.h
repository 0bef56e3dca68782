#pragma once

#include "platform/FirebirdAdmin.h"

#include <QString>

struct SiteSettings;
class TerminationSignals;

// At the start of a till whose databases are on a server: while the server does not answer,
// a screen says "Waiting for the database server at HOST…" with the time waited; when it
// answers but refuses (a wrong password, no database at the configured path) the screen and
// the journal say what is wrong instead. Either way the till tries again every few seconds and
// goes on as soon as it can attach. True then, and at once for a site with its own databases;
// false when the system asked the program to end meanwhile.
bool waitForDatabaseServer(const SiteSettings& settings, TerminationSignals& termination);

// What the waiting screen says after a try that did not attach: empty for a server that did
// not answer (the screen then says it waits), else what is wrong and what to change.
QString serverRefusal(const SiteSettings& settings, const FirebirdAdmin::AttachProbe& probe);
