/*
 * Helpers for delimited text, numbers, dates, files, processes and XML. List functions cut at the
 * separator on top of one shared stack, which the Ex forms push and pop around a single call.
 * Money is written by renderScaled from a scaled whole number; text for people follows the locale,
 * while text for files uses the C locale. File functions check for links before they open, move or
 * delete, and starting a program first marks this program's open files to close in the child.
 */
#include "common/uUtils.h"

#include "common/uDialogs.h"
#include "common/uLog.h"
#include "platform/AppPaths.h"
#include "platform/ProductFamily.h"
#include "platform/QN40Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList& separatorStack()
{
    static QStringList stack;
    return stack;
}

// Indexes at which `sep` begins in `text`, scanning every position (overlaps count).
int countSeparators(const QString& text, const QString& sep)
{
    // An empty separator would match at every position, so it counts as no occurrence and
    // itemCount gives 1.
    if (sep.isEmpty())
        return 0;
    int n = 0;
    for (int i = 0; i + sep.size() <= text.size(); ++i)
        if (QStringView(text).mid(i, sep.size()) == sep)
            ++n;
    return n;
}

// A pair that is cut short or is not hexadecimal gives 0 instead of an error, so StrToColour reads
// "FF80" as red 255, green 128 and blue 0.
int hexPair(const QString& s, int at)
{
    bool ok = false;
    const int v = s.mid(at, 2).toInt(&ok, 16);
    return ok && s.mid(at, 2).size() == 2 ? v : 0;
}

// Formats a non-negative decimal digit string (already rounded) with grouping.
QString groupDigits(const QString& intDigits, const QString& group)
{
    QString out;
    const int n = intDigits.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" breaks
        // before index 1 (six left) and index 4 (three left).
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += intDigits.at(i);
    }
    return out;
}

