#pragma once

#include <QString>

// Operator PINs are stored as a salted, slow hash (PBKDF2-HMAC-SHA256, hex). The same PIN and
// salt always give the same text, so logon can still find an operator by equality.
QString hashPin(const QString& pin, const QString& salt);
