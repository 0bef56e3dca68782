/*
 * Loads an INI file into a list of sections, each a list of key and value pairs in file order, and
 * answers lookups from memory. Names are compared without regard to case and the first match wins,
 * so a repeated section or key further down is kept but not read. Changes reach the disk only
 * through save, which writes sections and settings alone: remarks and skipped lines are lost.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(const QString& fileName) { load(fileName); }

// Returns false only when the file cannot be opened. A true result can still come with m_problem
// set, as parsing carries on past trouble and the first problem found is the one kept.
bool IniFile::load(const QString& fileName)
{
    m_sections.clear();
    m_problem.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file is not a problem to report, only one that exists and cannot be opened.
        if (file.exists())
            m_problem = QStringLiteral("it cannot be opened: ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        m_problem = QStringLiteral("it cannot be read: ") + file.errorString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (m_problem.isEmpty() && (utf8.hasError() || bytes.contains('\0')))
        m_problem = QStringLiteral("it is not a text file");
    const QStringList lines = text.split(QLatin1Char('\n'));
    Section* current = nullptr;
    int lineNumber = 0;
    for (QString line : lines) {
        // Counted before blank lines and remarks are skipped, so a reported number matches the
        // line in the file.
        ++lineNumber;
        // Also removes the carriage return left by Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            // Taken again after every append, because growing the list can move the sections and
            // leave an older pointer dangling.
            current = &m_sections.last();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Covers both a missing "=" (-1) and an empty key (0).
        if (eq <= 0 || !current) {
            // Garbage outside a section or without a key is skipped, and reported ("#" starts a
            // remark some sites write).
            if (m_problem.isEmpty() && !line.startsWith(QLatin1Char('#')))
                m_problem = QStringLiteral("line %1 is not a setting").arg(lineNumber);
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces the real one in commit(), so a failed write
// returns false and leaves the old file as it was.
bool IniFile::save(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const auto& [k, v] : s.entries)
            text += k + QLatin1Char('=') + v + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    file.write(text.toUtf8());
    return file.commit();
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The default is for a missing key only: "Key=" returns its empty value. hasKey tells the two
// apart.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = find(section))
        for (const auto& [k, v] : s->entries)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
    return def;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // The cast only lets find() be shared with the const readers; this method is not const, so the
    // section may be changed.
    Section* target = const_cast<Section*>(find(section));
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    // Changes the same first match that readString returns, keeping its position and the spelling
    // of its key.
    for (auto& entry : target->entries)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    target->entries.append({key, value});
}

// Keys come back as spelt in the file, repeats included; an unknown section gives an empty list.
QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            out << entry.first;
    return out;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}
