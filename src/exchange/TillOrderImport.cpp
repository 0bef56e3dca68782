/*
 * Turns a till's order file into an order row, its lines and any products not yet known, all
 * through the caller's prepared statements and transaction. The entry point sets a savepoint and
 * calls importOrder, which reads the header, stops at an order already stored, inserts the order
 * row, checks the lines and only then writes them. Helpers report bad input by throwing, and the
 * entry point turns that into a status, letting only lost conflicts out. Archiving is a separate
 * call, to be made after the commit, because it moves the file on disk.
 */
#include "exchange/TillOrderImport.h"

#include "common/Clock.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "exchange/ImportRecord.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// A missing child element gives a null element whose text is empty, so callers cannot tell an
// absent element from an empty one.
QString lineText(const QDomElement& line, const char* name)
{
    return line.firstChildElement(QLatin1String(name)).text();
}
// A line's number: one that cannot be read fails the file, naming the element and its text.
double lineNumber(const QDomElement& line, const char* name)
{
    // No fallback is passed for an empty text, so a line that lacks this element fails the file
    // too.
    return importedNumber(lineText(line, name),
                          QStringLiteral("The %1 of line %2").arg(QLatin1String(name), lineText(line, "Name")));
}
// An empty text is stored as NULL: "no barcode" is not a barcode.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Stores the service option twice: as a line of the order with price 0, whose PID is the location
// number (1 or 2), and on the order itself. The order row must exist already, or the update
// changes nothing.
void addLocation(PreparedStatements& sql, int location, int order)
{
    sql.exec(QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS) values (:TAID, :PID, 0, 5)"),
             {{"TAID", order}, {"PID", location}});
    sql.exec(QStringLiteral("update TB_TRANSACTIONS set DELIVERY_LOCATION = :LOC where TAID = :TAID"),
             {{"LOC", location}, {"TAID", order}});
}

// The product a till line is for: by SKU, else by the till's short price-embedded barcode
// ("02"/"20" and 6 or 7 characters) as a pattern, else by the barcode itself (also with a
// leading 0); a product is created when none is found.
int productFor(PreparedStatements& sql, const QDomElement& line)
{
    const int sku = int(sti(lineText(line, "SKU"), 0));
    const QString barcode = lineText(line, "Barcode");
    int product = 0;
    // Products created below are stored with SKU 0, so a lookup by 0 could return one of them for
    // a line that has no SKU.
    if (sku > 0)
        product = sql.scalar(QStringLiteral("select PID from TB_PRODUCTS where SKU = :SKU"), {{"SKU", sku}}).toInt();
    const bool shortCode = (barcode.size() == 6 || barcode.size() == 7) &&
                           (barcode.left(2) == QLatin1String("02") || barcode.left(2) == QLatin1String("20"));
    if (product == 0 && shortCode) {
        const QString five = barcode.left(5);
        product = sql.scalar(QStringLiteral("select PID from TB_PRODUCTS\r\n"
                                            " where BARCODE like :A or BARCODE like :B or BARCODE like :C"),
                             {{"A", QStringLiteral("02") + five + QLatin1Char('%')},
                              {"B", QStringLiteral("20") + five + QLatin1Char('%')},
                              {"C", QStringLiteral("2") + five + QLatin1Char('%')}})
                      .toInt();
    } else if (product == 0 && !barcode.isEmpty()) {
        // A line without a barcode is found by its SKU only: an empty barcode matches nothing.
        product = sql.scalar(QStringLiteral("select PID from TB_PRODUCTS\r\n where BARCODE = :A or BARCODE = :B"),
                             {{"A", barcode}, {"B", QLatin1Char('0') + barcode}})
                      .toInt();
    }
    if (product > 0)
        return product;
    // The sequence is not rolled back with the transaction, so a file that fails leaves a gap in
    // the numbers, and two tills never draw the same one.
    product = sql.scalar(QStringLiteral("select next value for GEN_PID from rdb$database")).toInt();
    sql.exec(QStringLiteral("insert into TB_PRODUCTS\r\n"
                            " (PID, DESCRIPTION, SKU, PTYPE, PRICE, IS_ACTIVE, BARCODE, PRINT_SEL) values\r\n"
                            " (:PID, :DESC, 0, 0, :PRC, 'Y', :BARCODE, 'Y')"),
             {{"PID", product},
              {"DESC", lineText(line, "Name")},
              {"PRC", lineNumber(line, "ItemPrice")},
              {"BARCODE", orNull(barcode)}});
    return product;
}

