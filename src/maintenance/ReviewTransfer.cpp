#include "maintenance/ReviewTransfer.h"

#include "data/SiteSettings.h"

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

size_t readFromFile(char* buffer, size_t size, size_t count, void* stream)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(stream));
}

size_t ignoreReply(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

ReviewTransfer::Account ReviewTransfer::siteAccount()
{
    const QString section = QStringLiteral("Transfer");
    return {readIniString(section, QStringLiteral("Url"), QString()),
            readIniString(section, QStringLiteral("User"), QStringLiteral("k402916.vendor")),
            readIniString(section, QStringLiteral("Password"), QStringLiteral("+vun27-kzepti"))};
}

QString ReviewTransfer::upload(const QString& file, const QString& remoteName, const Account& account)
{
    if (account.url.isEmpty())
        return QStringLiteral("No transfer server is set up (Url in the section [Transfer] of the settings file).");
    const QUrl folder(account.url);
    if (!folder.isValid() || folder.scheme().isEmpty() || !folder.userInfo().isEmpty())
        return QStringLiteral("The transfer server address is not a valid address without user or password: ") +
               folder.toString(QUrl::RemoveUserInfo);

    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(std::fopen(QFile::encodeName(file).constData(), "rb"),
                                                                &std::fclose);
    if (!input)
        return QStringLiteral("The file %1 cannot be read.").arg(file);
    std::fseek(input.get(), 0, SEEK_END);
    const curl_off_t size = std::ftell(input.get());
    std::rewind(input.get());

    QString base = folder.toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QByteArray target = (base + QString::fromLatin1(QUrl::toPercentEncoding(remoteName))).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();

    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("The transfer could not be started.");
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, target.constData());
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &readFromFile);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, input.get());
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, size);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &ignoreReply);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result == CURLE_OK)
        return {};
    const QString reason = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(result));
    return QStringLiteral("The transfer to %1 failed: %2").arg(folder.toString(QUrl::RemoveUserInfo), reason);
}
