#pragma once

#include <QString>

// Sends a file to the maker's transfer server for review: an upload to the configured address
// (an https://, ftp:// or sftp:// folder address ending in "/"), signed on with the site's
// transfer account. The password is never logged or shown.
namespace ReviewTransfer {

struct Account {
    QString url;
    QString user;
    QString password;
};

// The account of the site settings ([Transfer] Url, User, Password).
Account siteAccount();

// Uploads `file` as `remoteName` into the account's folder. Empty on success, else why not,
// without the password.
QString upload(const QString& file, const QString& remoteName, const Account& account);

} // namespace ReviewTransfer
