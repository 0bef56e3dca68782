// Prepares a site from the command line: creates its databases when missing (with --create
// also in a configured folder or on a server, where the program itself never creates one); with
// --load FILE runs a "^"-separated SQL script (such as the demo catalogue) into a site whose
// catalogue is still empty; with --operators FILE adds the operators listed there, a line
// NAME:PIN:TYPE each, unless one of that name exists (the PIN is stored hashed like every
// other); FILE is "-" for standard input, or a file only its owner can read, so that no PIN
// shows on a command line or in a readable file; with --audit proves the site's books
// (DayAudit): one line per breach and exit status 1, or none. --help lists the options; an
// unknown option or a missing value is a usage error (exit status 2), and nothing is made
// without --site (or ORVANTA_SITE).
#include "common/IniFile.h"
#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "dayend/DayAudit.h"
#include "maintenance/SchemaUpdateRun.h"
#include "platform/AppPaths.h"
#include "platform/FileModes.h"
#include "platform/LocalTimeZone.h"
#include "platform/ProductFamily.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool createMissingDatabases()
{
    const SiteSettings settings = SiteSettings::read(IniFile(siteSettingsFile()), AppPaths::programFolder());
    const FirebirdAdmin::Credentials credentials{settings.databaseUser, settings.databasePassword};
    try {
        if (!SiteDatabases::exists(settings.mainDatabase(), credentials))
            SiteDatabases::createMain(settings.mainDatabase(), credentials, SiteDatabases::shippedScripts());
        if (!SiteDatabases::exists(settings.adminDatabase(), credentials))
            SiteDatabases::createAdmin(settings.adminDatabase(), credentials);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The site's databases could not be created: %s\n", error.what());
        return false;
    }
    return true;
}

