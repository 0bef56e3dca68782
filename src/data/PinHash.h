#pragma once

#include <QString>

// Operator PINs are stored as a salted, slow hash (PBKDF2-HMAC-SHA256, hex). The same PIN and
// salt always give the same text, so logon can still find an operator by equality.
QString hashPin(const QString& pin, const QString& salt);

// The stored form of a PIN: "<salt>$<hash>". It carries the salt it was hashed with, so it can
// be checked on its own, whatever becomes of the site's setup row and its salt.
QString storedPinText(const QString& pin, const QString& salt);
