// One backup or restore of a database as a process of its own, for the tests that have it killed
// at a named step (ORVANTA_KILL_AT). The database account comes from ISC_USER and ISC_PASSWORD.
//   backup_worker backup DATABASE FILE
//   backup_worker restore FILE DATABASE
#include "maintenance/DatabaseBackup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != "backup" && args[1] != "restore")) {
        std::fprintf(stderr, "usage: backup_worker backup DATABASE FILE | restore FILE DATABASE\n");
        return 2;
    }
    const FirebirdAdmin::Credentials account{qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD")};
    try {
        if (args[1] == "backup")
            DatabaseBackup::backup(args[2], args[3], account, {});
        else
            DatabaseBackup::restore(args[2], args[3], account, {});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
