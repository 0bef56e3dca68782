#pragma once

#include <QSqlDatabase>
#include <QString>

class UpdateCheck;

// Gives the update check the site's importers: VAT codes, the catalogue (its pictures go to
// `glyphFolder`), operators (PINs hashed with `pinSalt`) and till orders.
void addSiteImporters(UpdateCheck& check, const QSqlDatabase& db, const QString& glyphFolder, const QString& pinSalt);
