#include "exchange/UpdateCheck.h"

#include "common/FailurePoint.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "exchange/XmlRecords.h"
#include "platform/AppPaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

const QString kImportFailure = QStringLiteral("##### Import Failure #####\r\n");

bool running = false; // one check at a time, whoever starts it

// Whether the import of the file with fingerprint :F committed before.
const QString kImportedBefore = QStringLiteral("select count(*) from TB_IMPORTED_FILES where FINGERPRINT = :F");

// Only plain files are taken from the exchange folders: a link is never followed, whatever it
// points to, and a file with a second hard link (made to a file outside the site) is left too.
bool plainFile(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        DebugOut(QStringLiteral("Not a plain file with one link, left alone: ") + path, 0);
        return false;
    }
    return true;
}

// A file up to this size is read in a millisecond or two: at once, on the screen's thread.
constexpr qsizetype kReadAtOnceBytes = 64 * 1024;

// Runs `work` on `content` on a thread of its own when the content is large, keeping this
// thread's events flowing (the screen paints, the companion is answered) however long it takes.
void offScreen(const QByteArray& content, const std::function<void()>& work)
{
    if (content.size() <= kReadAtOnceBytes) {
        work();
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}

// Checks that `content` is well-formed XML nested no deeper than `maxDepth` elements, off the
// screen's thread. Empty, or why not.
QString checkedOffScreen(const QByteArray& content, int maxDepth)
{
    QString error;
    offScreen(content, [&] {
        QXmlStreamReader reader(content);
        for (int depth = 0; !reader.atEnd() && error.isEmpty();) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && ++depth > maxDepth)
                error = QStringLiteral("is nested deeper than %1 elements").arg(maxDepth);
            else if (token == QXmlStreamReader::EndElement)
                --depth;
        }
        if (error.isEmpty() && reader.hasError())
            error = QStringLiteral("is not well-formed XML (line %1): %2")
                        .arg(reader.lineNumber())
                        .arg(reader.errorString());
    });
    return error;
}

// Reads checked `content` into `doc`, off the screen's thread. Empty, or why it failed.
QString readOffScreen(const QByteArray& content, QDomDocument& doc)
{
    QString error;
    offScreen(content, [&] {
        QString message;
        int line = 0;
        if (!doc.setContent(content, &message, &line))
            error = QStringLiteral("is not well-formed XML (line %1): %2").arg(line).arg(message);
    });
    return error;
}

// What a file's header says: the texts of the root element's first Header's first FileType and
// Created (all the text within each), as a document of the file gives them.
struct FileHeader {
    bool present = false;
    QString type;
    QString created;
};

FileHeader headerOf(const QByteArray& content)
{
    FileHeader header;
    QXmlStreamReader reader(content);
    if (!reader.readNextStartElement() || !XmlRecords::toFirstChild(reader, QLatin1StringView("Header")))
        return header;
    header.present = true;
    bool typeSeen = false, createdSeen = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("FileType") && !std::exchange(typeSeen, true))
            header.type = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (reader.name() == QLatin1String("Created") && !std::exchange(createdSeen, true))
            header.created = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            reader.skipCurrentElement();
    }
    return header;
}

// A file whose import failed is marked with its size and time then; it is tried again only
// when it changes (head office wrote more of it, or wrote it again).
QString failureMark(const QString& marked) { return marked + QStringLiteral(".failed"); }
// What a committed import remembers a file by: the SHA-256 of its name (without the marks the
// check adds), its time and its bytes. The same list sent again later is a new file.
QString contentFingerprint(const QString& file, const QByteArray& bytes)
{
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(QLatin1String(".1")))
        name.chop(2);
    name.remove(QRegularExpression(QStringLiteral("~\\d+(?=\\.[^.]*$)")));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(name.toUpper().toUtf8() + '\n' +
                 QByteArray::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()) + '\n');
    hash.addData(bytes);
    return QString::fromLatin1(hash.result().toHex());
}
QByteArray fingerprint(const QString& file)
{
    const QFileInfo info(file);
    return QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
}
void markFailed(const QString& marked)
{
    QFile mark(failureMark(marked));
    if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mark.write(fingerprint(marked));
}
bool failedAsItIs(const QString& marked)
{
    QFile mark(failureMark(marked));
    return mark.open(QIODevice::ReadOnly) && mark.readAll() == fingerprint(marked);
}

} // namespace

void QuietProgress::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

