#pragma once

#include "common/Currency.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QDomElement;

// The program's text, number, date, list, file and process helpers.
// Positions are 0-based in C++ but the rules keep their original meaning.

// --- Colours and the item separator stack -------------------------------------------------
// A colour value holds red in the low byte, then green, then blue.
uint32_t StrToColour(const QString& rrggbb);

void pushSIS(const QString& separator);
void popSIS();
QString getSeparator(); // last pushed separator, or "@" when none
int itemCount(const QString& text);
QString item(int index, const QString& text);
QString itemEx(int index, const QString& text, const QString& separator);
int itemCountEx(const QString& text, const QString& separator);

// --- Padding --------------------------------------------------------------------------------
QString rpad(const QString& text, int width, QChar fill = QLatin1Char(' '), bool truncate = false);
QString lpad(const QString& text, int width, QChar fill = QLatin1Char(' '), bool truncate = false);
// Breaks `text` into lines of at most `columns` characters, only after a space, hyphen or tab
// (spaces and tabs at a break are dropped); a longer word stays whole on a line of its own.
QString wrapText(const QString& text, int columns);

// --- Numbers and flags ---------------------------------------------------------------------
QString fts(Currency value, int decimals = 2, bool thousands = false, bool brackets = false);
// fts for a floating value: money as read from the database, or a value with more decimals
// than money has (for example a day number with a time part).
QString ftsDecimal(double value, int decimals, bool thousands = false, bool brackets = false);
// ftsDecimal for a file (the day-end file): "." before the decimals and "," between thousands,
// whatever the machine's language, so that head office reads the same file from every till.
QString fileDecimal(double value, int decimals, bool thousands = false);
double stf(const QString& text, double def = 0.0);
// A number as files write it (head office and till files, the day-end file, the settings file):
// "." before the decimals whatever the machine's language, no group separators. Unreadable or
// empty text gives `def`.
double fileNumber(const QString& text, double def = 0.0);
// A number as an exchange file from head office or the till writes it: an optional sign,
// digits, "." or "," before the decimals (never a thousands separator) and an optional exponent;
// nullopt for a text that is not such a number (an empty one included) or not finite.
std::optional<double> exchangeNumber(const QString& text);
QString its(int64_t value);
int64_t sti(const QString& text, int64_t def = 0);
int64_t stiEx(const QString& text, bool stop = false, int64_t def = 0);
QString bts(bool flag);
bool stb(const QString& text);

// --- Dates ---------------------------------------------------------------------------------
// Day numbers count days since 1899-12-30; the fraction is the time of day.
double toDayNumber(const QDateTime& when);
QDateTime fromDayNumber(double dayNumber);
QString dtsEx(const QDateTime& when);
QDateTime std_(const QString& text); // invalid for an empty or unreadable text
QString makeSQLTime(const QDateTime& when, bool dateOnly = false);

// --- Files and folders ---------------------------------------------------------------------
QString mkFolder(const QString& path, bool create);
int GetFilesIn(const QString& pathWithMask, QStringList& list);
int GetFilesIn(const QString& folder, const QString& masks, bool recurse, QStringList& list, bool clear, double since);
bool uu_fileInUse(const QString& path);
// Opens `path` for reading without following a link (a link is refused); false with the reason
// in `error`.
bool openPlainFile(QFile& file, const QString& path, QString& error);
// Moves `file` into `folder` (made when missing) under its own name, replacing what is there:
// renamed when it can be, else copied and deleted once the copy is in place. False when neither
// worked: the file stays. A file that is a link, or a folder on the way below the file's own
// folder that is one, is refused.
bool moveFileInto(const QString& file, const QString& folder);
QString uu_getTempDir(bool systemTemp);
QString uu_getUniqueFileName(const QString& folder, const QString& extension);
// Deletes the folder with everything in it; a link is removed as a link, never followed.
void uu_deleteFolder(const QString& folder);
// The entry `name` of `parent` as it is spelt on disk, matched ignoring case ("EXPORT" finds
// "Export"); `parent` + `name` when there is none. The result has no trailing slash.
QString existingEntry(const QString& parent, const QString& name);
void uu_emptyFolder(const QString& folder, bool keepSubfolders, const QStringList& namesToKeep);
int64_t GetFileSize(const QString& pathOrMask);
QString uu_getModuleName();

// --- Processes -----------------------------------------------------------------------------
bool uu_ShellExecEx(const QString& file, const QString& parameters, const QString& workingFolder, bool wait,
                    bool hidden);
bool ExecAndWait(const QString& file, const QString& parameters);
// Starts `file` detached from this program with its output discarded; the error text, empty
// when it started. Safe on any thread.
QString startDetachedProgram(const QString& file, const QStringList& arguments, const QString& workingFolder);
// The message a program that cannot be started shows (screen thread only).
void showStartFailure(const QString& error);
// Shared components are plugins found by file: "registered" means the library loads.
bool uu_IsClassRegistered(const QString& pluginFile);
void uu_RegisterOCX(const QString& fileName);

// --- Text and XML --------------------------------------------------------------------------
QString uu_stringToHTML(const QString& text);
bool NodeHasAttribute(const QDomElement& element, const QString& name, QString& value);
QString AttributeFromNode(const QDomElement& element, const QStringList& names);

// The smaller helper set used by some order-entry and payment screens differs in two rules.
namespace uUtilsBasic {
double stf(const QString& text, double def);             // unreadable text gives the default
bool stb(const QString& text, const QString& whenEmpty); // case-sensitive "Y"
} // namespace uUtilsBasic
