#include "dayend/DayEndFile.h"

#include "common/FailurePoint.h"

#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "dayend/Periods.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

bool committed(const QVariant& when) { return !when.isNull() && when.toDateTime().date() >= QDate(2000, 1, 1); }

// The orders the file of the day ending at :D2 lists, by key, with the status it lists them
// with: the file lists them in that order, so a day end run again writes the same file.
const char* const kOrdersOfTheDay = "select ta.*, f.STATUS as LISTED_STATUS, o.OPTAG, o.OPNAME\r\n"
                                    "  from TB_DAYEND_ORDERS f join TB_TRANSACTIONS ta on ta.TAID = f.TAID\r\n"
                                    "  left join TB_OPERATORS o on o.OPID = ta.OPID\r\n"
                                    " where f.DAY_END = :D2 order by ta.TAID";

// The file declares ISO-8859-1: characters beyond it are written as character references.
void appendLatin1(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF)
            out += char(c.unicode());
        else
            out += "&#" + QByteArray::number(c.unicode()) + ';';
    }
}

// A CDATA section holds any text except its own end marker, which is split across two sections.
QString cdata(const QString& text)
{
    return QStringLiteral("<![CDATA[") + QString(text).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")) +
           QStringLiteral("]]>");
}

QString escaped(const QString& text) { return uu_stringToHTML(text); }
// Numbers in the file carry the till's regional separators, as head office reads them.
QString regional(double value, int decimals, bool thousands = false) { return ftsDecimal(value, decimals, thousands); }
QString money2(double value) { return regional(value, 2); }

// Gathers CR LF ended lines in the file's encoding; the file is written from them at once.
class LineWriter {
public:
    void line(QStringView text)
    {
        appendLatin1(m_content, text);
        m_content += "\r\n";
    }
    // Built straight into the content: a day's file has hundreds of thousands of them.
    void element(int indent, const char* name, QStringView value)
    {
        m_content.append(indent, ' ').append('<').append(name).append('>');
        appendLatin1(m_content, value);
        m_content.append("</").append(name).append(">\r\n");
    }
    const QByteArray& content() const { return m_content; }

private:
    QByteArray m_content;
};

