/*
 * Creates, backs up, restores, probes and queries Firebird databases through the C client library.
 * Backup and restore are service requests: a parameter buffer is built byte by byte, a
 * ServiceAttachment starts the action, and its output is read until the service has no more.
 * Probing and querying attach to the database directly. In a name such as host:path the host
 * chooses the service manager and the path goes into the request. Engine failures are thrown as
 * std::runtime_error, except by the probe, which returns them as an outcome.
 */
#include "platform/FirebirdAdmin.h"

#include <ibase.h>

#include <QByteArray>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// fb_interpret writes one message per call and moves p to the next, so the whole chain is joined
// with line breaks.
std::string statusText(const ISC_STATUS* status)
{
    std::string text;
    char buffer[512];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.empty())
            text += "\n";
        text += buffer;
    }
    return text.empty() ? std::string("Firebird error") : text;
}

// Makes an SQL string literal; doubling the inner quotes keeps them from ending it: O'Neil becomes
// 'O''Neil'.
QString quoted(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Service parameter buffers: a tag followed by a length-prefixed value.
void addString1(QByteArray& spb, char tag, const QByteArray& value)
{
    spb.append(tag);
    // The length takes one byte, so a value must not exceed 255 bytes.
    spb.append(char(value.size()));
    spb.append(value);
}

// The same layout with a two-byte length, low byte first: a value of 300 bytes is preceded by 2C
// 01.
void addString2(QByteArray& spb, char tag, const QByteArray& value)
{
    spb.append(tag);
    spb.append(char(value.size() & 0xFF));
    spb.append(char((value.size() >> 8) & 0xFF));
    spb.append(value);
}

void addInt4(QByteArray& spb, char tag, unsigned value)
{
    spb.append(tag);
    for (int i = 0; i < 4; ++i)
        spb.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

// A name without a colon gives -1 and C:/data/a.fdb gives 1, so both stay whole with an empty
// host; srv:/data/a.fdb has its colon at 3 and splits into srv and /data/a.fdb.
FirebirdAdmin::DatabaseLocation FirebirdAdmin::splitDatabaseName(const QString& databaseName)
{
    const int colon = databaseName.indexOf(QLatin1Char(':'));
    // A single letter before the colon is a drive, not a host.
    if (colon > 1)
        return {databaseName.left(colon), databaseName.mid(colon + 1)};
    return {QString(), databaseName};
}

// An empty host means that no server is named, so no password goes along; the callers then leave
// the password item out of the parameter buffer altogether.
QString FirebirdAdmin::passwordToSend(const QString& databaseName, const QString& password)
{
    return splitDatabaseName(databaseName).host.isEmpty() ? QString() : password;
}

void FirebirdAdmin::createDatabase(const QString& databaseName, const Credentials& credentials)
{
    // One arg() call with all three values substitutes in a single pass, so a %2 inside a name or
    // password stays as it is.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(quoted(databaseName), quoted(credentials.user), quoted(credentials.password));
    const QByteArray statement = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Both handles start at 0 because there is no database yet; the statement itself sets db to an
    // attachment to the new one, hence the detach below. Length 0 means null-terminated text, and
    // 3 is the SQL dialect.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), 3, nullptr))
        throw std::runtime_error(statusText(status));
    isc_detach_database(status, &db);
}

namespace {

// An attachment to the service manager that serves a database: its server's, or the embedded
// engine's. Detached when it goes.
class ServiceAttachment {
public:
    // When the attach fails the constructor throws, so the destructor does not run and there is no
    // handle to detach.
    ServiceAttachment(const QString& databaseName, const FirebirdAdmin::Credentials& credentials)
    {
        const QString host = FirebirdAdmin::splitDatabaseName(databaseName).host;
        const QByteArray serviceName =
            (host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr")).toUtf8();
        QByteArray attach;
        attach.append(char(isc_spb_version));
        attach.append(char(isc_spb_current_version));
        addString1(attach, isc_spb_user_name, credentials.user.toUtf8());
        addString1(attach, isc_spb_password, credentials.password.toUtf8());
        if (isc_service_attach(m_status, 0, serviceName.constData(), &m_handle, short(attach.size()),
                               attach.constData()))
            throw std::runtime_error(statusText(m_status));
    }
    ~ServiceAttachment()
    {
        ISC_STATUS_ARRAY ignored{};
        isc_service_detach(ignored, &m_handle);
    }
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;

    // Returns once the action has started, not when it is done; its output and its end are seen
    // through query().
    void start(const QByteArray& request)
    {
        if (isc_service_start(m_status, &m_handle, nullptr, short(request.size()), request.constData()))
            throw std::runtime_error(statusText(m_status));
    }
    void query(const char* send, int sendLength, const char* items, int itemsLength, std::vector<char>& answer)
    {
        if (isc_service_query(m_status, &m_handle, nullptr, short(sendLength), send, short(itemsLength), items,
                              short(answer.size()), answer.data()))
            throw std::runtime_error(statusText(m_status));
    }

private:
    ISC_STATUS_ARRAY m_status{};
    isc_svc_handle m_handle = 0;
};

// Runs one service action (`request`) on the service manager that serves `databaseName` and
// passes each output line to `onLine`. The service reports some failures (a failed backup, a
// file that is not a backup) only in its output, and a backup file that ends early not at all:
// the call throws on an error line, and when the line that the action writes last
// (`finishedLine`) never came.
void runService(const QString& databaseName, const FirebirdAdmin::Credentials& credentials, const QByteArray& request,
                const char* finishedLine, const std::function<void(const QString&)>& onLine)
{
    ServiceAttachment service(databaseName, credentials);
    service.start(request);
    const char items[] = {isc_info_svc_line};
    std::vector<char> buffer(4096);
    QString failure;
    QString lastLine;
    bool finished = false;
    // Each answer is one output line: the item byte, a two-byte length, low byte first, then the
    // text. An error line does not end the loop, so later lines still reach onLine and all error
    // lines are collected for the exception.
    for (;;) {
        service.query(nullptr, 0, items, sizeof items, buffer);
        const char* p = buffer.data();
        if (*p++ != isc_info_svc_line)
            break;
        const unsigned short length = (unsigned short)isc_vax_integer(p, 2);
        p += 2;
        if (length == 0)
            break; // the service has no more output: the action has ended
        const QString line = QString::fromUtf8(p, length);
        lastLine = line;
        finished = finished || line.contains(QLatin1String(finishedLine));
        if (line.contains(QLatin1String("ERROR:")))
            failure += (failure.isEmpty() ? QString() : QStringLiteral("\n")) + line;
        if (onLine)
            onLine(line);
    }
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    if (!finished)
        throw std::runtime_error("The database engine stopped before the end; its last words were: " +
                                 lastLine.trimmed().toStdString());
}

} // namespace

// Only the path goes into the request, because the service opens both files itself; with a host in
// the name, backupFile is therefore a path on that server.
void FirebirdAdmin::backupDatabase(const QString& databaseName, const QString& backupFile,
                                   const Credentials& credentials, const std::function<void(const QString&)>& onLine,
                                   const QString& skipDataOf)
{
    QByteArray request;
    request.append(char(isc_action_svc_backup));
    addString2(request, isc_spb_dbname, splitDatabaseName(databaseName).path.toUtf8());
    addString2(request, isc_spb_bkp_file, backupFile.toUtf8());
    if (!skipDataOf.isEmpty())
        addString2(request, isc_spb_bkp_skip_data, skipDataOf.toUtf8());
    addInt4(request, isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    // The closing line that runService waits for is part of the verbose output; without this a
    // good backup would be reported as stopped early.
    request.append(char(isc_spb_verbose));
    runService(databaseName, credentials, request, "closing file, committing, and finishing", onLine);
}

void FirebirdAdmin::restoreDatabase(const QString& backupFile, const QString& databaseName,
                                    const Credentials& credentials, const std::function<void(const QString&)>& onLine)
{
    QByteArray request;
    request.append(char(isc_action_svc_restore));
    addString2(request, isc_spb_bkp_file, backupFile.toUtf8());
    addString2(request, isc_spb_dbname, splitDatabaseName(databaseName).path.toUtf8());
    // isc_spb_res_create only makes a new database, so a restore onto an existing one fails
    // instead of replacing it.
    addInt4(request, isc_spb_options, isc_spb_res_create);
    request.append(char(isc_spb_verbose));
    runService(databaseName, credentials, request, "finishing, closing, and going home", onLine);
}

// The service's output is the backup itself here, so no verbose lines are requested and the
// line-based runService is not used. The pointer given to onData leads into a buffer that the next
// query overwrites, so the bytes must be used or copied before it returns.
void FirebirdAdmin::streamBackup(const QString& databaseName, const Credentials& credentials,
                                 const std::function<void(const char*, int)>& onData, const QString& skipDataOf)
{
    QByteArray request;
    request.append(char(isc_action_svc_backup));
    addString2(request, isc_spb_dbname, splitDatabaseName(databaseName).path.toUtf8());
    addString2(request, isc_spb_bkp_file, QByteArrayLiteral("stdout")); // sent back, not written there
    if (!skipDataOf.isEmpty())
        addString2(request, isc_spb_bkp_skip_data, skipDataOf.toUtf8());
    addInt4(request, isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);

    ServiceAttachment service(databaseName, credentials);
    service.start(request);
    // Each answer holds what the service had ready, up to the buffer's length, after a wait of
    // at most a second when nothing was. The output has ended at an empty piece with nothing
    // more to come; a failure of the backup comes as the query's error.
    const char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0, isc_info_end};
    const char items[] = {isc_info_svc_to_eof};
    std::vector<char> buffer(32768);
    for (bool more = true; more;) {
        service.query(send, sizeof send, items, sizeof items, buffer);
        // Assumes the end until the answer shows otherwise: a piece of 500 bytes, or an empty one
        // followed by a timeout mark, leads to another query, while an empty one alone ends the
        // loop.
        more = false;
        const char* p = buffer.data();
        const char* const end = p + buffer.size();
        while (p < end && *p != isc_info_end) {
            switch (*p++) {
            case isc_info_svc_to_eof: {
                const int length = int((unsigned short)isc_vax_integer(p, 2));
                p += 2;
                if (length > 0 && onData)
                    onData(p, length);
                // Moves past the data even without an onData, so that the next byte read is an
                // item mark again.
                p += length;
                more = more || length > 0;
                break;
            }
            case isc_info_truncated:
            case isc_info_svc_timeout:
            case isc_info_data_not_ready: more = true; break;
            default: throw std::runtime_error("The database server sent an answer this program cannot read.");
            }
        }
    }
}

// Tells a server or database that cannot be reached, or is shut down, from one that answered and
// turned the attach down.
bool FirebirdAdmin::isNoAnswerCode(long code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_lookup_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_unavailable: return true;
    default: return false;
    }
}

FirebirdAdmin::AttachProbe FirebirdAdmin::probeAttach(const QString& databaseName, const Credentials& credentials)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    addString1(dpb, isc_dpb_user_name, credentials.user.toUtf8());
    if (const QString password = passwordToSend(databaseName, credentials.password); !password.isEmpty())
        addString1(dpb, isc_dpb_password, password.toUtf8());
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray name = databaseName.toUtf8();
    if (!isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.constData())) {
        isc_detach_database(status, &db);
        return {};
    }
    AttachProbe probe{AttachProbe::Refused, QString::fromStdString(statusText(status))};
    // The main error code is in the second slot when the first is isc_arg_gds; otherwise 0 matches
    // none of the cases below and the outcome stays Refused.
    const long first = status[0] == isc_arg_gds ? long(status[1]) : 0;
    if (isNoAnswerCode(first))
        probe.outcome = AttachProbe::NoAnswer;
    else if (first == isc_login)
        probe.outcome = AttachProbe::WrongLogin;
    else if (first == isc_io_error) {
        // "I/O error during open": no such file, as the operating system's error tells (its
        // number from the embedded engine, its words from a server).
        for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
            const ISC_STATUS type = *p++;
            if ((type == isc_arg_unix && *p == ENOENT) ||
                (type == isc_arg_interpreted && std::strstr(reinterpret_cast<const char*>(*p), "No such file")))
                probe.outcome = AttachProbe::NoDatabase;
            // An isc_arg_cstring entry has a length and a pointer after its type, the others a
            // single value; a wrong step here would read values as types.
            p += type == isc_arg_cstring ? 2 : 1;
        }
    }
    return probe;
}

