#include "exchange/SiteImporters.h"

#include "data/Sql.h"
#include "exchange/CatalogueImport.h"
#include "exchange/TillOrderImport.h"
#include "exchange/UpdateCheck.h"
#include "exchange/VatAndOperatorImport.h"

#include <QFileInfo>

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
    check.addImporter(QStringLiteral("TilloraTransaction"), [db, &check](const QDomDocument& doc, const QString& file) {
        PreparedStatements statements(db); // a file is one transaction, and statements live in one
        const TProcessedFileStatus status = ImportTilloraTransaction(statements, doc, file);
        check.afterCommit([file, status] { ArchiveTillFile(file, status); });
    });
}