// Writes the file whole under its name, or not at all; the error names the file and the
// system's cause ("No space left on device").
void saveWhole(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    const auto failed = [&](int error) {
        return std::runtime_error(
            QStringLiteral("Cannot write %1: %2")
                .arg(path, error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString())
                .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failed(0);
    errno = 0;
    if (file.write(content) != content.size()) {
        const int error = errno;
        file.cancelWriting();
        throw failed(error);
    }
    errno = 0;
    if (!file.commit())
        throw failed(errno);
}

// The rows of one query over the whole day, ordered by order key, handed out order by order.
class RowsByOrder {
public:
    explicit RowsByOrder(QSqlQuery query) : m_rows(std::move(query)) { m_valid = m_rows.next(); }
    // Moves to the next row of `orderKey`; false when it has no more.
    bool nextOf(int orderKey)
    {
        if (m_started)
            m_valid = m_rows.next();
        while (m_valid && m_rows.integer(QStringLiteral("TAID")) < orderKey)
            m_valid = m_rows.next();
        m_started = m_valid && m_rows.integer(QStringLiteral("TAID")) == orderKey;
        return m_started;
    }
    const SqlCursor& row() const { return m_rows; }

private:
    SqlCursor m_rows;
    bool m_valid = false;
    bool m_started = false; // the current row was handed out
};

void writeLines(LineWriter& out, RowsByOrder& lines, int orderKey)
{
    int number = 0;
    while (lines.nextOf(orderKey)) {
        const SqlCursor& line = lines.row();
        if (line.integer(QStringLiteral("LINKED_TALID")) == 0)
            ++number;
        const int option = line.integer(QStringLiteral("PRODUCT_OPTION"));
        const double optionPrice = line.number(QStringLiteral("PPRC1"));
        const double listPrice =
            (option == 3 || option == 5) && optionPrice != 0 ? optionPrice : line.number(QStringLiteral("PPRC"));
        const QString vat = DayEndFile::shortestNumber(line.number(QStringLiteral("VAT")));
        out.line(QStringLiteral("      <Line>"));
        out.element(8, "ID", QString::number(number));
        out.element(8, "SKU", QString::number(line.integer(QStringLiteral("SKU"))));
        out.element(8, "SID", QString::number(line.integer(QStringLiteral("SID"))));
        out.element(8, "DSC", escaped(line.text(QStringLiteral("PRD"))));
        out.element(8, "DID", QString::number(line.integer(QStringLiteral("DID"))));
        out.element(8, "DPT", escaped(line.text(QStringLiteral("DPT"))));
        const QVariant storedOption = line.value(QStringLiteral("PRODUCT_OPTION"));
        out.element(8, "PDO", storedOption.isNull() ? QString() : storedOption.toString());
        out.element(8, "PRC", DayEndFile::shortestNumber(line.number(QStringLiteral("PRICE"))));
        out.element(8, "QTY", DayEndFile::shortestNumber(line.number(QStringLiteral("QTY"))));
        out.element(8, "TTL", DayEndFile::shortestNumber(line.number(QStringLiteral("LINE_TOTAL"))));
        out.element(8, "NET", DayEndFile::shortestNumber(line.number(QStringLiteral("NET"))));
        out.element(8, "VAT", vat);
        out.element(8, "ORG", DayEndFile::shortestNumber(listPrice));
        out.element(8, "VAT", vat);
        out.element(8, "VID", QString::number(line.integer(QStringLiteral("VATID"))));
        out.line(QStringLiteral("      </Line>"));
    }
}

void writePayments(LineWriter& out, RowsByOrder& payments, int orderKey)
{
    while (payments.nextOf(orderKey)) {
        const SqlCursor& payment = payments.row();
        out.line(QStringLiteral("      <Payment>"));
        out.element(8, "MOD", QString::number(payment.integer(QStringLiteral("PMODE"))));
        out.element(8, "TEN", regional(payment.number(QStringLiteral("TENDERED")), 2, true));
        const QString details = payment.text(QStringLiteral("CARD_DETAILS"));
        if (!details.isEmpty())
            out.line(QStringLiteral("        <DET>\r\n          ") + cdata(details) +
                     QStringLiteral("\r\n        </DET>"));
        out.line(QStringLiteral("      </Payment>"));
    }
}

void writeOrder(LineWriter& out, RowsByOrder& lines, RowsByOrder& payments, const SqlCursor& order)
{
    const int orderKey = order.integer(QStringLiteral("TAID"));
    out.line(QStringLiteral("    <Transaction>"));
    out.element(6, "TAID", QString::number(orderKey));
    out.element(6, "Created", DayEndFile::timestamp(order.value(QStringLiteral("STARTED")).toDateTime()));
    const QVariant committedAt = order.value(QStringLiteral("COMMITTED"));
    if (committed(committedAt))
        out.element(6, "Committed", DayEndFile::timestamp(committedAt.toDateTime()));
    else
        out.line(QStringLiteral("      <Committed/>"));
    const int tag = order.integer(QStringLiteral("OPTAG"));
    // The name is escaped like every other text, so the file stays well-formed XML.
    if (tag >= 1)
        out.line(QStringLiteral("      <Operator OPID=\"%1\" Name=\"%2\" />")
                     .arg(tag)
                     .arg(escaped(order.text(QStringLiteral("OPNAME")))));
    else
        out.line(QStringLiteral("      <Operator/>"));
    out.element(6, "ServiceMethod", QString::number(order.integer(QStringLiteral("DELIVERY_LOCATION"))));
    const int status = order.integer(QStringLiteral("LISTED_STATUS"));
    out.line(QStringLiteral("      <Status Value=\"%1\" Description=\"%2\" />")
                 .arg(status)
                 .arg(DayEndFile::statusDescription(status)));
    out.element(6, "Value", money2(order.number(QStringLiteral("PRICE"))));
    out.element(6, "Barcode", order.text(QStringLiteral("TA_BARCODE")));
    writeLines(out, lines, orderKey);
    writePayments(out, payments, orderKey);
    out.line(QStringLiteral("    </Transaction>"));
}

} // namespace

DayEndFile::Header DayEndFile::scan(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd)
{
    Header h;
    h.firstStart = h.lastStart = dayStart;
    bool startedInTheDay = false;
    SqlCursor order(Sql::exec(db, QLatin1String(kOrdersOfTheDay), {{"D2", dayEnd}}));
    while (order.next()) {
        const QDateTime started = order.value(QStringLiteral("STARTED")).toDateTime();
        if (!h.periodStart.isValid() || started < h.periodStart)
            h.periodStart = started;
        // The trading date is that of the orders started in the day; an earlier day's order
        // carried into this file does not move it.
        if (started > dayStart) {
            if (!startedInTheDay || started < h.firstStart)
                h.firstStart = started;
            if (started > h.lastStart)
                h.lastStart = started;
            startedInTheDay = true;
        }
        ++h.count;
        if (committed(order.value(QStringLiteral("COMMITTED"))))
            h.total += Currency::fromDouble(order.number(QStringLiteral("PRICE")));
        switch (order.integer(QStringLiteral("LISTED_STATUS"))) {
        case 0:
        case 10:
        case 15: ++h.unfinished; break;
        case 20: ++h.unpaid; break;
        case 30: ++h.paid; break;
        case 99: ++h.cancelled; break;
        default: break;
        }
    }
    return h;
}

void DayEndFile::listOrders(const QSqlDatabase& db, const QDateTime& dayEnd)
{
    if (Sql::scalar(db, QStringLiteral("select count(*) from TB_DAYEND_ORDERS where DAY_END = :D2"), {{"D2", dayEnd}})
            .toInt() > 0)
        return;
    // Each order reaches head office in one file only. A counter order still open (the site
    // takes its payment itself) is carried to the file of the day it is paid or cancelled in.
    // Every order not yet listed, however old: one a till committed while an earlier day end
    // read its day is listed by this one.
    Sql::exec(db,
              QStringLiteral("insert into TB_DAYEND_ORDERS (DAY_END, TAID, STATUS)\r\n"
                             " select cast(:D2 as timestamp), t.TAID, t.STATUS from TB_TRANSACTIONS t\r\n"
                             "  where t.STARTED <= :D2\r\n"
                             "    and not exists(select 1 from TB_DAYEND_ORDERS f where f.TAID = t.TAID)\r\n"
                             "    and not (%1)")
                  .arg(QLatin1String(DayEndFile::kCarriedSql)),
              {{"D2", dayEnd}});
}

QDate DayEndFile::tradingDate(const QDate& firstStart, const QDate& lastStart)
{
    return firstStart.daysTo(lastStart) >= 2 ? lastStart.addDays(-1) : firstStart;
}

QString DayEndFile::fileName(const QDate& tradingDate, const QDateTime& runStamp)
{
    return tradingDate.toString(QStringLiteral("yyMMdd")) + QLatin1Char('_') +
           runStamp.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".xml");
}

