#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The site settings file: "[Section]" headers and "key=value" lines, read whole into memory.
// Section and key names match ignoring case; values are kept exactly as written (no quoting,
// escapes or lists) and keys keep their file order.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName);

    bool load(const QString& fileName); // a missing or unreadable file leaves it empty
    // Why the file last loaded is not a settings file: it exists but cannot be read, is not
    // text, or has a line that is neither a comment, a section nor a setting (a file cut off
    // mid-line). Empty for a good or a missing file; the readable part is loaded either way.
    QString problem() const { return m_problem; }
    bool save(const QString& fileName) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    bool hasKey(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    QStringList keys(const QString& section) const; // in file order
    QStringList sections() const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section* find(const QString& section) const;
    QList<Section> m_sections;
    QString m_problem;
};
