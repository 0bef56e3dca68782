#pragma once

#include <QDomDocument>
#include <QString>

class PreparedStatements;

// How a till order file ended.
enum TProcessedFileStatus { fsUnknown, fsEmpty, fsProcessed, fsInvalidFile, fsError };

// One order rung up on the till, from its file (`file`, the marked name in the import folder),
// inside the caller's transaction: the order with its service option and product lines (each
// product found by SKU or barcode, or created), paid at the till (status 31) or ordered (10).
// Everything is written under a savepoint: a file that fails writes nothing, and its failure is
// logged with its reason. A file imported before (the same till number and time) adds nothing:
// a file whose archiving was interrupted is read again safely. Throws only when another till
// changed the same rows first (the caller runs the file again); the file stays where it is.
// `statements`: prepared on the connection within the file's transaction.
TProcessedFileStatus ImportTilloraTransaction(PreparedStatements& statements, const QDomDocument& doc,
                                              const QString& file);

// Moves a till file, once its import has committed, under Processed/ or Failed/ of its folder
// (then yyyy/mm-Mmm/) by how it ended.
void ArchiveTillFile(const QString& file, TProcessedFileStatus status);
