/*
 * Carries out the changes made to an order before and at its confirmation, and builds the XML file
 * that describes it. The changes run in transactions of their own, so a step that throws before
 * the commit leaves the order as it was. The status steers what is possible: confirming needs one
 * below 20 and sets 10, recording the operator needs exactly 10, and cancelling sets 99. The file
 * is built from a single joined query and written afterwards, without touching the database.
 */
#include "ordering/OrderReview.h"

#include "common/WholeFile.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/uTables.h"

// The quantity is stored as given. Keeping it between MinQuantity and MaxQuantity is up to the
// caller.
void OrderReview::setLineQuantity(const QSqlDatabase& db, int lineKey, int quantity)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("update TB_TRANSACTION_LINES set QTY = :QTY where TALID = :TALID"),
              {{"QTY", quantity}, {"TALID", lineKey}});
    transaction.commit();
}

// An order that does not exist gives 0, the same as an order with nothing to pay.
double OrderReview::orderTotal(const QSqlDatabase& db, int orderKey)
{
    return Sql::scalar(db, QStringLiteral("select PRICE from TB_TRANSACTIONS where TAID = :TAID"), {{"TAID", orderKey}})
        .toDouble();
}

void OrderReview::removeLine(const QSqlDatabase& db, int lineKey)
{
    Transaction transaction(db);
    Sql::exec(db,
              QStringLiteral("delete from TB_LINE_INGREDIENTS where TALID = :TALID or TALID in "
                             "(select TALID from TB_TRANSACTION_LINES where LINKED_TALID = :LINKED)"),
              {{"TALID", lineKey}, {"LINKED", lineKey}});
    Sql::exec(db, QStringLiteral("delete from TB_TRANSACTION_LINES where LINKED_TALID = :TALID"), {{"TALID", lineKey}});
    Sql::exec(db, QStringLiteral("delete from TB_TRANSACTION_LINES where TALID = :TALID"), {{"TALID", lineKey}});
    transaction.commit();
}

// The current status is not checked. Since 99 is not below 20, confirmOrder refuses the order from
// then on.
void OrderReview::cancelOrder(const QSqlDatabase& db, int orderKey)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("update TB_TRANSACTIONS set STATUS = 99 where TAID = :TAID"), {{"TAID", orderKey}});
    transaction.commit();
}

// Both refusals throw before the commit, so a location line or table number written on the way is
// not kept when the order turns out to be closed.
void OrderReview::confirmOrder(const QSqlDatabase& db, int orderKey, int serviceOption, int tableNo,
                               const QList<PendingOutputs::Kind>& outputs, const QString& till)
{
    Transaction transaction(db);
    // PID 1 and 2 are the sit-in and take-out lines, so only higher keys count as products. An
    // order holding nothing but its sit-in line gives 0 here.
    const int products =
        Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES where TAID = :TAID and PID > 2"),
                    {{"TAID", orderKey}})
            .toInt();
    if (products == 0)
        throw DbError(QStringLiteral("An order without products cannot be confirmed."));
    // An existing location line wins over serviceOption, even when the two differ. In that case
    // tableNo is not stored either, because the table is set only together with a new line.
    const QVariant location =
        Sql::scalar(db, QStringLiteral("select TALID from TB_TRANSACTION_LINES where TAID = :TAID and PID in (1,2)"),
                    {{"TAID", orderKey}});
    if (!location.isValid()) {
        const int64_t lineKey = GenerateNextID(db, QStringLiteral("GEN_TALID"), QStringLiteral("TB_TRANSACTION_LINES"),
                                               QStringLiteral("TALID"));
        Sql::exec(db,
                  QStringLiteral("update or insert into TB_TRANSACTION_LINES (TALID, TAID, PID, PRICE, STATUS) "
                                 "values (:TALID, :TAID, :PID, 0, 5) matching (TALID)"),
                  {{"TALID", qlonglong(lineKey)}, {"TAID", orderKey}, {"PID", serviceOption}});
        // The table chosen for a sit-in goes on the order, so the table shows as in use.
        if (serviceOption == 1 && tableNo > 0)
            Sql::exec(db, QStringLiteral("update TB_TRANSACTIONS set TABLE_NO = :TNO where TAID = :TAID"),
                      {{"TNO", tableNo}, {"TAID", orderKey}});
    }
    // An order the day end swept (or another till cancelled or finished) meanwhile stays so.
    const QSqlQuery confirmed =
        Sql::exec(db,
                  QStringLiteral("update TB_TRANSACTIONS set STATUS = 10, COMMITTED = 'now' where TAID = :TAID "
                                 "and STATUS < 20"),
                  {{"TAID", orderKey}});
    // The update both tests and changes the status in one statement, so no other till can slip in
    // between a check and a write. A cancelled order (99) matches no row and ends here, while one
    // already at 10 passes again and gets a new COMMITTED time.
    if (confirmed.numRowsAffected() != 1)
        throw DbError(QStringLiteral("This order is no longer open: it has been paid, cancelled or closed."));
    PendingOutputs::record(db, orderKey, outputs, till);
    transaction.commit();
}

