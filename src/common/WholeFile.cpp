/*
 * Takes the content through a temporary neighbour file; each failing step leaves through one
 * lambda that removes it.
 */
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool writeWholeFile(const QString& path, const QByteArray& content, QString* error)
{
    // Beside the target, because rename cannot cross file systems.
    const QString part = path + QStringLiteral(".part");
    auto fail = [&](const QString& reason) {
        QFile::remove(part);
        if (error)
            *error = reason;
        return false;
    };
    {
        QFile file(part);
        // Unbuffered, so the bytes have reached the system before fsync asks for them on disk.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return fail(file.errorString());
        if (file.write(content) != content.size())
            return fail(file.errorString());
        if (::fsync(file.handle()) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        file.close();
    }
    // Checked before the rename, while an older file is still in place.
    if (QFileInfo(part).size() != content.size())
        return fail(QStringLiteral("the file came out short"));
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}
