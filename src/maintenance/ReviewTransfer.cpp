/*
 * Uploads one file with libcurl, which is loaded at run time, and reports the outcome as text that
 * is empty on success. The address and host key are checked first, then the file is opened, and
 * only then is the library loaded, so a wrong setting is reported without that cost. The transfer
 * itself is one blocking call that pulls the file through readFromFile and discards what the
 * server answers.
 */
#include "maintenance/ReviewTransfer.h"

#include "data/SiteSettings.h"
#include "platform/LibraryOnFirstUse.h"

#include <QFile>
#include <QUrl>
#include <cstdio>
#include <curl/curl.h>
#include <memory>

namespace {

// Long enough for a large database over a slow line, short enough to give up on a server that
// takes the connection and then says nothing.
constexpr long kConnectTimeoutSeconds = 20;
constexpr long kStalledSeconds = 60; // below 1 byte a second for this long: given up

// Returns 0 at the end of the file, which libcurl takes as the end of the upload.
size_t readFromFile(char* buffer, size_t size, size_t count, void* stream)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(stream));
}

// Claims the whole block as handled, since a smaller count would make libcurl abort the transfer.
// Without this callback the reply would be written to standard output.
size_t ignoreReply(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl and the libraries it brings (TLS, SSH, Kerberos, LDAP...) would cost every start of the
// program several milliseconds of loading; it is loaded the first time a file is sent instead.
struct Curl {
    // decltype takes only the type from curl's header and never evaluates the function, so these
    // pointers keep the right signatures without linking the program to libcurl.
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    QString problem; // why it could not be loaded, if it could not

    static const Curl& library()
    {
        // Runs once, even if several threads arrive together. The result is kept for the life of
        // the process, so a failed load is not tried again until the program restarts. The
        // pointers are used after the local loader object is gone, so the library has to stay
        // loaded beyond it.
        static const Curl loaded = [] {
            Curl curl;
            LibraryOnFirstUse library(QStringLiteral("curl"), 4, QStringLiteral("The transfer library libcurl"));
            curl.init = library.function<decltype(init)>("curl_easy_init");
            curl.setopt = library.function<decltype(setopt)>("curl_easy_setopt");
            curl.perform = library.function<decltype(perform)>("curl_easy_perform");
            curl.cleanup = library.function<decltype(cleanup)>("curl_easy_cleanup");
            curl.strerror = library.function<decltype(strerror)>("curl_easy_strerror");
            curl.problem = library.problem();
            return curl;
        }();
        return loaded;
    }
};

} // namespace

ReviewTransfer::Account ReviewTransfer::siteAccount()
{
    const QString section = QStringLiteral("Transfer");
    return {readIniString(section, QStringLiteral("Url"), QString()),
            readIniString(section, QStringLiteral("User"), QStringLiteral("k402916.vendor")),
            readIniString(section, QStringLiteral("Password"), QStringLiteral("+vun27-kzepti")),
            readIniString(section, QStringLiteral("HostKey"), QString()),
            readIniString(section, QStringLiteral("CaFile"), QString())};
}