UpdateCheck::UpdateCheck(QSqlDatabase db, QString localDataFolder, QString glyphFolder)
    : m_db(std::move(db)), m_localDataFolder(std::move(localDataFolder)), m_glyphFolder(std::move(glyphFolder))
{}

void UpdateCheck::addContentImporter(const QString& fileType, ContentImporter importer)
{
    m_contentImporters.insert(fileType, std::move(importer));
}

void UpdateCheck::addImporter(const QString& fileType, Importer importer)
{
    m_importers.insert(fileType, std::move(importer));
}

void UpdateCheck::addSharingImporter(const QString& fileType, std::function<Importer()> start)
{
    m_sharingImporters.insert(fileType, std::move(start));
}

void UpdateCheck::afterCommit(std::function<void()> work) { m_afterCommit << std::move(work); }

void UpdateCheck::run(UpdateProgress& progress, bool showImports)
{
    if (running)
        return;
    running = true;
    // The exchange folders as they are spelt on disk now (a till may have made them meanwhile).
    m_importFolder = existingEntry(m_localDataFolder, QStringLiteral("IMPORT")) + QLatin1Char('/');
    // The till may spell its folder "Export" or "EXPORT"; notices in every spelling are taken.
    m_exportFolders.clear();
    for (const QString& entry : QDir(m_localDataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(QLatin1String("Export"), Qt::CaseInsensitive) == 0)
            m_exportFolders << AppPaths::withSlash(m_localDataFolder) + entry + QLatin1Char('/');
    try {
        importFiles(progress, showImports);
        movePictures();
        applyPaidNotices(progress);
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}

// A marked file as it goes through the check.
struct UpdateCheck::MarkedFile {
    QString path;
    int position = 0;  // of the progress bar once it is done
    QStringList lines; // shown for it
    QString failure;   // why it failed; empty when it did not
    bool toImport = false;
    QString type; // of the importer
    QByteArray bytes;
    QString fingerprint; // what a committed import remembers it by
    QDomDocument doc;    // for an importer of documents
};

void UpdateCheck::importFiles(UpdateProgress& progress, bool showImports)
{
    struct Waiting {
        QString path;
        QDateTime written;
    };
    QList<Waiting> files;
    const QDateTime settledBefore = QDateTime::currentDateTime().addMSecs(-settleMs);
    QStringList found;
    GetFilesIn(m_importFolder, QStringLiteral("*.XML;*.XML.1"), false, found, true, 0);
    for (const QString& path : found) {
        const QFileInfo info(path);
        if (!plainFile(path))
            continue;
        if (path.endsWith(QLatin1String(".1"))) {
            // Marked for import: one whose import was cut short (no failure recorded) is
            // imported now; one that failed waits until it changes.
            if (failedAsItIs(path)) {
                DebugOut(QStringLiteral("Failed before and unchanged, left alone: ") + path, 1);
                continue;
            }
        } else if (info.lastModified() > settledBefore) {
            // A file still being copied in is left alone until it has stopped changing.
            DebugOut(QStringLiteral("Still being written, left for the next check: ") + path, 1);
            continue;
        }
        files << Waiting{path, info.lastModified()};
    }
    if (files.isEmpty())
        return;
    std::sort(files.begin(), files.end(), [](const Waiting& a, const Waiting& b) {
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });

    progress.open(showImports);
    const QString title = QStringLiteral("Updates found, importing...");
    progress.setTitle(title);
    progress.addLine(title);
    progress.setPosition(0);
    QList<MarkedFile> waiting; // files read, their import and the rest of their handling to come
    int sharing = 0;           // of them, files to import in one transaction
    for (int k = 1; k <= files.size(); ++k) {
        const QString& path = files[k - 1].path;
        if (!QFileInfo::exists(path))
            continue;
        QString marked = path;
        if (!path.endsWith(QLatin1String(".1"))) {
            // Marked as being processed. A new file of a name whose earlier file failed takes
            // its place; one whose earlier import was cut short waits for the next check.
            marked = path + QStringLiteral(".1");
            if (QFileInfo::exists(marked) && importedBefore(marked)) {
                // A committed file that could not be moved away keeps its name: the newer one
                // is marked beside it.
                const QString base = path.left(path.size() - 4);
                for (int n = 2; QFileInfo::exists(marked); ++n)
                    marked = base + QStringLiteral("~%1").arg(n) + path.right(4) + QStringLiteral(".1");
            }
            if (QFileInfo::exists(marked)) {
                if (!failedAsItIs(marked))
                    continue;
                QFile::remove(marked);
                QFile::remove(failureMark(marked));
            }
            if (!QFile::rename(path, marked)) {
                DebugOut(QStringLiteral("Cannot mark the file for import: ") + path, 0);
                continue;
            }
        }
        MarkedFile file = load(marked, k * 100 / int(files.size()));
        const bool alone = file.toImport && !m_sharingImporters.contains(file.type);
        if (alone)
            importTogether(waiting, progress); // the files before it are imported first
        sharing += file.toImport ? 1 : 0;
        waiting << std::move(file);
        if (alone || sharing == 0 || sharing >= filesPerTransaction) {
            importTogether(waiting, progress);
            sharing = 0;
        }
    }
    importTogether(waiting, progress);
    progress.close();
}

UpdateCheck::MarkedFile UpdateCheck::load(const QString& path, int position)
{
    MarkedFile file;
    file.path = path;
    file.position = position;
    const QString name = QFileInfo(path).fileName();
    file.lines << QStringLiteral("Processing ") + name;
    QFile source;
    QString openError;
    if (!openPlainFile(source, path, openError)) {
        file.failure = QStringLiteral("%1 cannot be read: %2").arg(name, openError);
        return file;
    }
    if (source.size() > maxFileBytes) {
        // No real file comes near the limit: one beyond it is refused before it is read.
        file.failure = QStringLiteral("%1 is larger than the limit of %2 bytes (%3 bytes)")
                           .arg(name)
                           .arg(maxFileBytes)
                           .arg(source.size());
        return file;
    }
    file.bytes = source.readAll();
    source.close();
    file.fingerprint = contentFingerprint(path, file.bytes);
    // A large file whose import committed (and which could not be moved away) is not read
    // through again; a small one is known inside its import's transaction.
    if (file.bytes.size() > kReadAtOnceBytes && isImported(file.fingerprint)) {
        DebugOut(QStringLiteral("Imported before, not applied again: ") + name, 1);
        return file;
    }
    if (const QString parseError = checkedOffScreen(file.bytes, maxDepth); !parseError.isEmpty()) {
        // Not well-formed, or nested deeper than any real file: this file fails, the others are
        // still imported.
        file.failure = name + QStringLiteral(" ") + parseError;
        return file;
    }
    const FileHeader header = headerOf(file.bytes);
    if (!header.present)
        return file;
    file.lines << QStringLiteral("File type: ") + header.type << QStringLiteral("Created: ") + header.created;
    file.type = header.type;
    const auto known = [this](const QString& type) {
        return m_importers.contains(type) || m_contentImporters.contains(type) || m_sharingImporters.contains(type);
    };
    if (!known(file.type) && name.toUpper().startsWith(QLatin1String("TL_")))
        file.type = QStringLiteral("TilloraTransaction");
    if (!known(file.type))
        return file;
    if (!m_contentImporters.contains(file.type)) {
        if (const QString readError = readOffScreen(file.bytes, file.doc); !readError.isEmpty()) {
            file.failure = name + QStringLiteral(" ") + readError;
            return file;
        }
    }
    file.toImport = true;
    return file;
}

void UpdateCheck::importTogether(QList<MarkedFile>& files, UpdateProgress& progress)
{
    const auto toImport = std::count_if(files.cbegin(), files.cend(), [](const MarkedFile& f) { return f.toImport; });
    if (toImport > 0) {
        try {
            // Run again, from the start, when another till changed the same rows first.
            Sql::inTransaction(m_db, [&] {
                m_afterCommit.clear();
                PreparedStatements statements(m_db);
                QHash<QString, Importer> started; // the sharing importers of this transaction
                for (const MarkedFile& file : std::as_const(files))
                    if (file.toImport)
                        apply(file, statements, started);
                FailurePoint::reach("import-committing");
            });
            FailurePoint::reach("import-committed");
            for (const auto& work : std::exchange(m_afterCommit, {}))
                work();
        } catch (const std::exception& error) {
            m_afterCommit.clear();
            if (toImport > 1) {
                // Which file failed is found by importing each alone.
                for (MarkedFile& file : files) {
                    QList<MarkedFile> alone{std::move(file)};
                    importTogether(alone, progress);
                }
                files.clear();
                return;
            }
            for (MarkedFile& file : files)
                if (file.toImport)
                    file.failure = QString::fromStdString(error.what());
        }
    }
    for (const MarkedFile& file : std::as_const(files))
        finish(file, progress);
    files.clear();
}

void UpdateCheck::apply(const MarkedFile& file, PreparedStatements& statements, QHash<QString, Importer>& started)
{
    if (statements.scalar(kImportedBefore, {{"F", file.fingerprint}}).toInt() > 0) {
        // Its import committed before; only its move into the archive is left to do.
        DebugOut(QStringLiteral("Imported before, not applied again: ") + QFileInfo(file.path).fileName(), 1);
        return;
    }
    if (const auto content = m_contentImporters.constFind(file.type); content != m_contentImporters.cend()) {
        (*content)(file.bytes, file.path);
    } else if (const auto sharing = m_sharingImporters.constFind(file.type); sharing != m_sharingImporters.cend()) {
        Importer& importer = started[file.type];
        if (!importer)
            importer = (*sharing)();
        importer(file.doc, file.path);
    } else {
        m_importers.value(file.type)(file.doc, file.path);
    }
    statements.exec(QStringLiteral("insert into TB_IMPORTED_FILES (FINGERPRINT, FILE_NAME) values (:F, :N)"),
                    {{"F", file.fingerprint}, {"N", QFileInfo(file.path).fileName().left(250)}});
}

void UpdateCheck::finish(const MarkedFile& file, UpdateProgress& progress)
{
    progress.setPosition(file.position);
    for (const QString& line : file.lines)
        progress.addLine(line);
    const bool failed = !file.failure.isEmpty();
    if (failed) {
        DebugOut(kImportFailure + file.failure, 0);
        progress.addLine(kImportFailure + file.failure);
        markFailed(file.path);
    } else {
        QFile::remove(failureMark(file.path));
    }
    // (A till file has been archived by its importer already.)
    if (!failed && QFileInfo::exists(file.path) &&
        !moveFileInto(file.path, m_importFolder + QStringLiteral("Updates/")) &&
        !std::exchange(m_unarchivedLogged[file.path], true))
        DebugOut(QStringLiteral("Cannot move the imported file to Updates (it is not applied again): ") + file.path, 0);
    progress.addLine(QString());
    progress.pause(pauseMs);
}

bool UpdateCheck::importedBefore(const QString& file) const
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && isImported(contentFingerprint(file, f.readAll()));
}

bool UpdateCheck::isImported(const QString& fingerprint) const
{
    return Sql::scalar(m_db, kImportedBefore, {{"F", fingerprint}}).toInt() > 0;
}

void UpdateCheck::movePictures()
{
    QStringList pictures;
    GetFilesIn(m_importFolder, QStringLiteral("*.BMP;*.JP*"), false, pictures, true, 0);
    for (const QString& picture : pictures)
        if (plainFile(picture) && !moveFileInto(picture, m_glyphFolder))
            DebugOut(QStringLiteral("Cannot move the picture to the glyph folder, left for the next check: ") + picture,
                     0);
}

void UpdateCheck::applyPaidNotices(UpdateProgress& progress)
{
    QStringList notices;
    for (const QString& folder : std::as_const(m_exportFolders))
        GetFilesIn(folder, QStringLiteral("*.PAID"), false, notices, false, 0);
    if (notices.isEmpty())
        return;
    progress.open(true);
    const QString title = QStringLiteral("Updating Paid Orders...");
    progress.setTitle(title);
    progress.addLine(title);
    progress.setPosition(0);
    for (const QString& notice : notices)
        if (plainFile(notice))
            applyPaidNotice(notice, progress);
    progress.close();
}

void UpdateCheck::applyPaidNotice(const QString& file, UpdateProgress& progress)
{
    const QString barcode = QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0);
    try {
        Transaction transaction(m_db);
        Sql::exec(m_db, QStringLiteral("update TB_TRANSACTIONS set STATUS = :ST where TA_BARCODE = :BC"),
                  {{"ST", 30}, {"BC", barcode}});
        // The day audit's evidence that the order was paid at the till.
        Sql::exec(m_db, QStringLiteral("insert into TB_PAID_NOTICES (BARCODE) values (:BC)"),
                  {{"BC", barcode.left(40)}});
        transaction.commit();
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        DebugOut(QStringLiteral("##### Update Failure #####\r\n") + message, 0);
        progress.addLine(QStringLiteral("##### Update Failure for code ") + barcode + QStringLiteral("#####\r\n") +
                         message);
        return; // tried again at the next check
    }
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (!uu_fileInUse(file) && moveFileInto(file, QFileInfo(file).absolutePath() + QStringLiteral("/PAID/")))
            return;
        progress.pause(1000);
    }
    DebugOut(QStringLiteral("The paid notice stays and is applied again at the next check: ") + file, 0);
}
