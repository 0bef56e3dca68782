#pragma once

#include <QDomDocument>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class PreparedStatements;

// What a run of the update check shows: the progress window on a till, nothing in a test.
class UpdateProgress {
public:
    virtual ~UpdateProgress() = default;
    virtual void open(bool visible) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void setPosition(int percent) = 0;
    virtual void close() = 0;
    // Waits `ms` milliseconds with the screen kept alive: it repaints and its timers run.
    virtual void pause(int ms) = 0;
};

// Shows nothing: a check run where there is no screen to show it on (a benchmark, a test).
// Its pause still keeps events flowing.
class QuietProgress : public UpdateProgress {
public:
    void open(bool) override {}
    void setTitle(const QString&) override {}
    void addLine(const QString&) override {}
    void setPosition(int) override {}
    void close() override {}
    void pause(int ms) override;
};

// The exchange with head office and the till through folders under the local data folder:
// XML files waiting in IMPORT/ are imported oldest first, each in one database transaction
// (till order files several to a transaction, each under a savepoint of its own), and moved to
// IMPORT/Updates/ (a failed one stays as NAME.XML.1). A file whose import committed
// is remembered (the SHA-256 of its name, time and bytes) and never applied again, even when it could not be
// moved away (a newer file of its name is then imported beside it); button pictures in IMPORT/
// move to the glyph folder; paid notices (BARCODE.PAID) in Export/ (the folder of the order
// files, however the till spells it) mark their orders paid and move to Export/PAID/.
inline constexpr int kImportFileLimitMB = 16;
// A file is taken once it has been still this long (milliseconds).
inline constexpr int kImportSettleMs = 2000;

class UpdateCheck {
public:
    // Imports a loaded file (`file`: its marked name) inside the transaction the check opened;
    // throws to fail the file. An importer that archives the file itself removes it.
    using Importer = std::function<void(const QDomDocument& doc, const QString& file)>;
    // The same for an importer that reads the file's bytes itself (record by record): no
    // document of the whole file is built for it.
    using ContentImporter = std::function<void(const QByteArray& content, const QString& file)>;

    UpdateCheck(QSqlDatabase db, QString localDataFolder, QString glyphFolder);

    // The importer of files whose Header/FileType is `fileType` (compared exactly). A file of
    // another type is moved to Updates/ without being imported; one whose name starts with
    // "TL_" goes to the importer of "TilloraTransaction".
    void addImporter(const QString& fileType, Importer importer);
    void addContentImporter(const QString& fileType, ContentImporter importer);
    // An importer of files that may share a transaction (up to `filesPerTransaction` waiting
    // one after the other): `start` is called at the start of each transaction and gives the
    // importer for its files, which must roll back whatever a file of its own that fails wrote
    // and never throw for it (a throw rolls back all the transaction's files, which are then
    // imported again one to a transaction, so that only the failing one fails).
    void addSharingImporter(const QString& fileType, std::function<Importer()> start);

    // Work an importer leaves for after its file's transaction has committed (archiving the
    // file): a file is never moved away while its import can still be rolled back. Dropped
    // when the transaction fails.
    void afterCommit(std::function<void()> work);

    // Runs the three steps. `showImports`: whether the progress window is shown while files are
    // imported (paid notices always show it). A run started while one is running does nothing.
    void run(UpdateProgress& progress, bool showImports);

    int pauseMs = 1000;             // after each imported file
    int filesPerTransaction = 50;   // for a sharing importer
    int settleMs = kImportSettleMs; // a file written more recently than this is left for the next run
    // Limits no real file comes near: a file beyond them fails with a log line ([Setup]
    // ImportFileLimitMB sets the size).
    qint64 maxFileBytes = qint64(kImportFileLimitMB) << 20;
    int maxDepth = 32;

private:
    struct MarkedFile;
    void importFiles(UpdateProgress& progress, bool showImports);
    // Reads, checks and parses a marked file; what it shows and whether it is to be imported.
    MarkedFile load(const QString& file, int position);
    // Imports the files of `files` that are to be imported in one transaction, then shows and
    // archives each of them in turn; empties `files`.
    void importTogether(QList<MarkedFile>& files, UpdateProgress& progress);
    // Imports one file unless its import committed before, and remembers it.
    void apply(const MarkedFile& file, PreparedStatements& statements, QHash<QString, Importer>& started);
    void finish(const MarkedFile& file, UpdateProgress& progress);
    void movePictures();
    // Whether the import of the file as it is now committed before.
    bool importedBefore(const QString& file) const;
    // Whether the import of the file with this fingerprint committed, asked outside an import.
    bool isImported(const QString& fingerprint) const;
    void applyPaidNotices(UpdateProgress& progress);
    void applyPaidNotice(const QString& file, UpdateProgress& progress);

    QSqlDatabase m_db;
    QString m_localDataFolder;
    QString m_importFolder;
    QStringList m_exportFolders; // every spelling of Export/ on disk
    QString m_glyphFolder;
    QHash<QString, Importer> m_importers;
    QHash<QString, ContentImporter> m_contentImporters;
    QHash<QString, std::function<Importer()>> m_sharingImporters;
    QList<std::function<void()>> m_afterCommit;
    QHash<QString, bool> m_unarchivedLogged; // committed files whose move failed, told once
};