// A till line's price, quantity and total as a café sells them; anything else fails the file.
void checkLine(const QDomElement& line, const ImportLimits& limits)
{
    const QString name = lineText(line, "Name");
    // Both ends of a range are allowed: with the default limits a price of 0 or 9,999.99 passes,
    // while a quantity of 0 or 1000 fails the file.
    withinLimits(lineNumber(line, "ItemPrice"), 0, limits.highestPrice,
                 QStringLiteral("The ItemPrice of line ") + name);
    withinLimits(lineNumber(line, "Quantity"), 1, limits.highestQuantity,
                 QStringLiteral("The Quantity of line ") + name);
    withinLimits(lineNumber(line, "LinePrice"), 0, limits.highestTotal,
                 QStringLiteral("The LinePrice of line ") + name);
}

// Writes one product line. productFor runs while the parameters are being built, so a product it
// creates is in the table before the line that refers to it. LINE_TOTAL is the till's own
// LinePrice, not a product worked out here.
void addProduct(PreparedStatements& sql, const QDomElement& line, int order)
{
    sql.exec(QStringLiteral("insert into TB_TRANSACTION_LINES\r\n"
                            "   ( TAID,  PID, PRICE,  QTY, BARCODE, LINE_TOTAL, STATUS) values \r\n"
                            "   (:TAID, :PID,  :PRC, :QTY,     :BC,       :TTL,      5)"),
             {{"TAID", order},
              {"PID", productFor(sql, line)},
              {"PRC", lineNumber(line, "ItemPrice")},
              {"QTY", lineNumber(line, "Quantity")},
              {"BC", orNull(lineText(line, "Barcode"))},
              {"TTL", lineNumber(line, "LinePrice")}});
}

void importOrder(PreparedStatements& sql, const QDomDocument& doc)
{
    const QDomElement root = doc.documentElement();
    const QDomElement header = root.firstChildElement(QStringLiteral("Header"));
    if (header.isNull())
        throw DbError(QStringLiteral("The file has no Header."));
    // An empty or missing Created is read as 0, so it gets the message below instead of the one
    // for an unreadable number. The negated comparison also refuses a NaN.
    const double created = importedNumber(header.firstChildElement(QStringLiteral("Created")).text(),
                                          QStringLiteral("The Header's Created"), 0);
    if (!(created > 0))
        throw DbError(QStringLiteral("The file's Created time is missing or not above 0."));
    const bool paid = header.firstChildElement(QStringLiteral("Status")).text().toUpper() == QLatin1String("PAID");
    const int origin = paid ? 2 : 3;
    // Till order 57 is stored as 1000057. The search for an earlier import and the insert must use
    // the same shifted number; the log message takes the shift off again.
    const int dayNumber = int(sti(header.firstChildElement(QStringLiteral("ID")).text(), 0)) + 1000000;
    // This same text is stored in COMMITTED and searched for below, so a file read again finds its
    // own order. A different format in either place would let the order in twice.
    const QString rungUp = makeSQLTime(fromDayNumber(created), false);
    if (sql.scalar(QStringLiteral("select count(*) from TB_TRANSACTIONS\r\n"
                                  " where ORIGIN in (2,3) and DAY_ORDER_NUMBER = :DON and COMMITTED = :D2"),
                   {{"DON", dayNumber}, {"D2", rungUp}})
            .toInt() > 0) {
        DebugOut(QStringLiteral("Till order %1 was imported before: nothing added").arg(dayNumber - 1000000), 0);
        // A normal return, so the caller reports the file as processed and it is archived with the
        // successful ones.
        return;
    }
    const int order = sql.scalar(QStringLiteral("select next value for GEN_TAID from rdb$database")).toInt();
    // The till's time is when the order was rung up; here it starts when it arrives, so the
    // stale-order cleanup and the day end count its age and its day from its import.
    sql.exec(QStringLiteral("insert into TB_TRANSACTIONS (TAID, DAY_ORDER_NUMBER, STARTED, COMMITTED,\r\n"
                            "    DELIVERY_LOCATION, ORIGIN) values (\r\n"
                            "  :TAID, :DON, 'now', :D2, :LOC, :ORG)"),
             {{"TAID", order}, {"DON", dayNumber}, {"D2", rungUp}, {"LOC", 0}, {"ORG", origin}});
    const QDomElement products = root.firstChildElement(QStringLiteral("Products"));
    const ImportLimits limits = importLimits();
    double total = 0;
    // The lines are checked in a pass of their own, so a bad last line is found before any product
    // is created. Service options are left out because addLocation stores them at price 0: "Sit
    // In" with lines of 4.50 and 3.00 totals 7.50.
    for (QDomElement line = products.firstChildElement(); !line.isNull(); line = line.nextSiblingElement()) {
        const QString kind = lineText(line, "Name").toUpper();
        if (kind != QLatin1String("TAKE OUT") && kind != QLatin1String("SIT IN")) {
            checkLine(line, limits);
            total += lineNumber(line, "LinePrice");
        }
    }
    // Lines that pass singly can still be too much together: two of 60,000 each make 120,000,
    // above the default 99,999.99.
    withinLimits(total, 0, limits.highestTotal, QStringLiteral("The order's total"));
    // The names tested here must stay the same as in the pass above; a name treated as a service
    // option only there would be written as a product without having been checked.
    for (QDomElement line = products.firstChildElement(); !line.isNull(); line = line.nextSiblingElement()) {
        const QString name = lineText(line, "Name").toUpper();
        if (name == QLatin1String("TAKE OUT"))
            addLocation(sql, 2, order);
        else if (name == QLatin1String("SIT IN"))
            addLocation(sql, 1, order);
        else
            addProduct(sql, line, order);
    }
    // Both updates run, but the order has one origin, so just one of them matches: origin 3 (not
    // paid) gets status 10, origin 2 (paid) gets 31.
    for (const auto& [status, withOrigin] : {std::pair{10, 3}, std::pair{31, 2}})
        sql.exec(QStringLiteral("update TB_TRANSACTIONS set STATUS = :STS where TAID = :TAID and ORIGIN = :ORG"),
                 {{"STS", status}, {"TAID", order}, {"ORG", withOrigin}});
}

