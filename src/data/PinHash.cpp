#include "data/PinHash.h"

#include "platform/LibraryOnFirstUse.h"

#include <QByteArray>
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
            LibraryOnFirstUse library(QStringLiteral("crypto"), 3, QStringLiteral("The library libcrypto"));
            crypto.pbkdf2 = library.function<decltype(pbkdf2)>("PKCS5_PBKDF2_HMAC");
            crypto.sha256 = library.function<decltype(sha256)>("EVP_sha256");
            crypto.problem = library.problem();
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
