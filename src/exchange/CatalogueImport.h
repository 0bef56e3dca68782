#pragma once

#include <QDomDocument>
#include <QSqlDatabase>
#include <QString>

// Head office's catalogue file ("Products"), imported inside the file's transaction (the
// caller commits, or rolls back when this throws): build-your-own groups, subgroups and their
// ingredients; plain ingredients under the inactive holder group 80000; departments with their
// products and each product's ingredient list (replaced, not merged). A "Full File" first
// deactivates the whole catalogue; every record it carries is written active. Button pictures
// a product names are moved from `importFolder` into `glyphFolder`.
void ImportProductFile(const QSqlDatabase& db, const QDomDocument& doc, const QString& importFolder,
                       const QString& glyphFolder);