// Rounds |scaled| (a count of 10^-scaleDigits) to `decimals` places, half away from zero,
// and renders it with the separators of `loc`.
QString renderScaled(bool negative, uint64_t scaled, int scaleDigits, int decimals, bool thousands, bool brackets,
                     const QLocale& loc = QLocale())
{
    QString digits;
    if (decimals >= scaleDigits) {
        digits = QString::number(scaled);
        // Padding to one digit more than the scale leaves a zero before the decimal point: 501 at
        // five digits becomes "000501", which is 0.00501.
        digits = digits.rightJustified(scaleDigits + 1, QLatin1Char('0'));
        digits += QString(decimals - scaleDigits, QLatin1Char('0'));
    } else {
        uint64_t div = 1;
        for (int i = 0; i < scaleDigits - decimals; ++i)
            div *= 10;
        // Adding half the divisor before dividing rounds the magnitude: 1234501 at two decimals
        // has a divisor of 1000 and gives 1235, shown as 12.35.
        const uint64_t rounded = (scaled + div / 2) / div;
        digits = QString::number(rounded).rightJustified(decimals + 1, QLatin1Char('0'));
    }
    // Keep 18 significant digits; the rest read as zeros.
    int significant = 0;
    for (int i = 0; i < digits.size(); ++i) {
        if (significant == 0 && digits.at(i) == QLatin1Char('0'))
            continue;
        if (++significant > 18)
            digits[i] = QLatin1Char('0');
    }
    const QString intPart = digits.left(digits.size() - decimals);
    const QString fracPart = digits.right(decimals);
    QString text = thousands ? groupDigits(intPart, loc.groupSeparator()) : intPart;
    if (decimals > 0)
        text += loc.decimalPoint() + fracPart;
    // The sign depends on the rounded digits, so -0.004 at two decimals shows as 0.00 and not as
    // -0.00.
    const bool showsNonZero = std::any_of(digits.cbegin(), digits.cend(),
                                          [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (negative && showsNonZero)
        text = brackets ? QLatin1Char('(') + text + QLatin1Char(')') : QLatin1Char('-') + text;
    return text;
}

// Reads a number written by fts or typed by a user: "(12.50)" is negative, group
// separators are ignored, the decimal separator is the locale's.
double readNumber(const QString& text, bool& ok)
{
    QString s = text;
    const int open = s.indexOf(QLatin1Char('('));
    if (open >= 0 && s.indexOf(QLatin1Char(')'), open) > open) {
        s.replace(QLatin1Char('('), QLatin1Char('-'));
        s.remove(QLatin1Char(')'));
    }
    const QLocale loc;
    // Group separators must go before the decimal separator is changed. Where "." groups and ","
    // is the decimal mark, "1.234,50" becomes "1234,50" and then "1234.50"; the other way round
    // would lose the decimal point.
    s.remove(loc.groupSeparator());
    if (loc.decimalPoint() != QLatin1String("."))
        s.replace(loc.decimalPoint(), QLatin1String("."));
    return s.trimmed().toDouble(&ok);
}

} // namespace

uint32_t StrToColour(const QString& rrggbb)
{
    const uint32_t r = hexPair(rrggbb, 0), g = hexPair(rrggbb, 2), b = hexPair(rrggbb, 4);
    // Red sits in the lowest byte, the reverse of the text's order: "FF8000" becomes 0x0080FF.
    return r | (g << 8) | (b << 16);
}

void pushSIS(const QString& separator) { separatorStack().append(separator); }

void popSIS()
{
    // An extra pop is ignored, and an empty stack means "@". Pushes and pops must still pair up,
    // or later item and itemCount calls cut at a separator left by someone else.
    if (!separatorStack().isEmpty())
        separatorStack().removeLast();
}

QString getSeparator() { return separatorStack().isEmpty() ? QStringLiteral("@") : separatorStack().last(); }

int itemCount(const QString& text) { return 1 + countSeparators(text, getSeparator()); }

QString item(int index, const QString& text)
{
    // An index out of range gives an empty string, just as an empty item does; itemCount tells
    // them apart. With "@" as separator, "a@b@" has three items, the last one empty, and empty
    // text has one.
    if (index < 0 || index >= itemCount(text))
        return {};
    const QString sep = getSeparator();
    QString rest = text;
    for (int i = 0; i < index; ++i) {
        const int at = rest.indexOf(sep);
        if (at >= 0)
            rest = rest.mid(at + sep.size());
    }
    const int end = rest.indexOf(sep);
    return end >= 0 ? rest.left(end) : rest;
}

QString itemEx(int index, const QString& text, const QString& separator)
{
    // The pop restores the caller's separator, so this can be used in the middle of a loop over
    // another list.
    pushSIS(separator);
    const QString result = item(index, text);
    popSIS();
    return result;
}

int itemCountEx(const QString& text, const QString& separator)
{
    pushSIS(separator);
    const int result = itemCount(text);
    popSIS();
    return result;
}

QString rpad(const QString& text, int width, QChar fill, bool truncate)
{
    QString s = text;
    while (s.size() < width)
        s += fill;
    if (truncate && s.size() > width)
        s.truncate(width);
    return s;
}

QString wrapText(const QString& text, int columns)
{
    const auto breaksAfter = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t');
    };
    QStringList lines;
    QString line;
    int lastBreak = -1; // index in `line` after which it may break
    for (const QChar c : text) {
        line += c;
        if (breaksAfter(c))
            lastBreak = int(line.size()) - 1;
        // A line is cut only when text follows its last break, so a word longer than `columns`
        // stays whole. With 4 columns, "ab cd" grows to five characters at "d" and is cut after
        // the space, giving "ab" and "cd".
        if (line.size() > columns && lastBreak >= 0 && lastBreak < line.size() - 1) {
            QString head = line.left(lastBreak + 1);
            line = line.mid(lastBreak + 1);
            // Blanks at the cut are dropped, but a hyphen stays at the end of its line.
            while (head.endsWith(QLatin1Char(' ')) || head.endsWith(QLatin1Char('\t')))
                head.chop(1);
            lines << head;
            lastBreak = -1;
            for (int i = 0; i < line.size(); ++i)
                if (breaksAfter(line.at(i)))
                    lastBreak = i;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

QString lpad(const QString& text, int width, QChar fill, bool truncate)
{
    QString s = text;
    // Truncation keeps the left end here too: "12345" at width 3 becomes "123", not "345".
    if (truncate && s.size() > width)
        s.truncate(width);
    while (s.size() < width)
        s.prepend(fill);
    return s;
}

QString fts(Currency value, int decimals, bool thousands, bool brackets)
{
    // A tenth of the smallest money step is added so halves round upwards.
    const int64_t scaled = value.raw() * 10 + 1;
    const bool negative = scaled < 0;
    // The added step makes halves go up and not away from zero: 12.345 gives 1234501 and shows as
    // 12.35, while -12.345 gives -1234499 and shows as -12.34.
    return renderScaled(negative, uint64_t(negative ? -scaled : scaled), 5, decimals, thousands, brackets);
}

QString ftsDecimal(double value, int decimals, bool thousands, bool brackets)
{
    // Same rule at the precision money has (four decimals) before adding the tenth step.
    return fts(Currency::fromDouble(value), decimals, thousands, brackets);
}

QString fileDecimal(double value, int decimals, bool thousands)
{
    // Rounds as fts does, but writes with the C locale's separators, so a file reads the same
    // whatever locale the machine has.
    const int64_t scaled = Currency::fromDouble(value).raw() * 10 + 1;
    const bool negative = scaled < 0;
    return renderScaled(negative, uint64_t(negative ? -scaled : scaled), 5, decimals, thousands, false, QLocale::c());
}

double stf(const QString& text, double def)
{
    if (text.isEmpty())
        return def;
    bool ok = false;
    const double v = readNumber(text, ok);
    // `def` serves empty text only: text that cannot be read gives 0.0, whereas uUtilsBasic::stf
    // gives `def` for both.
    return ok ? v : 0.0;
}

double fileNumber(const QString& text, double def)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : def;
}

std::optional<double> exchangeNumber(const QString& text)
{
    QString t = text.trimmed();
    // One mark of either kind is taken as the decimal point, so "12,5" and "12.5" are equal and
    // "1,234" is 1.234. With two marks, as in "1,234.50", the text is refused and no guess is made
    // about which one groups.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The conversion also accepts words such as "inf" and "nan", which must not pass as amounts.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString its(int64_t value) { return QString::number(value); }

int64_t sti(const QString& text, int64_t def)
{
    QString s = text;
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    // Stays false unless a digit or "$" follows the optional sign, so "", "--5" and "abc" give
    // `def`, as does a number too large for 64 bits. "$" introduces hexadecimal: "-$10" is -16.
    bool ok = false;
    int64_t v = 0;
    if (s.startsWith(QLatin1Char('$')))
        v = s.mid(1).toLongLong(&ok, 16);
    else if (!s.isEmpty() && s.at(0).isDigit())
        v = s.toLongLong(&ok, 10);
    if (!ok)
        return def;
    return negative ? -v : v;
}

int64_t stiEx(const QString& text, bool stop, int64_t def)
{
    // Gathers the ASCII digits and skips commas, so "1,250 kg" gives 1250. At any other character
    // `stop` ends the reading: "12-34" gives 12 with it and 1234 without. A minus sign is never
    // kept.
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == QLatin1Char(','))
            continue;
        else if (stop)
            break;
    }
    // The leading zero makes text without digits read as 0; `def` is left for a number that does
    // not fit in 64 bits.
    return sti(QLatin1Char('0') + digits, def);
}

QString bts(bool flag) { return flag ? QStringLiteral("Y") : QStringLiteral("N"); }

bool stb(const QString& text) { return text.toUpper() == QLatin1String("Y"); }

double toDayNumber(const QDateTime& when)
{
    // Day 0 is 30 December 1899 and the time of day is the fraction, so noon on 1 January 1900 is
    // 2.5. An invalid time also gives 0.0.
    static const QDate epoch(1899, 12, 30);
    if (!when.isValid())
        return 0.0;
    const qint64 days = epoch.daysTo(when.date());
    const double frac = when.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + frac;
}

QDateTime fromDayNumber(double dayNumber)
{
    static const QDate epoch(1899, 12, 30);
    // Rounding down, not towards zero, keeps the fraction positive before the epoch: -0.25 is day
    // -1 plus 0.75, or 18:00 on 29 December 1899, which toDayNumber turns back into -0.25.
    const double whole = std::floor(dayNumber);
    const qint64 ms = std::llround((dayNumber - whole) * 86400000.0);
    // A fraction just under 1 can round to a full 86400000 ms, which is no valid time of day; it
    // is held at the last millisecond.
    return QDateTime(epoch.addDays(qint64(whole)),
                     QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999))));
}

