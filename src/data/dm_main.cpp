#include "data/dm_main.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/AdminDatabaseCheck.h"
#include "data/EngineerPin.h"
#include "data/PinHash.h"
#include "data/SchemaUpdater.h"
#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/StallWatchdog.h"
#include "platform/AppPaths.h"
#include "platform/FirebirdAdmin.h"

#include <QFileInfo>
#include <cstdlib>

Tdm* dm = nullptr;

namespace {
// How long the first connection may take before the log and the terminal hear of it.
constexpr int kConnectStallMs = 15000;
// How long the message of a lost connection stays before the program ends by itself.
constexpr int kConnectionLostMessageSeconds = 15;

// Stops the timer for the duration of a tick and starts it again however the tick ends.
struct TimerPause {
    QTimer& timer;
    explicit TimerPause(QTimer& t) : timer(t) { timer.stop(); }
    // start() begins a full interval, so the next tick comes 5 seconds after this one ended, not
    // after it began.
    ~TimerPause() { timer.start(); }
};
} // namespace

Tdm::Tdm(QObject* parent) : Tdm(ConnectLater{}, parent) { connectDatabases(); }

Tdm::Tdm(ConnectLater, QObject* parent) : QObject(parent)
{
    dm = this;
    m_terminate = [](int code) { std::_Exit(code); };
    m_runSchemaUpdates = [this] {
        SchemaUpdater updater(conx(), SiteDatabases::open(QLatin1String(SiteDatabases::kAdminConnectionName),
                                                          m_settings.adminDatabase(), m_settings.databaseUser,
                                                          m_settings.databasePassword));
        updater.load();
        if (!updater.upToDate())
            updater.apply();
        conxAdmin().close();
        return true;
    };
    Sql::setConnectionLostHandler([this](const QString& message) { ConnectionLost(message); });
    m_timer1.setInterval(5000);
    connect(&m_timer1, &QTimer::timeout, this, &Tdm::Timer1Timer);

    const IniFile settingsFile(siteSettingsFile());
    m_settings = SiteSettings::read(settingsFile, AppPaths::programFolder());
    m_settingsProblem = settingsFile.problem();
    SetBranding(m_settings.branding);
    // The admin database is brought up to date beside the main connection, from now on where
    // the main database is there already; a new site's databases are made one after the other.
    const bool onServer = !FirebirdAdmin::splitDatabaseName(m_settings.mainDatabase()).host.isEmpty();
    if (m_settingsProblem.isEmpty() && (onServer || QFileInfo::exists(m_settings.mainDatabase())))
        startAdminCheck();
}

void Tdm::startAdminCheck() { m_adminCheck = std::make_unique<AdminDatabaseCheck>(m_settings, m_scripts); }

void Tdm::connectDatabases()
{
    try {
        // A settings file that cannot be read must not send the till to a new, empty database.
        if (!m_settingsProblem.isEmpty())
            throw DbError(QStringLiteral("The settings file %1 cannot be used: %2. Correct it or put back a good "
                                         "copy, then start the program again.")
                              .arg(siteSettingsFile(), m_settingsProblem));
        // The embedded engine can wait for ever on lock files left by a process that died
        // holding them: say so rather than hang silently.
        const StallWatchdog watchdog(kConnectStallMs, [database = m_settings.mainDatabase()](int elapsedMs) {
            const bool onServer = !FirebirdAdmin::splitDatabaseName(database).host.isEmpty();
            const QString advice =
                onServer ? QStringLiteral("Check that the database server is running and can be reached.")
                         : QStringLiteral("If no other Orvanta program is running, a program that ended abnormally "
                                          "may have left the database engine's lock files behind: end all Orvanta "
                                          "programs, delete the folder /tmp/firebird (or the folder named by "
                                          "FIREBIRD_LOCK) and start again.");
            const QString message = QStringLiteral("Connecting to %1 has taken %2 seconds. %3")
                                        .arg(database)
                                        .arg(elapsedMs / 1000)
                                        .arg(advice);
            ReportOut(message);
        });
        SiteDatabases::ensureMain(m_settings, m_scripts);
        if (!m_adminCheck)
            startAdminCheck();
        SiteDatabases::open(QLatin1String(SiteDatabases::kMainConnectionName), m_settings.mainDatabase(),
                            m_settings.databaseUser, m_settings.databasePassword);
    } catch (const std::exception& error) {
        AppException(QString::fromStdString(error.what()));
    }
    SiteDatabases::prepare(QLatin1String(SiteDatabases::kAdminConnectionName), m_settings.adminDatabase(),
                           m_settings.databaseUser, m_settings.databasePassword);

    m_nextCleanupDue = Clock::now().addSecs(60);
    m_logonType = ltNone;
    m_timer1.start();
}

