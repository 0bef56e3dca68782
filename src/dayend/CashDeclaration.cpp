/*
 * Turns the entry texts of a cash count into a money total, a stored row and a printed ticket. The
 * list of denominations ties the first two together: total and save match the texts to it by
 * position, and quantityColumn gives each value its column. The ticket goes the other way and
 * reads each value back out of the column name. The two period lookups supply the shift and day
 * numbers it prints.
 */
#include "dayend/CashDeclaration.h"

#include "common/uUtils.h"
#include "data/Sql.h"

#include <QSqlRecord>
#include <stdexcept>

// The order is part of the contract: entry i of the texts belongs to entry i here, so moving a
// line would count the pieces at another value. A new denomination also needs its column in the
// insert of save.
const QList<CashDeclaration::Denomination>& CashDeclaration::denominations()
{
    static const QList<Denomination> list = {
        {1, "1 Ct"},      {2, "2 Ct"},      {5, "5 Ct"},        {10, "10 Ct"},      {20, "20 Ct"},
        {50, "50 Ct"},    {100, "1 EUR"},   {200, "2 EUR"},     {500, "5 EUR"},     {1000, "10 EUR"},
        {2000, "20 EUR"}, {5000, "50 EUR"}, {10000, "100 EUR"}, {20000, "200 EUR"}, {50000, "500 EUR"},
    };
    return list;
}

QString CashDeclaration::quantityColumn(int cents)
{
    // The padding makes 5 into DENQ00005 and leaves 50000 as DENQ50000; the result must equal the
    // placeholder names in the insert of save.
    return QStringLiteral("DENQ") + lpad(QString::number(cents), 5, QLatin1Char('0'));
}

QString CashDeclaration::heading(TCBType type)
{
    switch (type) {
    case cbSafeDrop: return QStringLiteral("Enter Safe Drop Denominations");
    case cbOpeningFloat: return QStringLiteral("New Shift - Declare Opening Float");
    case cbClosingFloat: return QStringLiteral("Closing Shift - Declare Closing Float");
    default: return QStringLiteral("Enter the Safe Drop Denominations");
    }
}

QString CashDeclaration::name(TCBType type)
{
    switch (type) {
    case cbSafeDrop: return QStringLiteral("Safe Drop");
    case cbOpeningFloat: return QStringLiteral("Opening Float");
    case cbClosingFloat: return QStringLiteral("Closing Float");
    default: return QString();
    }
}

// More lenient than save: a text of "2.5" for the 1 EUR field adds 2.50 here, while save refuses
// it. Fields missing at the end of the list add nothing.
Currency CashDeclaration::total(const QStringList& texts)
{
    Currency sum;
    const QList<Denomination>& list = denominations();
    // Three pieces of 50 cents give 3 * 50 / 100.0 = 1.50. Each product becomes Currency before it
    // is added, so the running sum is not kept in floating point.
    for (int i = 0; i < list.size() && i < texts.size(); ++i)
        sum += Currency::fromDouble(stf(texts[i]) * list[i].cents / 100.0);
    return sum;
}

int CashDeclaration::save(const QSqlDatabase& db, TCBType type, int operatorKey, const QStringList& texts)
{
    // The parameters are complete before the transaction starts, so a refused quantity throws
    // before anything reaches the database.
    SqlParamList params = {{QStringLiteral("CBTYPE"), int(type)}, {QStringLiteral("OPID"), operatorKey}};
    const QList<Denomination>& list = denominations();
    // Runs over the denominations, not the texts: the insert names all fifteen columns, so a
    // missing text must still supply a 0.
    for (int i = 0; i < list.size(); ++i) {
        // A quantity that is no whole number, or too large for the column, is refused.
        bool ok = true;
        const QString text = i < texts.size() ? texts[i].trimmed() : QString();
        const int quantity = text.isEmpty() ? 0 : text.toInt(&ok);
        // toInt accepts a minus sign, so negative quantities need their own test.
        if (!ok || quantity < 0)
            throw std::invalid_argument(QStringLiteral("The quantity of %1 is not a number of pieces: %2")
                                            .arg(QLatin1String(list[i].caption), text)
                                            .toStdString());
        params.append({quantityColumn(list[i].cents), quantity});
    }
    // An opening float may open the trading day: when another till's first order opens it at
    // the same moment, the count is stored again in the day that till opened.
    return Sql::inTransaction(db, [&] {
        // The key is drawn inside the transaction's function, so a repeated attempt takes a new
        // one.
        const int key = Sql::scalar(db, QStringLiteral("select next value for GEN_CBID from rdb$database")).toInt();
        // Each attempt works on its own copy; appending to the shared list would leave two CBID
        // entries after a repeat.
        SqlParamList row = params;
        row.append({QStringLiteral("CBID"), key});
        Sql::exec(db,
                  QStringLiteral("insert into TB_CASH_BREAKDOWN (CBID,\r\n"
                                 "DENQ00001, DENQ00002, DENQ00005, DENQ00010, DENQ00020, DENQ00050, DENQ00100,\r\n"
                                 "  DENQ00200, DENQ00500, DENQ01000, DENQ02000, DENQ05000, DENQ10000, DENQ20000,\r\n"
                                 "  DENQ50000, CBTYPE, OPID) values (:CBID, \r\n"
                                 ":DENQ00001, :DENQ00002, :DENQ00005, :DENQ00010, :DENQ00020, :DENQ00050,\r\n"
                                 "  :DENQ00100, :DENQ00200, :DENQ00500, :DENQ01000, :DENQ02000, :DENQ05000,\r\n"
                                 "  :DENQ10000, :DENQ20000, :DENQ50000, :CBTYPE, :OPID)"),
                  row);
        return key;
    });
}