QString dtsEx(const QDateTime& when)
{
    // Early dates show as blank, so a day number of 0, which fromDayNumber turns into 30 December
    // 1899, prints nothing.
    if (!when.isValid() || when.date() < QDate(1980, 1, 1))
        return {};
    return when.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QDateTime std_(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    // The mark in the text chooses the order of the parts: "2024-3-5" is read year first and
    // "5/3/2024" day first, both 5 March 2024. Text without any of these marks follows the
    // locale's short format.
    QString dateFormat;
    if (s.contains(QLatin1Char('-')))
        dateFormat = QStringLiteral("yyyy-M-d");
    else if (s.contains(QLatin1Char('.')))
        dateFormat = QStringLiteral("d.M.yyyy");
    else if (s.contains(QLatin1Char('/')))
        dateFormat = QStringLiteral("d/M/yyyy");
    else
        dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const int space = s.indexOf(QLatin1Char(' '));
    const QString datePart = space >= 0 ? s.left(space) : s;
    const QDate date = QDate::fromString(datePart, dateFormat);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (space >= 0) {
        const QString timePart = s.mid(space + 1).trimmed();
        // Each format must fit the whole time text. A time that is present but fits none makes the
        // whole value invalid instead of falling back to midnight, which is kept for a date alone.
        for (const char* f : {"H:m:s.z", "H:m:s", "H:m"}) {
            time = QTime::fromString(timePart, QLatin1String(f));
            if (time.isValid())
                break;
        }
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

QString makeSQLTime(const QDateTime& when, bool dateOnly)
{
    if (dateOnly)
        return when.toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds always in three digits: ".7" would be read as 700 milliseconds.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString mkFolder(const QString& path, bool create)
{
    const QString p = AppPaths::withSlash(path);
    if (create)
        QDir().mkpath(p);
    return p;
}

namespace {

// Case-insensitive wildcard match; the real name on disk is always kept.
bool matchesMask(const QString& name, const QString& mask)
{
    // The expression is anchored at both ends, so "*.bmp" matches "LOGO.BMP" but not
    // "logo.bmp.bak".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QFileInfoList filesMatching(const QString& folder, const QString& mask)
{
    QFileInfoList found;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : entries)
        if (matchesMask(fi.fileName(), mask))
            found << fi;
    return found;
}

// "folder/sub/IMPORT/*.BMP" -> ("folder/sub/IMPORT/", "*.BMP"); the folder part is matched
// ignoring case when the exact spelling does not exist.
std::pair<QString, QString> splitPathMask(const QString& pathWithMask)
{
    const int slash = pathWithMask.lastIndexOf(QLatin1Char('/'));
    // Without a slash the current folder is searched and the whole text is the mask, since
    // lastIndexOf gives -1 and mid then starts at 0.
    const QString folder = slash >= 0 ? pathWithMask.left(slash + 1) : QStringLiteral("./");
    return {folder, pathWithMask.mid(slash + 1)};
}

} // namespace

int GetFilesIn(const QString& pathWithMask, QStringList& list)
{
    list.clear();
    const auto [folder, mask] = splitPathMask(pathWithMask);
    for (const QFileInfo& fi : filesMatching(folder, mask))
        list << folder + fi.fileName();
    return int(list.size());
}

int GetFilesIn(const QString& folderIn, const QString& masks, bool recurse, QStringList& list, bool clear, double since)
{
    if (clear)
        list.clear();
    const QString folder = mkFolder(folderIn, true);
    int count = 0;
    if (recurse) {
        const QStringList subs = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // `clear` is false here so that the subfolders add to the same list; their files come
        // before this folder's own.
        for (const QString& sub : subs)
            count += GetFilesIn(folder + sub, masks, true, list, false, since);
    }
    // The masks are searched one after another, so a file that matches two of them is listed and
    // counted twice.
    for (const QString& mask : masks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        DebugOut(QStringLiteral("findFirst ") + folder + mask, 1);
        for (const QFileInfo& fi : filesMatching(folder, mask)) {
            if (since > 0) {
                // With `since` set, an entry carries its change time after a "?": a file written
                // at noon on 1 January 2024 ends in "?45292.5". The caller must cut that off
                // before using the path.
                const double written = toDayNumber(fi.lastModified());
                if (written > since)
                    list << folder + fi.fileName() + QLatin1Char('?') + QString::number(written, 'g', 15);
            } else {
                list << folder + fi.fileName();
            }
            ++count;
        }
        DebugOut(QStringLiteral("found: ") + its(count), 1);
    }
    return count;
}

namespace {

// Whether a folder on the way from `base` down to `folder` is a link.
bool linkBelow(const QString& base, const QString& folder)
{
    const QString top = QDir::cleanPath(base);
    // Climbs from `folder` up to, but not including, `base`, whose own links are accepted. The
    // slash in the comparison keeps "/data/in2" from counting as below "/data/in". A folder
    // outside `base` gives false at once.
    for (QString path = QDir::cleanPath(folder); path.startsWith(top + QLatin1Char('/')); path = QFileInfo(path).path())
        if (QFileInfo(path).isSymLink())
            return true;
    return false;
}

} // namespace

bool openPlainFile(QFile& file, const QString& path, QString& error)
{
    // O_NOFOLLOW makes the open fail with ELOOP when the last part of the path is a link. The
    // checks below look at the opened descriptor and not at the path, so they hold for the very
    // file that is read even if the name is replaced meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? QStringLiteral("it is a link") : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A second hard link may lead to a file from outside: only a file with one link is read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        error = QStringLiteral("it is not a plain file with one link");
        return false;
    }
    // Once this succeeds `file` owns the descriptor and closes it; until then each failing path
    // closes it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

bool moveFileInto(const QString& file, const QString& folder)
{
    // A link, as the file or as an archive folder below the file's own, is never followed.
    if (QFileInfo(file).isSymLink() || linkBelow(QFileInfo(file).absolutePath(), folder)) {
        DebugOut(QStringLiteral("A link is in the way, the file stays: ") + file, 0);
        return false;
    }
    // The folder is made only after the link check, since making it could already create folders
    // on the far side of a link.
    const QString target = mkFolder(folder, true) + QFileInfo(file).fileName();
    // Whatever mode the sender gave it, a moved file is the site's own: readable by its group only.
    const auto makePrivate = [&] {
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    };
    // A plain file with one link on the same disk is renamed, which replaces the target at once;
    // any other is copied, so the target is never a second link to a file from elsewhere.
    struct stat st {};
    // A rename to another disk fails and falls through to the copy below.
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        ::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0) {
        makePrivate();
        return true;
    }
    // QFile::copy refuses to overwrite, so an older target is removed first. The source goes last,
    // and a failed removal or copy leaves it where it was.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(file, target))
        return false;
    makePrivate();
    QFile::remove(file);
    return true;
}

bool uu_fileInUse(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile f(path);
    // Any failure to open counts as in use, including missing permission; a file that does not
    // exist does not.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        DebugOut(f.errorString(), 1);
        return true;
    }
    f.readLine();
    return false;
}

QString uu_getTempDir(bool systemTemp)
{
    const QString base = systemTemp ? QDir::tempPath() : DataFolder() + QStringLiteral("Temp");
    return mkFolder(base, true);
}

QString uu_getUniqueFileName(const QString& folder, const QString& extension)
{
    const QString dir = mkFolder(folder, false);
    if (!QFileInfo(dir).isDir())
        throw std::runtime_error(QStringLiteral("The folder %1 does not exist").arg(dir).toStdString());
    static QElapsedTimer ticks;
    if (!ticks.isValid())
        ticks.start();
    QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    // The search starts at the low 16 bits of the clock and steps past names already taken: if
    // "1A2F.tmp" exists, "1A30.tmp" is tried next. No file is created here, so the name is claimed
    // only when the caller writes it.
    quint64 n = quint64(QDateTime::currentMSecsSinceEpoch()) & 0xFFFF;
    QString name;
    do {
        name = dir + QString::number(n++, 16).toUpper() + ext;
    } while (QFileInfo::exists(name));
    return name;
}

void uu_deleteFolder(const QString& folder)
{
    // A link is removed as a link: what it points to is never emptied through it.
    QString path = folder;
    // With a trailing slash the path would name the folder behind a link and not the link itself,
    // so slashes are cut before the test. A lone "/" is left alone.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QFileInfo info(path);
    if (info.isSymLink())
        QFile::remove(info.filePath());
    else
        QDir(folder).removeRecursively();
}

QString existingEntry(const QString& parent, const QString& name)
{
    const QString folder = AppPaths::withSlash(parent);
    if (QFileInfo::exists(folder + name))
        return folder + name;
    // The exact spelling wins; after it comes the first entry, in name order, that differs only in
    // case. With no match the name comes back as asked, so the result can also serve to create the
    // entry.
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return folder + name;
}

void uu_emptyFolder(const QString& folderIn, bool keepSubfolders, const QStringList& namesToKeep)
{
    const QString folder = mkFolder(folderIn, true);
    QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // `namesToKeep` covers only files directly in this folder; a subfolder that is deleted
        // goes with all its contents.
        if (!namesToKeep.contains(fi.fileName(), Qt::CaseInsensitive))
            QFile::remove(fi.absoluteFilePath());
    }
    if (!keepSubfolders)
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            uu_deleteFolder(folder + sub);
}

int64_t GetFileSize(const QString& pathOrMask)
{
    const auto [folder, mask] = splitPathMask(pathOrMask);
    const QFileInfoList found = filesMatching(folder, mask);
    // A mask that fits several files gives the size of the first by name. -1 means no file, which
    // keeps it apart from an empty file's 0.
    return found.isEmpty() ? -1 : found.first().size();
}

QString uu_getModuleName() { return QCoreApplication::applicationFilePath(); }

namespace {
// A program started from here gets none of this program's open files: the database engine keeps
// the database and its lock files open without closing them on start, and a program holding them
// makes the engine refuse the database to this one's backups and restores. Every open file is
// marked to close on start (a detached start runs no code of ours in the child); this program
// itself keeps them open.
void closeOurFilesOnStart()
{
    // Starts at 3 to leave standard input, output and error to the child. Where the kernel refuses
    // the call, descriptors up to 4095 are marked one by one, keeping their other flags.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = 3; fd < 4096; ++fd)
            if (const int flags = fcntl(fd, F_GETFD); flags >= 0)
                fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}
} // namespace

QString startDetachedProgram(const QString& file, const QStringList& arguments, const QString& workingFolder)
{
    // Marking is repeated at every start because files may have been opened since the last one.
    closeOurFilesOnStart();
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // An empty string means that the program started.
    return process.startDetached() ? QString() : process.errorString();
}

void showStartFailure(const QString& error) { ShowPlainMessage(QStringLiteral("Offira"), error); }

bool uu_ShellExecEx(const QString& file, const QString& parameters, const QString& workingFolder, bool wait,
                    bool hidden)
{
    // Double quotes keep blanks inside one argument; no shell is involved, so wildcards and
    // variables are not expanded.
    const QStringList args = QProcess::splitCommand(parameters);
    if (!wait) {
        const QString error = startDetachedProgram(file, args, workingFolder);
        if (!error.isEmpty() && !hidden)
            showStartFailure(error);
        return error.isEmpty();
    }
    closeOurFilesOnStart();
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(file, args);
    if (!process.waitForStarted()) {
        if (!hidden)
            showStartFailure(process.errorString());
        return false;
    }
    // Keep the screens alive while waiting; stop waiting when the program is closing.
    while (process.state() != QProcess::NotRunning && !QCoreApplication::closingDown()) {
        // Screen events are handled here, so other handlers can run before this call returns. If
        // the program is closing, the loop ends early and destroying `process` kills a child that
        // is still running.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        process.waitForFinished(20);
    }
    // True says that the program started; its exit code is not examined.
    return true;
}

bool uu_IsClassRegistered(const QString& pluginFile)
{
    QLibrary library(pluginFile);
    // A load attempt also fails for a file that exists but needs a library that cannot be found.
    const bool loads = library.load();
    if (loads)
        library.unload();
    return loads;
}

void uu_RegisterOCX(const QString& fileName)
{
    // Components are discovered by their file: registering one means checking that it loads.
    const QString path = clientRoot() + fileName;
    if (!uu_IsClassRegistered(path))
        DlgError(QStringLiteral("Unable to register %1").arg(path));
}

bool ExecAndWait(const QString& file, const QString& parameters)
{
    return uu_ShellExecEx(file, parameters, QString(), true, true);
}

QString uu_stringToHTML(const QString& text)
{
    QString s = text;
    // "&" must be replaced first; later it would also hit the entities just written and turn
    // "&lt;" into "&amp;lt;".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const ushort code = c.unicode();
        // Characters 160 to 255 and the euro sign become numeric references, so é is written as
        // "&#233;" and does not depend on the page's encoding. Other characters pass unchanged.
        if (code >= 160 && code <= 255)
            out += QStringLiteral("&#%1;").arg(code);
        else if (code == 0x20AC)
            out += QStringLiteral("&#8364;");
        else
            out += c;
    }
    return out;
}