void OrderReview::recordOperator(const QSqlDatabase& db, int orderKey, int operatorKey)
{
    Transaction transaction(db);
    // Both ends of the range are bound to 10, so only that status matches and setting STATUS
    // leaves it unchanged. An order in another status matches no row, and this is not reported.
    Sql::exec(db,
              QStringLiteral("update TB_TRANSACTIONS set STATUS = :STS1, OPID = :UID\r\n"
                             " where TAID = :TAID and STATUS between 10 and :STS2"),
              {{"STS1", 10}, {"UID", operatorKey}, {"TAID", orderKey}, {"STS2", 10}});
    transaction.commit();
}

QString OrderReview::orderFileText(const QSqlDatabase& db, int orderKey)
{
    // The left joins give one row for each ingredient of a line, and a single row with a null IID
    // for a line without ingredients. Location lines sort first through LINETYPE. Sorting by
    // li.TALID keeps the rows of one line together, which the loop relies on to see where a
    // product ends. Lines without ingredients have a null there, but with one row each they cannot
    // be split.
    SqlCursor q(
        Sql::exec(db,
                  QStringLiteral("select t.TAID, t.COMMITTED, t.PRICE, t.DAY_ORDER_NUMBER, t.TA_BARCODE,\r\n"
                                 "     case when p.PID in (1,2) then 0 else 1 end as LINETYPE, \r\n"
                                 "     p.SKU, p.PTYPE, tl.TALID, p.DESCRIPTION as PRODUCT, tl.PRICE as PPRICE,\r\n"
                                 "     tl.LINE_TOTAL as LPRICE, tl.QTY as LQTY, tl.BARCODE, p.BARCODE as PBAR,\r\n"
                                 "     li.IID, i.DESCRIPTION as INGREDIENT from TB_TRANSACTIONS t\r\n"
                                 "   left join TB_TRANSACTION_LINES tl on tl.TAID = t.TAID\r\n"
                                 "   left join TB_PRODUCTS p on p.PID = tl.PID\r\n"
                                 "   left join TB_LINE_INGREDIENTS li on li.TALID = tl.TALID\r\n"
                                 "   left join TB_INGREDIENTS i on i.IID = li.IID\r\n"
                                 "   left join TB_SUBGROUPS s on s.SGID = i.SGID\r\n"
                                 "   left join TB_GROUPS g on g.GID = s.GID\r\n"
                                 "  where t.TAID = :TAID\r\n"
                                 "  order by LINETYPE, li.TALID, li.LIID"),
                  {{"TAID", orderKey}}));
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")};
    // The till reads the file: "." before the decimals whatever this machine's language.
    auto money = [](double v) { return fileDecimal(v, 2, true); };
    bool first = true, inProduct = false, hasIngredients = false;
    // No line key is expected to be -1, so the first row counts as a new line and opens a product.
    int lastLine = -1;
    // Closes the inner element before the outer one and clears both flags. On the first row
    // neither flag is set, so it writes nothing.
    auto closeProduct = [&] {
        if (hasIngredients)
            lines << QStringLiteral("      </Ingredients>");
        if (inProduct)
            lines << QStringLiteral("    </Product>");
        inProduct = hasIngredients = false;
    };
    while (q.next()) {
        // The order's own columns repeat on every row, so the header is taken from the first.
        // Created is written with 15 significant digits because the default of six would shorten a
        // value such as 45000.27 to 45000.3 and lose the time of day.
        if (first) {
            lines << QStringLiteral("<DeliTransaction>") << QStringLiteral("  <Header>")
                  << QStringLiteral("    <ID>%1</ID>").arg(q.integer(QStringLiteral("TAID")))
                  << QStringLiteral("    <Price>%1</Price>").arg(money(q.number(QStringLiteral("PRICE"))))
                  << QStringLiteral("    <TABarcode>%1</TABarcode>").arg(q.text(QStringLiteral("TA_BARCODE")))
                  << QStringLiteral("    <DayTicketNo>%1</DayTicketNo>")
                         .arg(q.integer(QStringLiteral("DAY_ORDER_NUMBER")))
                  << QStringLiteral("    <Created>%1</Created>")
                         .arg(QString::number(toDayNumber(q.value(QStringLiteral("COMMITTED")).toDateTime()), 'g', 15))
                  << QStringLiteral("  </Header>") << QStringLiteral("  <Products>");
            first = false;
        }
        const int line = q.integer(QStringLiteral("TALID"));
        if (line != lastLine) {
            closeProduct();
            lines << QStringLiteral("    <Product>")
                  << QStringLiteral("      <Name>%1</Name>").arg(uu_stringToHTML(q.text(QStringLiteral("PRODUCT"))));
            const QString lineBarcode = q.text(QStringLiteral("BARCODE"));
            const QString productBarcode = q.text(QStringLiteral("PBAR"));
            // A product is identified by SKU or by barcode, not by both: the SKU is filled in only
            // when neither the line nor the product has a barcode. The line's own barcode goes
            // before the product's.
            const bool noBarcode = lineBarcode.isEmpty() && productBarcode.isEmpty();
            lines << (noBarcode ? QStringLiteral("      <SKU>%1</SKU>").arg(q.integer(QStringLiteral("SKU")))
                                : QStringLiteral("      <SKU/>"))
                  << QStringLiteral("      <ItemPrice>%1</ItemPrice>").arg(money(q.number(QStringLiteral("PPRICE"))))
                  << QStringLiteral("      <Quantity>%1</Quantity>").arg(money(q.number(QStringLiteral("LQTY"))))
                  << QStringLiteral("      <LinePrice>%1</LinePrice>").arg(money(q.number(QStringLiteral("LPRICE"))))
                  << (noBarcode ? QStringLiteral("      <Barcode/>")
                                : QStringLiteral("      <Barcode>%1</Barcode>")
                                      .arg(lineBarcode.isEmpty() ? productBarcode : lineBarcode));
            inProduct = true;
            lastLine = line;
        }
        if (q.integer(QStringLiteral("IID")) > 0) {
            // The ingredient list is opened by the first ingredient found, so a product without
            // any gets neither this element nor BasePrice, which is a fixed text and not read from
            // the order.
            if (!hasIngredients)
                lines << QStringLiteral("      <BasePrice>3.50</BasePrice>") << QStringLiteral("      <Ingredients>");
            hasIngredients = true;
            lines << QStringLiteral("        <Ingredient>%1</Ingredient>")
                         .arg(uu_stringToHTML(q.text(QStringLiteral("INGREDIENT"))));
        }
    }
    // The last product has no following line to close it, so it is closed here. When the order
    // does not exist there were no rows, and the result is just the XML declaration.
    if (!first) {
        closeProduct();
        lines << QStringLiteral("  </Products>") << QStringLiteral("</DeliTransaction>");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString OrderReview::writeOrderFile(const QSqlDatabase& db, int orderKey, const QString& localDataFolder)
{
    const QString barcode = Sql::scalar(db, QStringLiteral("select TA_BARCODE from TB_TRANSACTIONS where TAID = :TAID"),
                                        {{"TAID", orderKey}})
                                .toString();
    const QString file =
        mkFolder(existingEntry(localDataFolder, QStringLiteral("Export")), true) + barcode + QStringLiteral(".xml");
    QString error;
    // The bytes must be UTF-8, since the first line of the text declares that encoding. A failure
    // is logged and thrown; when produceOutput made the call, it releases its claim and passes the
    // exception on.
    if (!writeWholeFile(file, orderFileText(db, orderKey).toUtf8(), &error)) {
        const QString message = QStringLiteral("The order file %1 could not be written: %2").arg(file, error);
        DebugOut(message, 0);
        throw std::runtime_error(message.toStdString());
    }
    return file;
}