// Moves the file into <its folder>/<outcome>/yyyy/MM-MMM/. One that cannot be copied there is
// kept rather than deleted (the update check then moves it to Updates/).
void archiveAs(const QString& file, const QString& outcome)
{
    // The fixed English locale keeps the month folders the same whatever the computer's language.
    // The slash makes two levels, so a file archived in March goes into 03-Mar under its year. The
    // month is that of archiving, not of the order.
    const QString month = QLocale(QLocale::English).toString(Clock::now().date(), QStringLiteral("yyyy/MM-MMM"));
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/') + outcome + QLatin1Char('/') + month;
    if (!moveFileInto(file, folder))
        DebugOut(QStringLiteral("The till file could not be archived in ") + folder + QStringLiteral(": ") + file, 0);
}

} // namespace

TProcessedFileStatus ImportTilloraTransaction(PreparedStatements& sql, const QDomDocument& doc, const QString& file)
{
    // Lost to another till: the caller runs the whole file again.
    const auto rethrowConflict = [](const std::exception& error) {
        const auto* db = dynamic_cast<const DbError*>(&error);
        if (db && db->lostToConcurrentWork())
            throw *db;
    };
    try {
        // Set inside the outer try but before the inner one: a failure to set the savepoint ends
        // as fsError, while a failure of the order itself ends as fsInvalidFile.
        sql.exec(QStringLiteral("savepoint TILL_ORDER"), {});
        try {
            importOrder(sql, doc);
            sql.exec(QStringLiteral("release savepoint TILL_ORDER only"), {});
            return fsProcessed;
        } catch (const std::exception& error) {
            // Undone before anything else, so that when this function returns normally the caller
            // can go on and commit the transaction's other files without a trace of this order.
            sql.exec(QStringLiteral("rollback to savepoint TILL_ORDER"), {});
            // A conflict thrown from here lands in the outer catch, which must therefore rethrow
            // it as well; otherwise it would end as fsError and the file would not be run again.
            rethrowConflict(error);
            DebugOut(QStringLiteral("Till order file failed: ") + QFileInfo(file).fileName() + QStringLiteral(": ") +
                         QString::fromStdString(error.what()),
                     0);
            return fsInvalidFile;
        }
    } catch (const std::exception& error) {
        rethrowConflict(error);
        DebugOut(QStringLiteral("Till order file failed: ") + QString::fromStdString(error.what()), 0);
        return fsError;
    }
}

void ArchiveTillFile(const QString& file, TProcessedFileStatus status)
{
    // Only fsProcessed counts as success; each other status, fsUnknown and fsEmpty included, sends
    // the file to Failed.
    archiveAs(file, status == fsProcessed ? QStringLiteral("Processed") : QStringLiteral("Failed"));
}