QStringList FirebirdAdmin::queryTexts(const QString& databaseName, const Credentials& credentials, const QString& sql)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    addString1(dpb, isc_dpb_user_name, credentials.user.toUtf8());
    if (const QString password = passwordToSend(databaseName, credentials.password); !password.isEmpty())
        addString1(dpb, isc_dpb_password, password.toUtf8());
    addString1(dpb, isc_dpb_lc_ctype, "UTF8");
    // Keeps database triggers, such as those on connect, from running for this attachment; the
    // value is one byte long and is 1.
    dpb.append(char(isc_dpb_no_db_triggers));
    dpb.append(char(1));
    dpb.append(char(1));

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    const QByteArray name = databaseName.toUtf8();
    // Takes the message first and cleans up with a status vector of its own. Handles still at 0
    // were never opened and are skipped. It ends in a throw, so the code after a failed() call
    // runs only on success.
    auto failed = [&] {
        const std::string message = statusText(status);
        ISC_STATUS_ARRAY ignored{};
        if (stmt)
            isc_dsql_free_statement(ignored, &stmt, DSQL_drop);
        if (tr)
            isc_rollback_transaction(ignored, &tr);
        if (db)
            isc_detach_database(ignored, &db);
        throw std::runtime_error(message);
    };
    if (isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.constData()))
        failed();
    static char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    if (isc_start_transaction(status, &tr, 1, &db, short(sizeof readOnly), readOnly))
        failed();
    if (isc_dsql_allocate_statement(status, &db, &stmt))
        failed();

    // Room for one column description. failed() does not release it, so each error branch below
    // frees it before leaving.
    XSQLDA* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, &tr, &stmt, 0, text.constData(), 3, out)) {
        std::free(out);
        failed();
    }
    // sqld is the query's real number of columns, even above the one allocated, and 0 for a
    // statement without a result. The low bit of sqltype only marks a nullable column and is
    // masked off: 449 becomes 448, SQL_VARYING.
    if (out->sqld != 1 || ((out->sqlvar[0].sqltype & ~1) != SQL_VARYING && (out->sqlvar[0].sqltype & ~1) != SQL_TEXT)) {
        std::free(out);
        ISC_STATUS_ARRAY ignored{};
        isc_dsql_free_statement(ignored, &stmt, DSQL_drop);
        isc_rollback_transaction(ignored, &tr);
        isc_detach_database(ignored, &db);
        throw std::runtime_error("The query must give one text column: " + sql.toStdString());
    }
    XSQLVAR& column = out->sqlvar[0];
    // Has CHAR columns delivered in the varying form too, so one way of reading fits both; the
    // added 1 lets NULL be reported through sqlind.
    column.sqltype = SQL_VARYING | 1;
    // sqllen counts the text alone, and two more bytes hold its length: 40 bytes of text need 42.
    // The descriptor keeps a raw pointer, so value must not be resized while rows are fetched.
    QByteArray value(column.sqllen + 2, '\0');
    short nullFlag = 0;
    column.sqldata = value.data();
    column.sqlind = &nullFlag;

    QStringList rows;
    if (isc_dsql_execute(status, &tr, &stmt, 1, nullptr)) {
        std::free(out);
        failed();
    }
    for (;;) {
        const ISC_STATUS fetched = isc_dsql_fetch(status, &stmt, 1, out);
        // 100 marks the end of the rows; any other value but 0 is an error.
        if (fetched == 100)
            break;
        if (fetched != 0) {
            std::free(out);
            failed();
        }
        short length = 0; // a text of varying length starts with its length as a native short
        std::memcpy(&length, value.constData(), sizeof length);
        // A NULL still adds an entry, a null QString, so the list has one entry for each row.
        rows << (nullFlag < 0 ? QString() : QString::fromUtf8(value.constData() + 2, length));
    }
    std::free(out);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_commit_transaction(status, &tr);
    isc_detach_database(status, &db);
    return rows;
}
