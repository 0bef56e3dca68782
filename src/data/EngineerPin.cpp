#include "data/EngineerPin.h"

#include "platform/AppPaths.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <stdexcept>

QString EngineerPin::keptFile() { return AppPaths::programFolder() + QStringLiteral("EngineerPin"); }

QString EngineerPin::makeAndKeep()
{
    const QString pin = QStringLiteral("*%1#").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    keep(pin);
    return pin;
}

void EngineerPin::keep(const QString& pin)
{
    QSaveFile file(keptFile());
    // Written whole or not at all, readable by the site's user alone from the first byte.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write((pin + QLatin1Char('\n')).toLatin1()) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("The engineer PIN cannot be written to %1: %2")
                                     .arg(keptFile(), file.errorString())
                                     .toStdString());
}

QString EngineerPin::kept()
{
    QFile file(keptFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}