// The timer stops first so that no tick meets a closed connection, and the handler is cleared
// because it captures this object.
Tdm::~Tdm()
{
    m_timer1.stop();
    Sql::setConnectionLostHandler({});
    for (const char* name : {SiteDatabases::kAdminConnectionName, SiteDatabases::kMainConnectionName}) {
        if (QSqlDatabase::contains(QLatin1String(name))) {
            // The temporary QSqlDatabase is gone at the end of this statement; removeDatabase
            // expects that no copy of the connection is still in use. Passing false avoids
            // reopening a closed connection just to close it.
            QSqlDatabase::database(QLatin1String(name), false).close();
            QSqlDatabase::removeDatabase(QLatin1String(name));
        }
    }
    if (dm == this)
        dm = nullptr;
}

// Passing false keeps Qt from silently opening a closed connection, so callers can test isOpen()
// on the result.
QSqlDatabase Tdm::conx() const
{
    return QSqlDatabase::database(QLatin1String(SiteDatabases::kMainConnectionName), false);
}

QSqlDatabase Tdm::conxAdmin() const
{
    return QSqlDatabase::database(QLatin1String(SiteDatabases::kAdminConnectionName), false);
}

// Emits the signal even when the value is unchanged.
void Tdm::SetBranding(int value)
{
    m_branding = value;
    Q_EMIT brandingChanged(value);
}

QString Tdm::pinSalt() const
{
    return Sql::scalar(conx(), QStringLiteral("select PIN_SALT from TB_SETUP where SETUP_ID = 1")).toString();
}

// Reads the salt from TB_SETUP on each call, so it needs an open main connection.
QString Tdm::storedPin(const QString& pin) const { return storedPinText(pin, pinSalt()); }

void Tdm::keepEngineerPinOwn(const QSqlDatabase& db, bool engineerExists, const QString& engineerStored,
                             QString& newEngineerPin)
{
    // A site that names its engineer PIN keeps it; any other gets its own, and one that still has
    // the documented default (made before sites had their own) loses it at this start.
    if (!m_settings.engineerPin.isEmpty())
        return;
    if (!engineerExists) {
        newEngineerPin = EngineerPin::makeAndKeep();
        ReportOut(QStringLiteral("The engineer PIN of this site is in %1 (readable by its user alone)")
                      .arg(EngineerPin::keptFile()));
        return;
    }
    // The stored form carries the salt it was made with.
    const QString salt = engineerStored.section(QLatin1Char('$'), 0, 0);
    if (!engineerStored.contains(QLatin1Char('$')) ||
        engineerStored != storedPinText(QLatin1String(EngineerPin::kDocumented), salt))
        return;
    Sql::exec(db,
              QStringLiteral("update TB_OPERATORS set PASS = :PASS where OP_TYPE = :T and OPTAG = 1 and "
                             "OPNAME = 'Engineer'"),
              {{"PASS", storedPin(EngineerPin::makeAndKeep())}, {"T", int(ltEngineer)}});
    ReportOut(QStringLiteral("The engineer PIN was the documented one; the site's own is now in %1 (readable by its "
                             "user alone)")
                  .arg(EngineerPin::keptFile()));
}

