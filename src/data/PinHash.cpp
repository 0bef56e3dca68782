/*
 * Derives the hex hash of a PIN and joins it with its salt for storing.
 */
#include "data/PinHash.h"

#include <QByteArray>
#include <openssl/evp.h>

namespace {
// Changing this or the key length changes the hash of every PIN, so texts already stored would no
// longer match.
constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;
} // namespace

QString hashPin(const QString& pin, const QString& salt)
{
    const QByteArray password = pin.toUtf8();
    const QByteArray saltBytes = salt.toUtf8();
    unsigned char key[kKeyLength];
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(saltBytes.constData()), int(saltBytes.size()), kIterations,
                      EVP_sha256(), kKeyLength, key);
    // The 32 key bytes become 64 lower-case hex digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), kKeyLength).toHex());
}

QString storedPinText(const QString& pin, const QString& salt) { return salt + QLatin1Char('$') + hashPin(pin, salt); }
