#pragma once

#include <QString>
#include <QStringList>

// The product family's shared settings area. Each scope is an INI file: the machine scope
// /etc/xdg/Quillon/QN40.ini when it can be created and written, otherwise the user scope
// $XDG_CONFIG_HOME/Quillon/QN40.ini. ORVANTA_REGISTRY_DIR points both scopes at
// DIR/machine/QN40.ini and DIR/user/QN40.ini. Sections are key paths such as
// "Database\List\MAIN"; an empty section is the area itself. Failures never raise: a
// missing section or value gives the default.
class TQN40Reg {
public:
    TQN40Reg();

    bool usesMachineScope() const { return m_machineScope; }
    QString fileName() const { return m_file; }

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    void writeInteger(const QString& section, const QString& key, int value);
    double readFloat(const QString& section, const QString& key) const;
    void writeFloat(const QString& section, const QString& key, double value);
    void deleteKey(const QString& section, const QString& key);
    void deleteSection(const QString& section);
    QStringList GetValueNames(const QString& section) const;
    QStringList GetKeyNames(const QString& section) const;

    QString lastUsedDB() const;
    void setLastUsedDB(const QString& name);
    QString lastUser() const;
    void setLastUser(const QString& name);
    QString getLastUsedDBPath(bool server) const;
    int getDBDetails(QStringList& list, const QString& separator, const QString& defaultDatabase) const;
    QString GetCommandSequence(const QString& moduleName = QString());
    void SetCommandSequence(const QString& target, const QString& command);

    // The two scope files, for tests and diagnostics.
    static QString machineFile();
    static QString userFile();

private:
    QString m_file;
    bool m_machineScope = false;
};
