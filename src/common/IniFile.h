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
};
