/*
 * Starts a temporary site and runs the catalogue script on it in one transaction. Settings are
 * written before start(), so the file is there when the data module is created, and the script
 * needs the database that start() provides.
 */
#include "DemoSite.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"

#include <QFile>
#include <gtest/gtest.h>

DemoSite::DemoSite(const QString& settings)
{
    if (!settings.isEmpty())
        writeSettings(settings);
    start();
    QFile file(QStringLiteral(ORVANTA_SOURCE_DIR) + QStringLiteral("/db/demo/catalogue.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Transaction transaction(db());
    SiteDatabases::runScript(db(), QString::fromUtf8(file.readAll()));
    transaction.commit();
}

int DemoSite::productKey(int headOfficeNumber) const
{
    return Sql::scalar(db(), QStringLiteral("select PID from TB_PRODUCTS where SID = :S"), {{"S", headOfficeNumber}})
        .toInt();
}
