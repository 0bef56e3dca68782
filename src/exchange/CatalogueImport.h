#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// Head office's catalogue file ("Products"), imported inside the file's transaction (the
// caller commits, or rolls back when this throws): build-your-own groups, subgroups and their
// ingredients; plain ingredients under the inactive holder group 80000; departments with their
// products and each product's ingredient list (replaced, not merged). A "Full File" first
// deactivates the whole catalogue; every record it carries is written active. Button pictures
// a product names are moved from `importFolder` into `glyphFolder`. The file is read record by
// record (see XmlRecords): a catalogue at the import's size limit never stands in memory whole.
void ImportProductFile(const QSqlDatabase& db, const QByteArray& content, const QString& importFolder,
                       const QString& glyphFolder);
