#pragma once

#include <QString>

// The private Firebird server that scripts/firebird-server.sh starts for the multi-till tests:
// an instance of its own on the loopback address, beside any server the machine runs.
namespace TestServer {

// "localhost/PORT", from ORVANTA_TEST_SERVER (default "localhost/3051").
QString host();

// The SYSDBA password of the test server, from ORVANTA_TEST_SERVER_PASSWORD.
QString password();

// The name of a database or data folder on the test server: "localhost/PORT:" + `path`.
QString on(const QString& path);

} // namespace TestServer
