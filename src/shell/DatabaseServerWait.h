#pragma once

struct SiteSettings;
class TerminationSignals;

// At the start of a till whose databases are on a server: while the server does not answer,
// a screen says "Waiting for the database server at HOST…" with the time waited and the till
// tries again every few seconds; it goes on as soon as the server answers. True then, and at
// once for a site with its own databases; false when the system asked the program to end
// meanwhile.
bool waitForDatabaseServer(const SiteSettings& settings, TerminationSignals& termination);
