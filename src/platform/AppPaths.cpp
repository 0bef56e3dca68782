/*
 * Works out which folder and program name the rest of the program uses, from two process-wide
 * strings that start empty. While a string is empty, the value is derived from the running
 * executable; setting it overrides that.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// A function-local static is made at first use, so it is ready however early a caller asks.
QString& siteFolder()
{
    static QString folder;
    return folder;
}
QString& nameOverride()
{
    static QString name;
    return name;
}
} // namespace

void AppPaths::initialise(int argc, char** argv)
{
    QString site = qEnvironmentVariable("ORVANTA_SITE");
    // Stops one short of the end so that a value follows each name tested; a repeated --site lets
    // the last one win over the environment.
    for (int i = 1; i + 1 < argc; ++i)
        if (QLatin1String(argv[i]) == QLatin1String("--site"))
            site = QString::fromLocal8Bit(argv[i + 1]);
    setSiteFolder(site);
    // Programs started from here (the display companion) read the same site.
    if (!site.isEmpty())
        qputenv("ORVANTA_SITE", programFolder().toLocal8Bit());
}

void AppPaths::setSiteFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        siteFolder().clear();
        return;
    }
    QDir().mkpath(folder);
    // Made absolute now, so a later change of working directory does not move the site.
    siteFolder() = withSlash(QFileInfo(folder).absoluteFilePath());
}

QString AppPaths::executableFolder()
{
    // Qt knows the executable's folder only once the application object exists; until then the
    // current folder stands in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return withSlash(dir);
}

QString AppPaths::withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString AppPaths::programFolder() { return siteFolder().isEmpty() ? executableFolder() : siteFolder(); }

QString AppPaths::programName()
{
    if (!nameOverride().isEmpty())
        return nameOverride();
    return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                        : QStringLiteral("Orvanta");
}

void AppPaths::setProgramName(const QString& name) { nameOverride() = name; }
