/*
 * Finds the installation folder once and keeps it in a function-local static, which clientRoot
 * fills on first use if InitUUtils has not run yet. The data folder is not kept: it is worked out
 * from the settings area on every call.
 */
#include "platform/ProductFamily.h"

#include "platform/AppPaths.h"
#include "platform/QN40Registry.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString& root()
{
    static QString value;
    return value;
}

// The family's main program marks its installation folder.
const QLatin1String kFamilyMainProgram("QN40Main");

} // namespace

void ProductFamily::InitUUtils()
{
    QString folder = TQN40Reg().readString(QString(), QStringLiteral("ProgramFolder"));
    if (!QFileInfo::exists(AppPaths::withSlash(folder) + kFamilyMainProgram)) {
        folder = AppPaths::executableFolder();
        if (!QFileInfo::exists(AppPaths::withSlash(folder) + kFamilyMainProgram)) {
            QDir parent(folder);
            parent.cdUp();
            folder = parent.absolutePath();
        }
    }
    folder = AppPaths::withSlash(folder);
    QDir().mkpath(folder);
    root() = folder;
}

QString clientRoot()
{
    if (root().isEmpty())
        ProductFamily::InitUUtils();
    return root();
}

QString LastUsedGDBLocal() { return TQN40Reg().getLastUsedDBPath(false); }

QString DataFolder()
{
    // The path names the database file, so absolutePath drops its last part: /data/main.fdb gives
    // /data.
    const QString local = LastUsedGDBLocal();
    QString folder = local.isEmpty() ? AppPaths::programFolder() : QFileInfo(local).absolutePath();
    folder = AppPaths::withSlash(folder);
    QDir().mkpath(folder);
    return folder;
}
