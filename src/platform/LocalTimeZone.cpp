/*
 * Points TZ at the system's zone file unless TZ is already set, even to empty.
 */
#include "platform/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

void LocalTimeZone::readOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
