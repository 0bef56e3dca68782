#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

class UpdateCheck;

// Gives the update check the site's importers: VAT codes, the catalogue (its pictures go to
// `glyphFolder`), operators (PINs hashed with the salt `pinSalt` gives, asked only when an
// operators file comes: most checks find nothing) and till orders.
void addSiteImporters(UpdateCheck& check, const QSqlDatabase& db, const QString& glyphFolder,
                      std::function<QString()> pinSalt);
