/*
 * Keeps the shared settings as an INI file and gives typed access to it by section and key. The
 * constructor picks the machine or user file once, and each read or write then opens its own
 * QSettings on that file, so an object holds no values of its own. Strings are the base: the
 * integer, float, database and command methods go through readString and writeString, which turn a
 * section and key into one slash path and match it ignoring case. Listing and deleting sections
 * work through a QSettings group instead.
 */
#include "platform/QN40Registry.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Brings a section to the form QSettings uses, with forward slashes and none at either end:
// "\Database\List\" becomes "Database/List". Only-slash and empty sections both give an empty
// string, the area itself.
QString areaGroup(const QString& section)
{
    QString s = section;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Opens (creating when asked) the file of one scope for writing; false when not possible.
bool canWrite(const QString& file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // ReadWrite creates a missing file but does not truncate an existing one, so this test leaves
    // stored settings as they are.
    QFile f(file);
    return f.open(QIODevice::ReadWrite | QIODevice::Append);
}

// Reads and writes one section as a QSettings group.
class Section {
public:
    Section(const QString& file, const QString& section) : m_settings(file, QSettings::IniFormat)
    {
        // The group stays open for the life of the object, so calls through * and -> see names
        // relative to the section. An empty group is skipped, which leaves them at the top of the
        // file.
        const QString group = areaGroup(section);
        if (!group.isEmpty())
            m_settings.beginGroup(group);
    }
    QSettings& operator*() { return m_settings; }
    QSettings* operator->() { return &m_settings; }

private:
    QSettings m_settings;
};

// The full key path ("Database/List/MAIN/LocalPath") of `key` in `section`.
QString keyPath(const QString& section, const QString& key)
{
    const QString group = areaGroup(section);
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

// The key as the file spells it: the area's names match ignoring case, as the registry's do.
QString storedKey(const QSettings& settings, const QString& path)
{
    // QSettings compares INI keys with case on this platform, hence the search through every key.
    // Without a match the path comes back as given: a read then finds nothing, and a write creates
    // the key in the caller's spelling instead of adding a second one beside an old spelling.
    for (const QString& key : settings.allKeys())
        if (key.compare(path, Qt::CaseInsensitive) == 0)
            return key;
    return path;
}

// The value of `path` exactly as the file has it. The INI reader splits a value with commas
// into a list (and drops the spaces around them); the registry keeps such a value as one text.
QString rawValue(const QString& file, const QString& path)
{
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString section;
    while (!ini.atEnd()) {
        const QString line = QString::fromUtf8(ini.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section and key names are percent-encoded in the file, so both are decoded before
            // comparing.
            section = QUrl::fromPercentEncoding(line.mid(1, line.size() - 2).toUtf8());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString key = QUrl::fromPercentEncoding(line.left(eq).trimmed().toUtf8());
        // QSettings puts only the first part of a path in the section header and joins the rest
        // with backslashes. Under [Database], the key List\MAIN\LocalPath thus becomes
        // Database/List/MAIN/LocalPath. Keys of the [General] section are those without a group,
        // so they get no prefix.
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString full = section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
                                 ? key
                                 : section + QLatin1Char('/') + key;
        if (full.compare(path, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

} // namespace

QString TQN40Reg::machineFile()
{
    const QString dir = qEnvironmentVariable("ORVANTA_REGISTRY_DIR");
    return dir.isEmpty() ? QStringLiteral("/etc/xdg/Quillon/QN40.ini") : dir + QStringLiteral("/machine/QN40.ini");
}

QString TQN40Reg::userFile()
{
    const QString dir = qEnvironmentVariable("ORVANTA_REGISTRY_DIR");
    if (!dir.isEmpty())
        return dir + QStringLiteral("/user/QN40.ini");
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Quillon/QN40.ini");
}

TQN40Reg::TQN40Reg()
{
    // The test can create the machine file and its folder as a side effect. The choice holds for
    // this object's life; a later object tests again.
    m_machineScope = canWrite(machineFile());
    m_file = m_machineScope ? machineFile() : userFile();
}

QString TQN40Reg::readString(const QString& section, const QString& key, const QString& def) const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    const QString path = storedKey(settings, keyPath(section, key));
    // The default stands in only for an absent key; a key stored with an empty value gives an
    // empty string.
    if (!settings.contains(path))
        return def;
    const QVariant value = settings.value(path);
    // A file line such as Name=Smith, Jones arrives as a list of two, so its text is fetched again
    // from the file, comma and space included.
    return value.typeId() == QMetaType::QStringList ? rawValue(m_file, path) : value.toString();
}

void TQN40Reg::writeString(const QString& section, const QString& key, const QString& value)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(storedKey(settings, keyPath(section, key)), value);
}

int TQN40Reg::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // Text that is missing, not a whole number or too large for int leaves ok false and gives the
    // default.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

void TQN40Reg::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

double TQN40Reg::readFloat(const QString& section, const QString& key) const
{
    return readString(section, key).toDouble();
}

void TQN40Reg::writeFloat(const QString& section, const QString& key, double value)
{
    // Seventeen significant digits are enough for a double to read back as exactly the same value.
    writeString(section, key, QString::number(value, 'g', 17));
}

void TQN40Reg::deleteKey(const QString& section, const QString& key)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.remove(storedKey(settings, keyPath(section, key)));
}

void TQN40Reg::deleteSection(const QString& section)
{
    const QString group = areaGroup(section);
    const int cut = group.lastIndexOf(QLatin1Char('/'));
    // Opens the parent and removes the last part with all below it: "Database\List\MAIN" opens
    // Database/List and removes MAIN. For an empty section the name is empty too, and QSettings
    // then removes everything in the file.
    Section parent(m_file, cut >= 0 ? group.left(cut) : QString());
    parent->remove(group.mid(cut + 1));
}

QStringList TQN40Reg::GetValueNames(const QString& section) const
{
    Section s(m_file, section);
    return s->childKeys();
}

QStringList TQN40Reg::GetKeyNames(const QString& section) const
{
    Section s(m_file, section);
    return s->childGroups();
}

QString TQN40Reg::lastUsedDB() const
{
    return readString(QStringLiteral("Database"), QStringLiteral("DefaultDatabase")).toUpper();
}

void TQN40Reg::setLastUsedDB(const QString& name)
{
    writeString(QStringLiteral("Database"), QStringLiteral("DefaultDatabase"), name);
}

QString TQN40Reg::lastUser() const { return readString(QString(), QStringLiteral("LastUser")); }

void TQN40Reg::setLastUser(const QString& name) { writeString(QString(), QStringLiteral("LastUser"), name); }

QString TQN40Reg::getLastUsedDBPath(bool server) const
{
    // With MAIN as the default database and server false, this reads Database/List/MAIN/LocalPath.
    return readString(QStringLiteral("Database\\List\\") + lastUsedDB(),
                      server ? QStringLiteral("ServerPath") : QStringLiteral("LocalPath"));
}

int TQN40Reg::getDBDetails(QStringList& list, const QString& separator, const QString& defaultDatabase) const
{
    list.clear();
    const QString listSection = QStringLiteral("Database\\List");
    int found = -1;
    // Local paths are compared as absolute paths, so a relative spelling of the same file still
    // matches; server paths are compared as plain text.
    const QString wanted = QFileInfo(defaultDatabase).absoluteFilePath();
    const QString lastUsed = lastUsedDB();
    for (const QString& name : GetKeyNames(listSection)) {
        const QString section = listSection + QLatin1Char('\\') + name;
        const QString local = readString(section, QStringLiteral("LocalPath"));
        const QString server = readString(section, QStringLiteral("ServerPath"));
        list << name + separator + local + separator + server;
        // The first match decides the index, but the loop goes on because the caller's list must
        // hold every database.
        if (found >= 0)
            continue;
        if (!defaultDatabase.isEmpty()) {
            const bool localMatches =
                !local.isEmpty() && QFileInfo(local).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0;
            if (localMatches || server.compare(defaultDatabase, Qt::CaseInsensitive) == 0)
                found = int(list.size()) - 1;
        } else if (name.compare(lastUsed, Qt::CaseInsensitive) == 0) {
            found = int(list.size()) - 1;
        }
    }
    // -1 says that the database asked for is not listed. With none asked for the result falls back
    // to 0, even for an empty list, so check the list before indexing it.
    if (found < 0)
        return defaultDatabase.isEmpty() ? 0 : -1;
    return found;
}

QString TQN40Reg::GetCommandSequence(const QString& moduleName)
{
    const QString own = AppPaths::programName();
    const QString module = moduleName.isEmpty() ? own : moduleName;
    const QString section = QStringLiteral("IDEx\\") + module;
    const QString command = readString(section, QStringLiteral("COMMAND"));
    // Reading its own command also clears it, so a program gets each one once. Another module's
    // command is only looked at and stays for that module.
    if (module == own)
        writeString(section, QStringLiteral("COMMAND"), QString());
    return command;
}

void TQN40Reg::SetCommandSequence(const QString& target, const QString& command)
{
    writeString(QStringLiteral("IDEx\\") + target, QStringLiteral("COMMAND"), command);
}