QString ReviewTransfer::upload(const QString& file, const QString& remoteName, const Account& account)
{
    if (account.url.isEmpty())
        return QStringLiteral("No transfer server is set up (Url in the section [Transfer] of the settings file).");
    const QUrl folder(account.url);
    // Sign-on data belongs in the account's own fields, so an address carrying it is refused. The
    // messages strip that part, which keeps a password typed into the address off the screen.
    if (!folder.isValid() || folder.scheme().isEmpty() || !folder.userInfo().isEmpty())
        return QStringLiteral("The transfer server address is not a valid address without user or password: ") +
               folder.toString(QUrl::RemoveUserInfo);
    const QString scheme = folder.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("ftps") && scheme != QLatin1String("sftp"))
        return QStringLiteral("The transfer server address %1 would send the account and the data readable on the "
                              "way: only https://, ftps:// and sftp:// addresses are used.")
            .arg(folder.toString(QUrl::RemoveUserInfo));
    // The SHA-256 fingerprint as ssh shows it ("SHA256:" and base64), or the base64 alone.
    QString hostKey = account.hostKey.trimmed();
    // libcurl wants the base64 alone, so the seven characters of the prefix are cut: "SHA256:AbC"
    // becomes "AbC".
    if (hostKey.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive))
        hostKey = hostKey.mid(7);
    // The fingerprint option further down is set only when there is a key, so without this refusal
    // an sftp sign-on would go ahead with no fingerprint to compare.
    if (scheme == QLatin1String("sftp") && hostKey.isEmpty())
        return QStringLiteral("The sftp server's host key is not set up (HostKey in the section [Transfer] of the "
                              "settings file, its SHA-256 fingerprint): nothing was sent.");
    // `folder` keeps the address as configured for the messages; only this copy, used for the
    // connection, has its scheme changed.
    QUrl connectTo = folder;
    if (scheme == QLatin1String("ftps"))
        connectTo.setScheme(QStringLiteral("ftp")); // FTP on its usual port, switched to TLS before signing on

    // Declared before the curl handle, so on every return the handle is cleaned up first and the
    // file it reads from is closed after it.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(std::fopen(QFile::encodeName(file).constData(), "rb"),
                                                                &std::fclose);
    if (!input)
        return QStringLiteral("The file %1 cannot be read.").arg(file);
    // The size is the position at the end of the file; the rewind is needed so that the upload
    // starts at the first byte.
    std::fseek(input.get(), 0, SEEK_END);
    const curl_off_t size = std::ftell(input.get());
    std::rewind(input.get());

    // Without the closing slash the name would run into the last folder: "/in" and "a b" give
    // "/in/a%20b", not "/ina%20b". Percent-encoding also covers slashes in the name, so it stays a
    // single path segment.
    QString base = connectTo.toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QByteArray target = (base + QString::fromLatin1(QUrl::toPercentEncoding(remoteName))).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();

    const Curl& api = Curl::library();
    if (!api.problem.isEmpty())
        return api.problem;
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(api.init(), api.cleanup);
    if (!curl)
        return QStringLiteral("The transfer could not be started.");
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray key = hostKey.toLatin1();
    const QByteArray caFile = QFile::encodeName(account.caFile);
    api.setopt(curl.get(), CURLOPT_URL, target.constData());
    // Never anything but the encrypted protocols, not even by a redirect.
    api.setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,ftp,sftp");
    api.setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Demands TLS for both the control and the data connection, so the plain ftp scheme set above
    // fails rather than continuing unencrypted. The cast matters because setopt is variadic and
    // reads a long here.
    api.setopt(curl.get(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    api.setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    api.setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        api.setopt(curl.get(), CURLOPT_CAINFO, caFile.constData());
    if (!key.isEmpty())
        api.setopt(curl.get(), CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, key.constData());
    api.setopt(curl.get(), CURLOPT_USERNAME, user.constData());
    api.setopt(curl.get(), CURLOPT_PASSWORD, password.constData());
    api.setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    api.setopt(curl.get(), CURLOPT_READFUNCTION, &readFromFile);
    api.setopt(curl.get(), CURLOPT_READDATA, input.get());
    // This option reads a curl_off_t, the type `size` is declared with, so files beyond 2 GB fit.
    api.setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, size);
    api.setopt(curl.get(), CURLOPT_WRITEFUNCTION, &ignoreReply);
    // Turns HTTP answers of 400 and above into errors. As the reply is ignored, a refused upload
    // would otherwise count as a success.
    api.setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    api.setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Works together with the time below: only a stall ends the transfer, as no limit is set on
    // its total length.
    api.setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads.
    api.setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    api.setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode result = api.perform(curl.get());
    if (result == CURLE_OK)
        return {};
    // The buffer starts zeroed, so an empty one means libcurl left no details and the general text
    // for the code is used.
    const QString reason = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(api.strerror(result));
    return QStringLiteral("The transfer to %1 failed: %2").arg(folder.toString(QUrl::RemoveUserInfo), reason);
}