bool Tdm::PerformDBChecks(const std::function<bool()>& runUpdates)
{
    const QSqlDatabase db = conx();
    bool updatesWaiting = false;
    try {
        if (!db.isOpen())
            throw DbError(QStringLiteral("The database is not connected: ") + m_settings.mainDatabase());
        Transaction transaction(db);
        struct StartupOperator {
            int type;
            int tag;
            const char* name;
            QString pin;
        };
        StartupOperator startupOperators[] = {{ltEngineer, 1, "Engineer", m_settings.engineerPin},
                                              {ltPrepScreen, -1, "DISPLAY", m_settings.displayPin}};
        // What a start must find, asked in one statement: every statement costs a start its
        // own round through the engine. Each built-in operator is looked for by its own
        // identity: another operator of its type (one a file or a restored copy brought) never
        // stands in for it.
        QSqlQuery found = Sql::exec(
            db,
            QStringLiteral(
                "select\r\n"
                "  (select count(*) from TB_SETUP),\r\n"
                "  (select count(*) from TB_OPERATORS where OP_TYPE = :T0 and OPTAG = :TAG0 and OPNAME = :N0),\r\n"
                "  (select count(*) from TB_OPERATORS where OP_TYPE = :T1 and OPTAG = :TAG1 and OPNAME = :N1),\r\n"
                "  (select 1 from rdb$database where exists(select 1 from TB_PRODUCTS)),\r\n"
                "  (select DB_VERSION from TB_SETUP where SETUP_ID = 1),\r\n"
                "  rdb$description,\r\n"
                "  (select max(PASS) from TB_OPERATORS where OP_TYPE = :T0 and OPTAG = :TAG0 and OPNAME = :N0)\r\n"
                "from rdb$database"),
            {{"T0", startupOperators[0].type},
             {"TAG0", startupOperators[0].tag},
             {"N0", QString::fromLatin1(startupOperators[0].name)},
             {"T1", startupOperators[1].type},
             {"TAG1", startupOperators[1].tag},
             {"N1", QString::fromLatin1(startupOperators[1].name)}});
        found.next();
        // A database a creation on a server left unfinished is never used.
        SiteDatabases::checkFinished(m_settings.mainDatabase(), found.value(5).toString());
        const bool hasSetup = found.value(0).toInt() > 0;
        const bool hasOperator[] = {found.value(1).toInt() > 0, found.value(2).toInt() > 0};
        const bool hasProducts = !found.value(3).isNull();
        const int version = hasSetup ? found.value(4).toInt() : 0;
        const QString engineerStored = found.value(6).toString();
        found.finish();
        keepEngineerPinOwn(db, hasOperator[0], engineerStored, startupOperators[0].pin);

        if (!hasSetup)
            Sql::exec(db, QStringLiteral("insert into TB_SETUP (SETUP_ID, SITE_ID, DB_VERSION) values (1, 0, 0)"));
        for (int i = 0; i < 2; ++i)
            if (!hasOperator[i])
                Sql::exec(db,
                          QStringLiteral("insert into TB_OPERATORS (OPID, OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE, "
                                         "CREATED) values (next value for GEN_OPID, :TAG, :NAME, :PASS, :TYPE, 'Y', "
                                         "'now')"),
                          {{"TAG", startupOperators[i].tag},
                           {"NAME", QString::fromLatin1(startupOperators[i].name)},
                           {"PASS", storedPin(startupOperators[i].pin)},
                           {"TYPE", startupOperators[i].type}});
        if (!hasProducts) {
            const QString insertProduct =
                QStringLiteral("insert into TB_PRODUCTS (PID, SKU, PTYPE, PRICE, DESCRIPTION, "
                               "IS_ACTIVE)\r\n values (:OPT, 0, 0, 0, :DSC, 'Y')");
            Sql::exec(db, insertProduct, {{"OPT", 1}, {"DSC", QStringLiteral("Sit In")}});
            Sql::exec(db, insertProduct, {{"OPT", 2}, {"DSC", QStringLiteral("Take Out")}});
            if (Sql::scalar(db, QStringLiteral("select gen_id(GEN_PID, 0) from rdb$database")).toLongLong() < 2)
                Sql::exec(db, QStringLiteral("alter sequence GEN_PID restart with 2"));
        }
        transaction.commit();
        updatesWaiting = m_adminCheck->newestVersion() > version;
        // A database a newer program updated holds what this one does not know: it is never
        // used by an older program, nor updated "back".
        const int known = m_scripts.isEmpty() ? 0 : m_scripts.last().version;
        m_databaseTooNew = version > known;
        if (m_databaseTooNew) {
            const QString refusal =
                QStringLiteral("This Orvanta (version %1) knows the database up to schema #%2, but the database %3 "
                               "is at schema #%4: a newer Orvanta has updated it. Install that newer version again; "
                               "this one does not start.")
                    .arg(QStringLiteral(ORVANTA_VERSION))
                    .arg(known)
                    .arg(m_settings.mainDatabase())
                    .arg(version);
            ReportOut(refusal);
            DlgError(refusal);
            return false;
        }
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
        return false;
    }
    const std::function<bool()>& runner = runUpdates ? runUpdates : m_runSchemaUpdates;
    const bool ready = !updatesWaiting || !runner || runner();
    if (ready) {
        // The PIN pad's count of wrong PINs at this till, as the database keeps it.
        try {
            m_pinThrottle.attach(db, m_settings.tillName, Clock::now());
        } catch (const std::exception& error) {
            DebugOut(QStringLiteral("The count of wrong PINs could not be read: ") +
                         QString::fromStdString(error.what()),
                     0);
        }
    }
    return ready;
}