// The operator lines of `source`: standard input for "-", else a file that belongs to this user
// and that nobody else can read (it holds PINs).
bool readOperators(const QString& source, QStringList& operators, QString& problem)
{
    QFile file;
    if (source == QLatin1String("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            problem = QStringLiteral("Standard input cannot be read.");
            return false;
        }
    } else {
        file.setFileName(source);
        struct stat st {};
        if (::stat(QFile::encodeName(source).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            problem = QStringLiteral("No operator file %1.").arg(source);
            return false;
        }
        if (st.st_uid != ::getuid() || (st.st_mode & 0077) != 0) {
            problem = QStringLiteral("The operator file %1 holds PINs: it must be yours and readable by you "
                                     "only (chmod 600).")
                          .arg(source);
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("The operator file %1 cannot be read.").arg(source);
            return false;
        }
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            operators << line.trimmed();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    LocalTimeZone::readOnce();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    FileModes::keepSiteFilesPrivate();

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Prepares an Orvanta site: creates its databases, loads a catalogue script, adds operators, "
                       "audits its books."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption siteOption(
        QStringLiteral("site"), QStringLiteral("The site's folder (else ORVANTA_SITE)."), QStringLiteral("DIR"));
    const QCommandLineOption createOption(
        QStringLiteral("create"), QStringLiteral("Create the site's databases where they are missing, also in a "
                                                 "configured folder or on a server."));
    const QCommandLineOption loadOption(QStringLiteral("load"),
                                        QStringLiteral("Run a ^-separated SQL script (such as the demo catalogue) into "
                                                       "a site whose catalogue is still empty."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption operatorsOption(
        QStringLiteral("operators"),
        QStringLiteral("Add the operators listed in FILE, a line NAME:PIN:TYPE each; - for standard input. The "
                       "file must be readable by its owner only."),
        QStringLiteral("FILE"));
    const QCommandLineOption auditOption(QStringLiteral("audit"),
                                         QStringLiteral("Prove the site's books: one line per breach, exit status 1."));
    options.addOptions({siteOption, createOption, loadOption, operatorsOption, auditOption});
    if (app.arguments().contains(QStringLiteral("--operator"))) {
        std::fprintf(stderr, "PINs are not taken on the command line, where every user of the machine can read "
                             "them: list the operators with --operators FILE (or - for standard input), a line "
                             "NAME:PIN:TYPE each.\n");
        return 2;
    }
    // Every problem with the command line is a usage error (status 2); --help and --version end here.
    if (!options.parse(app.arguments())) {
        std::fprintf(stderr, "%s\n%s", qPrintable(options.errorText()), qPrintable(options.helpText()));
        return 2;
    }
    if (options.isSet(QStringLiteral("help")))
        options.showHelp(0);
    if (options.isSet(QStringLiteral("version")))
        options.showVersion();
    if (!options.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "Unexpected argument: %s\n%s", qPrintable(options.positionalArguments().first()),
                     qPrintable(options.helpText()));
        return 2;
    }
    // Nothing is made in the program's own folder by accident.
    if (!options.isSet(siteOption) && qEnvironmentVariable("ORVANTA_SITE").isEmpty()) {
        std::fprintf(stderr, "No site: give --site DIR (or set ORVANTA_SITE).\n");
        return 2;
    }
    AppPaths::initialise(argc, argv);
    AppPaths::setProgramName(QStringLiteral("Orvanta")); // the site's own settings file
    ProductFamily::InitUUtils();
    const QString script = options.value(loadOption);
    const bool create = options.isSet(createOption), audit = options.isSet(auditOption);
    QStringList operators;
    if (options.isSet(operatorsOption)) {
        QString problem;
        if (!readOperators(options.value(operatorsOption), operators, problem)) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 2;
        }
    }

    if (create && !createMissingDatabases())
        return 1;
    Tdm data;
    // An older site is updated as a till's start updates it: backup first, outcome on stderr.
    data.setSchemaUpdateRunner(SchemaUpdateRun::atStart);
    if (!data.PerformDBChecks()) {
        std::fprintf(stderr, "The site's databases could not be prepared (see its log).\n");
        return 1;
    }
    try {
        const QSqlDatabase db = data.conx();
        for (const QString& entry : operators) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            const int type = parts.size() == 3 ? parts[2].toInt() : 0;
            if (type < 1 || type > 5 || parts[0].isEmpty() || parts[1].isEmpty()) {
                std::fprintf(stderr, "Not an operator (NAME:PIN:TYPE, type 1-5): %s\n", qPrintable(entry));
                return 1;
            }
            if (Sql::scalar(db, QStringLiteral("select count(*) from TB_OPERATORS where OPNAME = :N"),
                            {{"N", parts[0]}})
                    .toInt() == 0)
                Sql::exec(db,
                          QStringLiteral("insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                                         "values (0, :N, :P, :T, 'Y')"),
                          {{"N", parts[0]}, {"P", data.storedPin(parts[1])}, {"T", type}});
        }
        if (audit) {
            const QStringList breaches =
                DayAudit::breaches(db, data.settings().localDataFolder + QStringLiteral("DAYEND/"));
            for (const QString& breach : breaches)
                std::printf("%s\n", qPrintable(breach));
            if (!breaches.isEmpty())
                return 1;
            std::printf("Day audit: the books hold.\n");
        }
        if (script.isEmpty())
            return 0;
        if (Sql::scalar(db, QStringLiteral("select count(*) from TB_DEPARTMENTS")).toInt() > 0) {
            std::printf("The site already has a catalogue; %s was not loaded.\n", qPrintable(script));
            return 0;
        }
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Cannot read %s\n", qPrintable(script));
            return 1;
        }
        Transaction transaction(db);
        SiteDatabases::runScript(db, QString::fromUtf8(file.readAll()));
        transaction.commit();
        std::printf("Loaded %s: %d departments, %d products.\n", qPrintable(script),
                    Sql::scalar(db, QStringLiteral("select count(*) from TB_DEPARTMENTS")).toInt(),
                    Sql::scalar(db, QStringLiteral("select count(*) from TB_PRODUCTS where PID > 2")).toInt());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
