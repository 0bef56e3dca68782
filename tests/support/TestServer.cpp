/*
 * Reads the environment at each call, taking an unset or empty variable as the default; on()
 * gives, for example, "localhost/3051:/data/site" for "/data/site".
 */
#include "TestServer.h"

namespace TestServer {

QString host()
{
    const QString host = qEnvironmentVariable("ORVANTA_TEST_SERVER");
    return host.isEmpty() ? QStringLiteral("localhost/3051") : host;
}

QString password()
{
    const QString password = qEnvironmentVariable("ORVANTA_TEST_SERVER_PASSWORD");
    return password.isEmpty() ? QStringLiteral("orvanta-test") : password;
}

QString on(const QString& path) { return host() + QLatin1Char(':') + path; }

} // namespace TestServer
