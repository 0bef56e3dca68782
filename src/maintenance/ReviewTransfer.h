#pragma once

#include <QString>

// Sends a file to the maker's transfer server for review: an upload to the configured address,
// signed on with the site's transfer account. Only encrypted transfers are made: https://,
// ftps:// (FTP that must switch to TLS before signing on) and sftp:// (to a server whose host key
// matches the one set up); any other address is refused before a connection is made. The
// password is never logged or shown.
namespace ReviewTransfer {

struct Account {
    QString url;
    QString user;
    QString password;
    QString hostKey; // sftp: the server key's SHA-256 fingerprint, "SHA256:..." as ssh shows it
    QString caFile;  // https/ftps: certificates to trust besides the system's, if any
};

// The account of the site settings ([Transfer] Url, User, Password, HostKey, CaFile).
Account siteAccount();

// Uploads `file` as `remoteName` into the account's folder. Empty on success, else why not,
// without the password.
QString upload(const QString& file, const QString& remoteName, const Account& account);

} // namespace ReviewTransfer
