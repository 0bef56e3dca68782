#pragma once

#include <QString>
#include <exception>
#include <string>

// The private Firebird server that scripts/firebird-server.sh starts for the multi-till tests:
// an instance of its own on the loopback address, beside any server the machine runs.
namespace TestServer {

// "localhost/PORT", from ORVANTA_TEST_SERVER (default "localhost/3051").
QString host();

// The SYSDBA password of the test server, from ORVANTA_TEST_SERVER_PASSWORD.
QString password();

// The name of a database or data folder on the test server: "localhost/PORT:" + `path`.
QString on(const QString& path);

// Creates a site's main database on the server in `folder` (opened to the server's own user
// first) and returns its name; throws when there is no server. With `withAdmin`, its admin
// database too, as a till's data module needs.
QString createSite(const QString& folder, bool withAdmin = false);

// What a test says when the server is not there.
std::string missingServer(const std::exception& error);

} // namespace TestServer
