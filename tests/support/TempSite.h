#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

class Tdm;
class QSqlDatabase;

// A site in a temporary folder: its own settings file, registry files and embedded databases.
// Creating the data module creates the site's databases on first use.
class TempSite {
public:
    TempSite();
    ~TempSite();

    QString folder() const; // ends with "/"
    QString settingsFile() const;
    void writeSettings(const QString& iniText) const;

    // Creates the data module (which creates the databases) and runs the start-up checks.
    Tdm& start(bool performChecks = true);
    Tdm& dm() { return *m_dm; }
    void stop();
    QSqlDatabase db() const;
    // Puts an update script into the started site's admin database, as a newer program would.
    void addUpdateScript(int version, const QString& sql) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Tdm> m_dm;
};

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Folder for pictures and files a person may want to look at after a test run.
QString artifactFolder();
