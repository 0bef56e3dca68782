#pragma once

#include "data/PinThrottle.h"
#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/u_const.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>
#include <memory>

class AdminDatabaseCheck;

// The data module: the one shared service object of the main program. It reads the site
// settings, owns the connections to the main database (conx) and the admin database
// (conxAdmin), performs the start-up checks, and runs the cleanup of stale orders.
class Tdm : public QObject {
    Q_OBJECT
public:
    // Reads the settings file, creates a new site's databases and connects conx. A failure to
    // connect goes to AppException; conx then stays closed and PerformDBChecks fails.
    explicit Tdm(QObject* parent = nullptr);
    // Reads the settings file and starts the admin database's check (which also loads the
    // database engine) on a thread of its own; connectDatabases() does the rest. The program
    // shows its window in between.
    struct ConnectLater {};
    explicit Tdm(ConnectLater, QObject* parent = nullptr);
    // The rest of what the first constructor does, for one made with ConnectLater.
    void connectDatabases();
    ~Tdm() override;

    const SiteSettings& settings() const { return m_settings; }
    QSqlDatabase conx() const;
    QSqlDatabase conxAdmin() const;

    TLogonType LogonType() const { return m_logonType; }
    void SetLogonType(TLogonType value) { m_logonType = value; }
    int Branding() const { return m_branding; }
    void SetBranding(int value);

    // Start-up rows (a database whose creation was cut short is refused, and so is one of a
    // newer schema than this program's scripts reach), then the schema update runner (or
    // `runUpdates` in its place); false means the program must end.
    bool PerformDBChecks(const std::function<bool()>& runUpdates = {});
    // What runs the schema updates at a start; returns "the start goes on".
    void setSchemaUpdateRunner(std::function<bool()> runner) { m_runSchemaUpdates = std::move(runner); }
    // The last PerformDBChecks failed because the database is newer than this program: starting
    // again cannot help.
    bool databaseTooNew() const { return m_databaseTooNew; }

    // The site's salt for operator PIN hashes, and the stored form of a PIN.
    QString pinSalt() const;
    QString storedPin(const QString& pin) const;
    // The PIN pad's wait after wrong PINs, kept while the program runs.
    PinThrottle& pinThrottle() { return m_pinThrottle; }

    // One tick of the cleanup timer (also run on request by the staff board).
    void Timer1Timer();
    QTimer& Timer1() { return m_timer1; }
    QDateTime nextCleanupDue() const { return m_nextCleanupDue; }

    // Shows an error that nothing else caught.
    void AppException(const QString& message);
    // How the process ends on a lost connection (tests replace it).
    void setTerminator(std::function<void(int)> terminate) { m_terminate = std::move(terminate); }
    // Tells the user the connection is gone and ends the process: every database error on a
    // connection the engine says is gone comes here, caught by a screen or not.
    void ConnectionLost(const QString& message);

Q_SIGNALS:
    void brandingChanged(int branding);

private:
    void startAdminCheck();

    SiteSettings m_settings;
    QString m_settingsProblem; // why the settings file cannot be used, if it cannot
    const QList<ShippedScript> m_scripts = SiteDatabases::shippedScripts(); // the updates this build carries
    TLogonType m_logonType = ltNone;
    int m_branding = btQuillon;
    QDateTime m_nextCleanupDue;
    QTimer m_timer1;
    std::unique_ptr<AdminDatabaseCheck> m_adminCheck;
    // Gives a new site's engineer (none yet: `engineerExists` false) its own PIN into
    // `newEngineerPin`, and an engineer that still has the documented PIN a PIN of the site's own.
    void keepEngineerPinOwn(const QSqlDatabase& db, bool engineerExists, const QString& engineerStored,
                            QString& newEngineerPin);

    std::function<bool()> m_runSchemaUpdates;
    bool m_databaseTooNew = false;
    std::function<void(int)> m_terminate;
    PinThrottle m_pinThrottle;
};

// The instance, created first at program start and alive until the program ends.
extern Tdm* dm;
