/*
 * Names databases on the private Firebird server and creates a site's files there through
 * SiteDatabases, with host and password read afresh from the environment at each call.
 */
#include "TestServer.h"

#include "data/SiteDatabases.h"

#include <QFile>

namespace TestServer {

QString host()
{
    const QString host = qEnvironmentVariable("ORVANTA_TEST_SERVER");
    // An unset variable and an empty one both give the default.
    return host.isEmpty() ? QStringLiteral("localhost/3051") : host;
}

QString password()
{
    const QString password = qEnvironmentVariable("ORVANTA_TEST_SERVER_PASSWORD");
    return password.isEmpty() ? QStringLiteral("orvanta-test") : password;
}

QString on(const QString& path) { return host() + QLatin1Char(':') + path; }

QString createSite(const QString& folder, bool withAdmin)
{
    // Has to come before the databases are created, because the server process, not the test,
    // writes the files in this folder.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    const QString name = on(folder + QStringLiteral("/Orvanta.gdb"));
    const FirebirdAdmin::Credentials sysdba{QStringLiteral("SYSDBA"), password()};
    SiteDatabases::createMain(name, sysdba, SiteDatabases::shippedScripts());
    if (withAdmin)
        SiteDatabases::createAdmin(on(folder + QStringLiteral("/OVAdmin.gdb")), sysdba);
    return name;
}

std::string missingServer(const std::exception& error)
{
    return "No Firebird server for the multi-till tests on " + host().toStdString() +
           " (start it with scripts/firebird-server.sh start): " + error.what();
}

} // namespace TestServer
