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

// The product columns a button needs, read by position: asking the driver for the columns'
// names costs a catalogue lookup per column, more than reading a whole screen of products. The
// remarks are fetched by a subquery, which the engine runs after sorting: as a plain column
// they would make every sorted row several kilobytes wide, and the sort several times slower.
const QLatin1String kProductColumns("p.PID, p.DESCRIPTION, p.PRICE, "
                                    "(select r.REMARKS from TB_PRODUCTS r where r.PID = p.PID), "
                                    "p.GLYPH, p.BCOL, p.FCOL, p.PTYPE");

QList<ProductItem> readProducts(QSqlQuery q)
{
    QList<ProductItem> items;
    while (q.next()) {
        ProductItem p;
        p.id = q.value(0).toInt();
        p.description = q.value(1).toString();
        p.price = q.value(2).toDouble();
        p.remarks = q.value(3).toString();
        p.glyph = q.value(4).toString();
        if (!q.isNull(5))
            p.colours.background = q.value(5).toInt();
        p.colours.font = q.isNull(6) ? -1 : q.value(6).toInt();
        p.style = q.value(7).toInt();
        items << p;
    }
    return items;
}

} // namespace

QList<DepartmentItem> Catalogue::departments(const QSqlDatabase& db)
{
    SqlCursor q(Sql::exec(
        db, QStringLiteral("select * from TB_DEPARTMENTS where IS_ACTIVE = 'Y' order by BUTTON, DESCRIPTION, DID")));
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
    return readProducts(Sql::exec(db,
                                  QStringLiteral("select ") + kProductColumns +
                                      QStringLiteral(" from TB_PRODUCTS p where IS_ACTIVE = 'Y' and DID = :DID "
                                                     "order by DESCRIPTION"),
                                  {{"DID", department}}));
}

QList<ProductItem> Catalogue::counterProducts(const QSqlDatabase& db, int department)
{
    return readProducts(
        Sql::exec(db,
                  QStringLiteral("select ") + kProductColumns +
                      QStringLiteral(" from TB_PRODUCTS p where DID = :DID order by BUTTON, DESCRIPTION, PID"),
                  {{"DID", department}}));
}

QList<ProductItem> Catalogue::favourites(const QSqlDatabase& db, int count)
{
    // Only products a customer can order: active ones, never the build-your-own sandwich's
    // product (SID -1), which a line gets from the wizard.
    // FIRST takes a number, not a parameter: `count` is an integer, never outside text.
    return readProducts(Sql::exec(
        db, QStringLiteral("select first ") + QString::number(std::max(0, count)) + QLatin1Char(' ') + kProductColumns +
                QStringLiteral("\r\n   from TB_PRODUCTS p\r\n"
                               "  where PID > 2 and IS_ACTIVE = 'Y' and SID is distinct from -1\r\n"
                               " order by (select count(*) from TB_TRANSACTION_LINES t where t.PID = p.PID) "
                               "desc")));
}

QString Catalogue::captionText(const QString& description)
{
    QString s = description;
    return s.replace(QLatin1Char('&'), QLatin1String("&&"));
}