void Tdm::Timer1Timer()
{
    TimerPause pause(m_timer1);
    DebugOut(QStringLiteral("Inside Timer"), 1);
    // A till left at its PIN pad learns of a server that went away now, not at the next PIN:
    // the lost connection is handled as any other (message, then the program ends).
    try {
        Sql::scalar(conx(), QStringLiteral("select 1 from RDB$DATABASE"));
    } catch (const std::exception& error) {
        DebugOut(QStringLiteral("Database check failed: ") + QString::fromStdString(error.what()), 0);
        return;
    }
    const QDateTime now = Clock::now();
    if (!(now > m_nextCleanupDue)) {
        DebugOut(QStringLiteral("Cleanup not due yet"), 1);
        return;
    }
    DebugOut(QStringLiteral("cleanup due"), 1);
    const int seconds = cancelTransactionAfterSeconds();
    if (seconds > 0) {
        DebugOut(QStringLiteral("Cleanup started"), 1);
        const QSqlDatabase db = conx();
        try {
            Transaction transaction(db);
            const char* statements[] = {
                "update TB_TRANSACTIONS set STATUS = 99\r\n where STATUS < 10 and STARTED <= :STIME",
                "update TB_TRANSACTIONS set STATUS = 20\r\n where STATUS between 10 and 19 and STARTED <= :STIME",
                "update TB_TRANSACTIONS set STATUS = 30\r\n where STATUS in (31,32) and STARTED <= :STIME",
            };
            for (const char* statement : statements)
                Sql::exec(db, QLatin1String(statement), {{"STIME", makeSQLTime(Clock::now().addSecs(-seconds))}});
            transaction.commit();
        } catch (const std::exception& error) {
            DebugOut(QStringLiteral("Clearout failed: ") + QString::fromStdString(error.what()), 0);
        }
    }
    m_nextCleanupDue = Clock::now().addSecs(300);
    DebugOut(QStringLiteral("next cleanup due: ") + makeSQLTime(m_nextCleanupDue), 0);
}

void Tdm::AppException(const QString& message)
{
    DebugOut(QStringLiteral("Unhandled exception: ") + message, 0);
    DlgError(message);
}

void Tdm::ConnectionLost(const QString& message)
{
    DebugOut(QStringLiteral("Database connection lost: ") + message, 0);
    // Nobody may be at the till: the message closes by itself, and a kiosk session starts the
    // program again, which then waits for the server.
    DlgErrorFor(QStringLiteral("The connection to the database has been lost. The program will shut down."),
                kConnectionLostMessageSeconds);
    m_terminate(0);
}
