#include "printing/ReceiptText.h"

#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kEmpty = QStringLiteral(" ");
const QString kRule = QString(40, QLatin1Char('-'));

QString money(double value) { return ftsDecimal(value, 2, true); }

QString quantityText(double qty) { return lpad(its(std::llround(qty)), 3); }

QString stamp(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

struct OrderHead {
    int dayNumber = 0;
    QDateTime committed;
    QString operatorName;
};

OrderHead readHead(const QSqlDatabase& db, int orderKey)
{
    SqlCursor q(Sql::exec(db,
                          QStringLiteral("select t.*, o.OPNAME from TB_TRANSACTIONS t\r\n"
                                         " left join TB_OPERATORS o on o.OPID = t.OPID where TAID = :TAID"),
                          {{"TAID", orderKey}}));
    OrderHead head;
    if (q.next()) {
        head.dayNumber = q.integer(QStringLiteral("DAY_ORDER_NUMBER"));
        head.committed = q.value(QStringLiteral("COMMITTED")).toDateTime();
        head.operatorName = q.text(QStringLiteral("OPNAME"));
    }
    return head;
}

} // namespace

QString ReceiptText::optionWording(const QString& description, int productOption)
{
    switch (productOption) {
    case psLargeProduct: return QStringLiteral("Lg ") + description;
    case psRegularMeal: return description + QStringLiteral(" Meal");
    case psLargeMeal: return description + QStringLiteral(" Lg Meal");
    default: return description;
    }
}

QStringList ReceiptText::siteDetailsHeader(const IniFile& settings)
{
    QStringList header;
    for (const QString& key : settings.keys(QStringLiteral("SiteDetails")))
        header << QStringLiteral("<h3>") + key;
    return header;
}

