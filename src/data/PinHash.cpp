#include "data/PinHash.h"

#include <QByteArray>
#include <QLibrary>
#include <openssl/evp.h>

#include <stdexcept>

namespace {

constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;

// libcrypto would cost every start of the program a millisecond of loading, though a start
// hashes no PIN before the pad is in view; it is loaded the first time a PIN is hashed instead.
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    QString problem; // why it could not be loaded, if it could not

    static const Crypto& library()
    {
        static const Crypto loaded = [] {
            Crypto crypto;
            QLibrary library(QStringLiteral("crypto"), 3);
            if (!library.load()) {
                crypto.problem = QStringLiteral("The library libcrypto cannot be loaded: ") + library.errorString();
                return crypto;
            }
            crypto.pbkdf2 = reinterpret_cast<decltype(pbkdf2)>(library.resolve("PKCS5_PBKDF2_HMAC"));
            crypto.sha256 = reinterpret_cast<decltype(sha256)>(library.resolve("EVP_sha256"));
            if (!crypto.pbkdf2 || !crypto.sha256)
                crypto.problem =
                    QStringLiteral("The library libcrypto is not the one expected: ") + library.errorString();
            return crypto;
        }();
        return loaded;
    }
};

} // namespace

QString hashPin(const QString& pin, const QString& salt)
{
    const Crypto& crypto = Crypto::library();
    if (!crypto.problem.isEmpty())
        throw std::runtime_error(crypto.problem.toStdString());
    const QByteArray password = pin.toUtf8();
    const QByteArray saltBytes = salt.toUtf8();
    unsigned char key[kKeyLength];
    if (crypto.pbkdf2(password.constData(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(saltBytes.constData()), int(saltBytes.size()), kIterations,
                      crypto.sha256(), kKeyLength, key) != 1)
        throw std::runtime_error("A PIN could not be hashed (libcrypto refused)");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), kKeyLength).toHex());
}

QString storedPinText(const QString& pin, const QString& salt) { return salt + QLatin1Char('$') + hashPin(pin, salt); }