bool NodeHasAttribute(const QDomElement& element, const QString& name, QString& value)
{
    if (element.hasAttribute(name)) {
        value = element.attribute(name);
        return true;
    }
    value.clear();
    return false;
}

QString AttributeFromNode(const QDomElement& element, const QStringList& names)
{
    if (names.isEmpty())
        return {};
    QDomElement at = element;
    // All names but the last lead down through first children; the last is looked up as an
    // attribute and then as a child element. With {"Order", "Total"}, both <Order Total="5"/> and
    // <Order><Total>5</Total></Order> below `element` give "5". A missing step gives an empty
    // string.
    for (int i = 0; i + 1 < names.size(); ++i) {
        at = at.firstChildElement(names.at(i));
        if (at.isNull())
            return {};
    }
    QString value;
    if (NodeHasAttribute(at, names.last(), value))
        return value;
    return at.firstChildElement(names.last()).text();
}

double uUtilsBasic::stf(const QString& text, double def)
{
    if (text.isEmpty())
        return def;
    bool ok = false;
    const double v = readNumber(text, ok);
    return ok ? v : def;
}

bool uUtilsBasic::stb(const QString& text, const QString& whenEmpty)
{
    // Only a capital "Y" is true here, whereas the free stb also accepts "y". `whenEmpty` is
    // compared in the same way, so it must be "Y" to make empty text true.
    return (text.isEmpty() ? whenEmpty : text) == QLatin1String("Y");
}