QStringList ReceiptText::paidReceipt(const QSqlDatabase& db, int orderKey, const QStringList& header)
{
    QStringList lines = header;
    lines << kEmpty << kEmpty;
    const OrderHead head = readHead(db, orderKey);
    lines << QStringLiteral("<h2>Order #") + its(head.dayNumber) << kEmpty;

    SqlCursor items(
        Sql::exec(db,
                  QStringLiteral("select l.TALID, p.SKU, l.QTY, p.DESCRIPTION, l.LINE_TOTAL, l.LINKED_TALID,\r\n"
                                 "    l.PRODUCT_OPTION\r\n"
                                 "   from TB_TRANSACTION_LINES l\r\n"
                                 "  left join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                 " where l.TAID = :TAID\r\n"
                                 " order by l.TALID"),
                  {{"TAID", orderKey}}));
    while (items.next()) {
        if (items.integer(QStringLiteral("SKU")) <= 0)
            continue;
        const bool linked = items.integer(QStringLiteral("LINKED_TALID")) >= 1;
        const QString description = items.text(QStringLiteral("DESCRIPTION"));
        const QString qty = linked ? QStringLiteral("   ") : quantityText(items.number(QStringLiteral("QTY")));
        const QString text = linked ? QStringLiteral("  ") + description
                                    : optionWording(description, items.integer(QStringLiteral("PRODUCT_OPTION")));
        QString line = rpad(qty + QLatin1Char(' ') + text, 28, QLatin1Char(' '), true);
        const double total = items.number(QStringLiteral("LINE_TOTAL"));
        if (total != 0)
            line += lpad(money(total), 10);
        lines << line;
    }
    lines << kRule;

    const double price =
        Sql::scalar(db, QStringLiteral("select PRICE from TB_TRANSACTIONS where TAID = :TAID"), {{"TAID", orderKey}})
            .toDouble();
    lines << rpad(QStringLiteral("Sit In Total (incl VAT)"), 28) + lpad(QStringLiteral("€ ") + money(price), 10)
          << kEmpty;

    QStringList cardLines;
    SqlCursor payments(
        Sql::exec(db, QStringLiteral("select * from TB_PAYMENTS where TAID = :TAID"), {{"TAID", orderKey}}));
    while (payments.next()) {
        lines << rpad(QStringLiteral("Tendered: ") + GetMoPName(payments.integer(QStringLiteral("PMODE"))), 28) +
                     lpad(money(payments.number(QStringLiteral("TENDERED"))), 10);
        cardLines = payments.text(QStringLiteral("CARD_DETAILS"))
                        .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    lines << kEmpty
          << lpad(QStringLiteral("VAT%"), 13) + lpad(QStringLiteral("AMOUNT"), 10) + lpad(QStringLiteral("VAT"), 10);
    QSqlQuery vat = Sql::exec(db,
                              QStringLiteral("select VRATE, sum(NET+VAT), sum(VAT) from TB_TRANSACTION_LINES l\r\n"
                                             "join TB_VAT_CODES v on v.VATID = l.VATID\r\n"
                                             "where l.TAID = :TAID\r\n"
                                             "group by VRATE\r\n"
                                             "order by VRATE desc"),
                              {{"TAID", orderKey}});
    while (vat.next())
        lines << lpad(money(vat.value(0).toDouble()), 13) + lpad(money(vat.value(1).toDouble()), 10) +
                     lpad(money(vat.value(2).toDouble()), 10);

    lines << kEmpty << stamp(head.committed) + QStringLiteral("     ") + its(orderKey)
          << QStringLiteral("Operator: ") + head.operatorName << kEmpty;

    if (!cardLines.isEmpty()) {
        lines << kEmpty;
        for (const QString& card : cardLines) {
            const QString value = itemEx(1, card, QStringLiteral(":"));
            if (card.startsWith(QLatin1String("ACD:")))
                lines << QStringLiteral("<h1>Card Receipt") << QStringLiteral("Auth Code: ") + value;
            else if (card.startsWith(QLatin1String("MCD:")))
                lines << QStringLiteral("Merchant: ") + value;
            else if (card.startsWith(QLatin1String("PAN:")))
                lines << QStringLiteral("PAN: ") + value;
            else if (card.startsWith(QLatin1String("TID:")))
                lines << QStringLiteral("Terminal: ") + value;
        }
        lines << kEmpty;
    }
    return lines;
}

QStringList ReceiptText::preparationTicket(const QSqlDatabase& db, int orderKey, const QDateTime& now)
{
    QStringList lines;
    const OrderHead head = readHead(db, orderKey);
    const int all =
        Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES\r\n where PID > 2 and TAID = :TAID"),
                    {{"TAID", orderKey}})
            .toInt();
    const int printed = Sql::scalar(db,
                                    QStringLiteral("select count(*) from TB_TRANSACTION_LINES\r\n"
                                                   " where PID > 2 and TAID = :TAID and (LINE_PRINTED > 0)"),
                                    {{"TAID", orderKey}})
                            .toInt();
    if (printed >= all)
        return lines;

    SqlCursor rows(
        Sql::exec(db,
                  QStringLiteral("select p.SKU, sum(l.QTY) as QTY, p.DESCRIPTION, l.PRODUCT_OPTION,\r\n"
                                 "    cast(l.NOTES as varchar(255)) as NOTES\r\n"
                                 "   from TB_TRANSACTION_LINES l\r\n"
                                 "  left join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                 " where l.TAID = :TAID and (l.LINE_PRINTED is null or l.LINE_PRINTED = 0)\r\n"
                                 " group by p.SKU, p.DESCRIPTION, l.PRODUCT_OPTION, cast(l.NOTES as varchar(255))\r\n"
                                 " order by p.SKU"),
                  {{"TAID", orderKey}}));
    lines << kEmpty << kEmpty << kEmpty;
    lines << (printed < 1 ? QStringLiteral("<h2>Order #") : QStringLiteral("<h2>Supplement #")) + its(head.dayNumber)
          << kEmpty;
    while (rows.next()) {
        if (rows.integer(QStringLiteral("SKU")) <= 0)
            continue;
        lines << rpad(
            quantityText(rows.number(QStringLiteral("QTY"))) + QLatin1Char(' ') +
                optionWording(rows.text(QStringLiteral("DESCRIPTION")), rows.integer(QStringLiteral("PRODUCT_OPTION"))),
            28, QLatin1Char(' '), true);
        const QString notes = rows.text(QStringLiteral("NOTES"));
        if (!notes.isEmpty())
            lines << notes.split(QRegularExpression(QStringLiteral("\r?\n")));
    }
    lines << kRule << kEmpty << stamp(now) + QStringLiteral("     ") + its(orderKey)
          << QStringLiteral("Operator: ") + head.operatorName << kEmpty << kEmpty << kEmpty << kEmpty;
    return lines;
}

void ReceiptText::markLinesPrinted(const QSqlDatabase& db, int orderKey)
{
    Transaction transaction(db);
    Sql::exec(db,
              QStringLiteral("update TB_TRANSACTION_LINES set LINE_PRINTED = 1\r\n"
                             " where PID > 2 and TAID = :TAID and (LINE_PRINTED is null or LINE_PRINTED = 0)"),
              {{"TAID", orderKey}});
    transaction.commit();
}
