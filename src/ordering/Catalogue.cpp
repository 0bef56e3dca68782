#include "ordering/Catalogue.h"

#include "data/Sql.h"

#include <QSqlRecord>

namespace {

ButtonColours coloursOf(const SqlCursor& q)
{
    ButtonColours c;
    const QVariant background = q.value(QStringLiteral("BCOL"));
    if (!background.isNull())
        c.background = background.toInt();
    const QVariant font = q.value(QStringLiteral("FCOL"));
    c.font = font.isNull() ? -1 : font.toInt();
    return c;
}

QList<ProductItem> readProducts(SqlCursor& q)
{
    QList<ProductItem> items;
    while (q.next()) {
        ProductItem p;
        p.id = q.value(QStringLiteral("PID")).toInt();
        p.description = q.value(QStringLiteral("DESCRIPTION")).toString();
        p.price = q.value(QStringLiteral("PRICE")).toDouble();
        p.remarks = q.value(QStringLiteral("REMARKS")).toString();
        p.glyph = q.value(QStringLiteral("GLYPH")).toString();
        p.colours = coloursOf(q);
        items << p;
    }
    return items;
}

} // namespace

QList<DepartmentItem> Catalogue::departments(const QSqlDatabase& db)
{
    SqlCursor q(Sql::exec(db, QStringLiteral("select * from TB_DEPARTMENTS where IS_ACTIVE = 'Y' order by BUTTON")));
    QList<DepartmentItem> items;
    while (q.next()) {
        DepartmentItem d;
        d.id = q.value(QStringLiteral("DID")).toInt();
        d.description = q.value(QStringLiteral("DESCRIPTION")).toString();
        d.button = q.value(QStringLiteral("BUTTON")).toInt();
        d.glyph = q.value(QStringLiteral("GLYPH")).toString();
        d.colours = coloursOf(q);
        items << d;
    }
    return items;
}

QString Catalogue::departmentTitle(const QSqlDatabase& db, int department)
{
    if (department == Favourites)
        return QStringLiteral("  Favourites");
    const QString description =
        Sql::scalar(db, QStringLiteral("select DESCRIPTION from TB_DEPARTMENTS where DID = :DID"),
                    {{"DID", department}})
            .toString();
    return QStringLiteral("  ") + description; // a label: "&" is shown as it stands
}

QList<ProductItem> Catalogue::products(const QSqlDatabase& db, int department)
{
    SqlCursor q(Sql::exec(
        db, QStringLiteral("select * from TB_PRODUCTS where IS_ACTIVE = 'Y' and DID = :DID order by DESCRIPTION"),
        {{"DID", department}}));
    return readProducts(q);
}

QList<ProductItem> Catalogue::favourites(const QSqlDatabase& db, int count)
{
    // Only products a customer can order: active ones, never the build-your-own sandwich's
    // product (SID -1), which a line gets from the wizard.
    // FIRST takes a number, not a parameter: `count` is an integer, never outside text.
    SqlCursor q(
        Sql::exec(db, QStringLiteral("select first ") + QString::number(std::max(0, count)) +
                          QStringLiteral(" (select count(*) from TB_TRANSACTION_LINES t where t.PID = p.PID), p.*\r\n"
                                         "   from TB_PRODUCTS p\r\n"
                                         "  where PID > 2 and IS_ACTIVE = 'Y' and SID is distinct from -1\r\n"
                                         " order by 1 desc")));
    return readProducts(q);
}

QString Catalogue::captionText(const QString& description)
{
    QString s = description;
    return s.replace(QLatin1Char('&'), QLatin1String("&&"));
}