QString DayEndFile::archiveFolder(const QDate& tradingDate)
{
    // English month names, as the other archives have them, whatever the machine's language.
    return tradingDate.toString(QStringLiteral("yyyy")) + QLatin1Char('/') +
           QString::number(tradingDate.month()).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
           QLocale(QLocale::English).monthName(tradingDate.month(), QLocale::ShortFormat) + QLatin1Char('/');
}

QString DayEndFile::timestamp(const QDateTime& when) { return regional(toDayNumber(when), 15); }

QString DayEndFile::shortestNumber(double value)
{
    // Never grouped, so only the decimal separator is the region's.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString DayEndFile::statusDescription(int status)
{
    switch (status) {
    case 0:
    case 10:
    case 15: return QStringLiteral("Unfinished");
    case 20: return QStringLiteral("Unpaid");
    case 30: return QStringLiteral("Paid");
    case 99: return QStringLiteral("Cancelled");
    default: return QStringLiteral("Unknown");
    }
}

namespace {

// A day-end file as written: its name, trading date and bytes.
struct Composed {
    QString name;
    QDate tradingDate;
    QByteArray content;
};

Composed compose(const QSqlDatabase& db, const QDateTime& dayEnd, const DayEndFile::Header& h,
                 const QDateTime& runStamp)
{
    using namespace DayEndFile;
    const QDate date = tradingDate(h.firstStart.date(), h.lastStart.date());
    LineWriter out;
    out.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    out.line(QStringLiteral("<OrvantaDayEnd>"));
    out.line(QStringLiteral("  <DayEndHeader>"));
    out.element(4, "TransactionDate", date.toString(QStringLiteral("yyyy-MM-dd")));
    out.element(4, "PeriodStart", timestamp(h.periodStart.isValid() ? h.periodStart : h.firstStart));
    out.element(4, "PeriodEnd", timestamp(h.lastStart));
    out.element(4, "Created", timestamp(runStamp));
    out.element(4, "TATotal", money2(h.total.toDouble()));
    out.element(4, "TACount", QString::number(h.count));
    out.element(4, "TAUnfinished", QString::number(h.unfinished));
    out.element(4, "TACancelled", QString::number(h.cancelled));
    out.element(4, "TAUnpaid", QString::number(h.unpaid));
    out.element(4, "TAPaid", QString::number(h.paid));
    out.line(QStringLiteral("  </DayEndHeader>"));
    out.line(QStringLiteral("  <Transactions>"));
    // The lines and payments of the whole file in two reads, ordered as the orders are. The
    // joins are outer ones, which the engine takes in the order written: from the day's listed
    // orders to their own rows, whatever its statistics say (an inner join may start from every
    // line or payment of every day instead).
    RowsByOrder lines(Sql::exec(
        db,
        QStringLiteral("select l.TAID, l.LINKED_TALID, l.PRODUCT_OPTION, l.PRICE, l.QTY, l.LINE_TOTAL, l.NET,\r\n"
                       "     l.VAT, l.VATID, p.SID, p.SKU, p.DID, p.DESCRIPTION as PRD, p.PRICE as PPRC,\r\n"
                       "     p.PRICE_OPTION_1 as PPRC1, d.DESCRIPTION as DPT\r\n"
                       "   from TB_DAYEND_ORDERS f\r\n"
                       "  left join TB_TRANSACTION_LINES l on l.TAID = f.TAID\r\n"
                       "  left join TB_PRODUCTS p on p.PID = l.PID\r\n"
                       "  left join TB_DEPARTMENTS d on d.DID = p.DID\r\n"
                       " where f.DAY_END = :D2 and l.PID not in (1,2) and p.PID is not null\r\n"
                       "  order by l.TAID, l.TALID, l.LINKED_TALID nulls first"),
        {{"D2", dayEnd}}));
    RowsByOrder payments(Sql::exec(db,
                                   QStringLiteral("select p.* from TB_DAYEND_ORDERS f\r\n"
                                                  "  left join TB_PAYMENTS p on p.TAID = f.TAID\r\n"
                                                  " where f.DAY_END = :D2 and p.PAYID is not null\r\n"
                                                  " order by p.TAID, p.PAYID"),
                                   {{"D2", dayEnd}}));
    SqlCursor order(Sql::exec(db, QLatin1String(kOrdersOfTheDay), {{"D2", dayEnd}}));
    while (order.next())
        writeOrder(out, lines, payments, order);
    out.line(QStringLiteral("  </Transactions>"));
    out.line(QStringLiteral("</OrvantaDayEnd>"));
    return {fileName(date, runStamp), date, out.content()};
}

QString saveInto(const QString& folder, const Composed& file)
{
    QDir().mkpath(folder);
    const QString path = AppPaths::withSlash(folder) + file.name;
    saveWhole(path, file.content);
    return path;
}

} // namespace

QString DayEndFile::write(const QSqlDatabase& db, const QDateTime& dayEnd, const Header& h, const QDateTime& runStamp,
                          const QString& folder)
{
    return saveInto(folder, compose(db, dayEnd, h, runStamp));
}

namespace {

// Copies the day-end file into the archive folder and returns the copy's path. A failed copy
// does not stop the day end: it is logged, and its reason goes to `error` (the path is empty).
QString archiveCopy(const QString& file, const QString& archiveFolder, QString& error)
{
    QDir().mkpath(archiveFolder);
    const QString target = archiveFolder + QFileInfo(file).fileName();
    QFile::remove(target);
    QFile source(file);
    if (source.copy(target))
        return target;
    error = QStringLiteral("Cannot copy %1 to %2: %3").arg(file, target, source.errorString());
    DebugOut(error, 0);
    return QString();
}

// The till a recorded file belongs to: this machine's folder it is written into.
QString tillOf(const QString& folder) { return QSysInfo::machineHostName() + QLatin1Char(':') + folder; }

// A file's content as the database keeps it: compressed, for a day's file is megabytes of
// repeated tags and every page of it is written to the disk at the day end's commit. Content
// kept as it was written (by an earlier version) starts with its XML declaration.
QByteArray keptContent(const QByteArray& content) { return qCompress(content, 1); }

// A file recorded in TB_DAYEND_FILES, from its row's FILE_NAME, TRADING_DATE and CONTENT.
Composed recordedFile(const SqlCursor& row)
{
    const QString name = row.text(QStringLiteral("FILE_NAME"));
    const QByteArray kept = row.value(QStringLiteral("CONTENT")).toByteArray();
    const QByteArray content = kept.startsWith('<') ? kept : qUncompress(kept);
    if (content.isEmpty())
        throw DbError(QStringLiteral("The recorded day-end file %1 cannot be read back.").arg(name));
    return Composed{name, row.value(QStringLiteral("TRADING_DATE")).toDate(), content};
}

// The file of the day ending at `dayEnd` as its first export wrote it: a day end run again
// writes the same bytes, whatever changed since. nullopt when the day has not been exported.
std::optional<Composed> exportedBefore(const QSqlDatabase& db, const QDateTime& dayEnd)
{
    SqlCursor stored(Sql::exec(db,
                               QStringLiteral("select FILE_NAME, TRADING_DATE, CONTENT from TB_DAYEND_FILES\r\n"
                                              " where DAY_END = :D2"),
                               {{"D2", dayEnd}}));
    if (!stored.next())
        return std::nullopt;
    return recordedFile(stored);
}

// What a day end records in its transaction: the orders it lists and its file's content.
struct Recorded {
    int orders = 0;
    std::optional<Composed> file;
};

// The sweep, the listing and the file's content, recorded inside the caller's transaction;
// nothing reaches the disk here.
Recorded recordInTransaction(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd,
                             const QDateTime& runStamp, const QString& folder, int staleAfterSeconds)
{
    using namespace DayEndFile;
    Recorded recorded;
    recorded.file = exportedBefore(db, dayEnd);
    if (recorded.file) {
        recorded.orders = Sql::scalar(db, QStringLiteral("select count(*) from TB_DAYEND_ORDERS where DAY_END = :D2"),
                                      {{"D2", dayEnd}})
                              .toInt();
        return recorded;
    }
    // The sweep comes first, so the file shows the state the day end leaves. It takes abandoned
    // orders of earlier days too.
    Sql::exec(db,
              QStringLiteral("update TB_TRANSACTIONS set STATUS = 99\r\n"
                             " where STATUS in (0,5) and STARTED <= :D2\r\n"
                             "   and STARTED < dateadd(0 - cast(:AGE as integer) second to current_timestamp)"),
              {{"D2", dayEnd}, {"AGE", staleAfterSeconds}});
    listOrders(db, dayEnd);
    const Header header = scan(db, dayStart, dayEnd);
    recorded.orders = header.count;
    if (header.count == 0)
        return recorded;
    recorded.file = compose(db, dayEnd, header, runStamp);
    Sql::exec(
        db,
        QStringLiteral("insert into TB_DAYEND_FILES (DAY_END, FILE_NAME, TRADING_DATE, CONTENT, WRITTEN, TILL_NAME)"
                       "\r\n values (:D2, :NAME, :DATE, :CONTENT, 'N', :TILL)"),
        {{"D2", dayEnd},
         {"NAME", recorded.file->name},
         {"DATE", recorded.file->tradingDate},
         {"CONTENT", keptContent(recorded.file->content)},
         {"TILL", tillOf(folder)}});
    return recorded;
}

// A file is written beside its name first, in the day end's transaction: the day end commits
// only once its file is whole on the disk, and head office never sees a file of a day end that
// did not commit.
QString partName(const QString& path) { return path + QStringLiteral(".part"); }

// Puts the day's file on the disk under its final name with its archive copy, and records that
// it was written.
DayEndFile::Export writeRecorded(const QSqlDatabase& db, const QDateTime& dayEnd, const QString& folder,
                                 const Composed& file)
{
    DayEndFile::Export result;
    const QString path = folder + file.name;
    // A day end run again writes its file over the one it wrote before.
    QFile::remove(path);
    if (!QFile::rename(partName(path), path))
        saveInto(folder, file);
    result.file = path;
    result.archived =
        archiveCopy(result.file, folder + DayEndFile::archiveFolder(file.tradingDate), result.archiveError);
    Sql::inTransaction(db, [&] {
        Sql::exec(db, QStringLiteral("update TB_DAYEND_FILES set WRITTEN = 'Y' where DAY_END = :D2"), {{"D2", dayEnd}});
    });
    return result;
}

// The day end's transaction: the record, the file beside its name, then the commit. On any
// failure before the commit the file beside its name goes and the error is thrown.
template <typename Record>
DayEndFile::Export commitAndWrite(const QSqlDatabase& db, const QString& folder, Record&& record)
{
    QDateTime dayEnd;
    Recorded recorded;
    QString part;
    try {
        Sql::inTransaction(db, [&] {
            if (!part.isEmpty())
                QFile::remove(part);
            part.clear();
            recorded = record(dayEnd);
            if (recorded.file) {
                QDir().mkpath(folder);
                part = partName(folder + recorded.file->name);
                saveWhole(part, recorded.file->content);
            }
            FailurePoint::reach("dayend-committing");
        });
    } catch (...) {
        if (!part.isEmpty())
            QFile::remove(part);
        throw;
    }
    FailurePoint::reach("dayend-committed");
    DayEndFile::Export result =
        recorded.file ? writeRecorded(db, dayEnd, folder, *recorded.file) : DayEndFile::Export();
    result.orders = recorded.orders;
    return result;
}

} // namespace

DayEndFile::Export DayEndFile::exportDay(const QSqlDatabase& db, const QDateTime& dayStart, const QDateTime& dayEnd,
                                         const QDateTime& runStamp, const QString& dayEndFolder, int staleAfterSeconds)
{
    const QString folder = AppPaths::withSlash(dayEndFolder);
    return commitAndWrite(db, folder, [&](QDateTime& ended) {
        ended = dayEnd;
        return recordInTransaction(db, dayStart, dayEnd, runStamp, folder, staleAfterSeconds);
    });
}

DayEndFile::Export DayEndFile::closeAndExport(const QSqlDatabase& db, int dayKey, const QString& dayEndFolder,
                                              int staleAfterSeconds)
{
    const QString folder = AppPaths::withSlash(dayEndFolder);
    return commitAndWrite(db, folder, [&](QDateTime& ended) {
        if (Periods::byKey(db, dayKey).isOpen())
            Periods::close(db, dayKey);
        // The day ends where it was closed; the file is stamped with that moment too.
        const Period day = Periods::byKey(db, dayKey);
        ended = day.ended;
        return recordInTransaction(db, day.started, day.ended, day.ended, folder, staleAfterSeconds);
    });
}

QStringList DayEndFile::writeUnwritten(const QSqlDatabase& db, const QString& dayEndFolder)
{
    const QString folder = AppPaths::withSlash(dayEndFolder);
    QList<std::pair<QDateTime, Composed>> unwritten;
    SqlCursor stored(
        Sql::exec(db,
                  QStringLiteral("select DAY_END, FILE_NAME, TRADING_DATE, CONTENT from TB_DAYEND_FILES\r\n"
                                 " where WRITTEN = 'N' and TILL_NAME = :TILL order by DAY_END"),
                  {{"TILL", tillOf(folder)}}));
    while (stored.next()) {
        try {
            unwritten.append({stored.value(QStringLiteral("DAY_END")).toDateTime(), recordedFile(stored)});
        } catch (const DbError& error) {
            DebugOut(error.message(), 0); // the others are still written
        }
    }
    QStringList written;
    for (const auto& [dayEnd, file] : unwritten) {
        written << writeRecorded(db, dayEnd, folder, file).file;
        DebugOut(QStringLiteral("Day end of %1: its file %2, not written when the day end stopped, is written now")
                     .arg(dayEnd.toString(Qt::ISODate), file.name),
                 0);
    }
    // What is still beside its name belongs to a day end that never committed.
    for (const QString& part : QDir(folder).entryList({QStringLiteral("*.xml.part")}, QDir::Files))
        QFile::remove(folder + part);
    return written;
}
