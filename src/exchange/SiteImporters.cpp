/*
 * Registers one importer per file type on the update check; each lambda keeps its own copy of the
 * connection or folder it needs and hands the file on to the import function for its type.
 */
#include "exchange/SiteImporters.h"

#include "data/Sql.h"
#include "exchange/CatalogueImport.h"
#include "exchange/TillOrderImport.h"
#include "exchange/UpdateCheck.h"
#include "exchange/VatAndOperatorImport.h"

#include <QFileInfo>
#include <memory>

void addSiteImporters(UpdateCheck& check, const QSqlDatabase& db, const QString& glyphFolder,
                      std::function<QString()> pinSalt)
{
    check.addImporter(QStringLiteral("VATCodes"),
                      [db](const QDomDocument& doc, const QString&) { ImportVATCodesFile(db, doc); });
    check.addContentImporter(
        QStringLiteral("Products"), [db, glyphFolder](const QByteArray& content, const QString& file) {
            ImportProductFile(db, content, QFileInfo(file).absolutePath() + QLatin1Char('/'), glyphFolder);
        });
    check.addImporter(QStringLiteral("Operators"), [db, pinSalt](const QDomDocument& doc, const QString&) {
        ImportOperatorFile(db, doc, pinSalt());
    });
    check.addSharingImporter(QStringLiteral("TilloraTransaction"), [db, &check]() -> UpdateCheck::Importer {
        // Prepared once for the files of one transaction, where statements live.
        auto statements = std::make_shared<PreparedStatements>(db);
        return [statements, &check](const QDomDocument& doc, const QString& file) {
            const TProcessedFileStatus status = ImportTilloraTransaction(*statements, doc, file);
            // Moving a file cannot be rolled back, so it waits for the commit. The check empties
            // this queue whenever it starts the transaction again, so only the run that commits
            // archives the file, by the status that run gave.
            check.afterCommit([file, status] { ArchiveTillFile(file, status); });
        };
    });
}