int CashDeclaration::periodNumberAt(const QSqlDatabase& db, int periodType, const QDateTime& when)
{
    // The newest period started by then: every earlier one matches too.
    const QString at = makeSQLTime(when, false);
    // An open period has no ENDED, which makes the "between" unknown, so the second condition is
    // the one that finds it. With shifts started at 08:00 and 16:00, a time of 17:00 matches both,
    // and the descending order puts the later one first. A null result becomes 0.
    return Sql::scalar(db,
                       QStringLiteral("select PNO from TB_TRANSACTION_PERIODS\r\n"
                                      "  where PTYPE = :T1 and (:D1 between STARTED and ENDED or :D2 >= STARTED)\r\n"
                                      "  order by STARTED desc"),
                       {{"T1", periodType}, {"D1", at}, {"D2", at}})
        .toInt();
}

int CashDeclaration::shiftOpenedBy(const QSqlDatabase& db, const QDateTime& declared)
{
    // The float is declared just before its shift is opened: the first shift started since, or
    // the number the next shift will get.
    const QVariant opened = Sql::scalar(db,
                                        QStringLiteral("select first 1 PNO from TB_TRANSACTION_PERIODS\r\n"
                                                       "  where PTYPE = 1 and STARTED >= :D order by STARTED"),
                                        {{"D", makeSQLTime(declared, false)}});
    // Null means that no shift has started since the declaration. The next number is then worked
    // out: 42 when the highest is 41, or 1 when there are no shifts at all.
    if (!opened.isNull())
        return opened.toInt();
    return Sql::scalar(db,
                       QStringLiteral("select coalesce(max(PNO), 0) + 1 from TB_TRANSACTION_PERIODS where PTYPE = 1"))
        .toInt();
}

QStringList CashDeclaration::ticket(const QSqlDatabase& db, int cashBreakdownKey)
{
    // The left join keeps the count printable when its operator has no row; the name is then
    // blank.
    SqlCursor row(Sql::exec(db,
                            QStringLiteral("select b.*, o.OPNAME from TB_CASH_BREAKDOWN b\r\n"
                                           "  left join TB_OPERATORS o on o.OPID = b.OPID\r\n"
                                           " where CBID = :ID"),
                            {{"ID", cashBreakdownKey}}));
    if (!row.next())
        throw DbError(QStringLiteral("Cash declaration %1 does not exist").arg(cashBreakdownKey));
    const QDateTime created = row.value(QStringLiteral("CREATED")).toDateTime();
    const int type = row.integer(QStringLiteral("CBTYPE"));
    const QString dashes(28, QLatin1Char('-'));
    // An opening float looks forward for its shift, because at its own time the previous shift may
    // be the newest one started. The other kinds take the shift already running.
    QStringList lines = {
        type == cbOpeningFloat   ? QStringLiteral("@OPENING FLOAT")
        : type == cbClosingFloat ? QStringLiteral("@CLOSING FLOAT")
                                 : QStringLiteral("@SAFE DROP"),
        created.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        QStringLiteral("Operator:") + lpad(row.text(QStringLiteral("OPNAME")), 20),
        QStringLiteral("Shift:   ") +
            lpad(QString::number(type == cbOpeningFloat ? shiftOpenedBy(db, created) : periodNumberAt(db, 1, created)),
                 20),
        QStringLiteral("Day-End: ") + lpad(QString::number(periodNumberAt(db, 2, created)), 20),
        QString(),
        QStringLiteral("     Denomination     Amount"),
        dashes,
    };
    // One line per quantity column, in the row's column order.
    Currency sum;
    const QSqlRecord record = row.query().record();
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        // The prefix keeps out the row's other columns, including DENVTOTAL, which differs from it
        // only in the fourth letter.
        if (!column.startsWith(QLatin1String("DENQ")))
            continue;
        // The digits in the column name are the value in cents, scaled here to Currency's raw
        // units: DENQ00050 stands for 0.50.
        const Currency denomination = Currency::fromRaw(stiEx(column) * (Currency::Scale / 100));
        const Currency amount = denomination * row.query().value(i).toLongLong();
        sum += amount;
        // 13 + 14 characters make 27, the same as the 10 + 17 of the total line below, so the
        // amounts end in one column. The total is added up from the quantities, not read from the
        // row.
        lines << lpad(fts(denomination, 2, true), 13) + lpad(fts(amount, 2, true), 14);
    }
    lines << dashes << QStringLiteral("     Total") + lpad(fts(sum, 2, true), 17) << dashes << QStringLiteral(" ")
          << QStringLiteral(" ") << QString(40, QLatin1Char('-')) << QStringLiteral("Signature");
    return lines;
}
