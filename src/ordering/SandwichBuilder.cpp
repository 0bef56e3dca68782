/*
 * Stores a sandwich while it is being built, writing every choice to the database as it is made.
 * m_line ties the methods together: addIngredient creates the line on first use and keeps its key
 * there, and the other database methods work on that key. openSteps uses chosen() to work out how
 * far the wizard may go. Since each write is committed, an abandoned sandwich stays on the order
 * until cancel deletes it.
 */
#include "ordering/SandwichBuilder.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/uTables.h"

#include <QSet>

SandwichBuilder::SandwichBuilder(QSqlDatabase db, int orderKey) : m_db(std::move(db)), m_order(orderKey) {}

void SandwichBuilder::addIngredient(int ingredientKey)
{
    // This holds before the first ingredient and again after cancel, so the same builder can start
    // another sandwich.
    if (m_line <= 0) {
        Transaction transaction(m_db);
        // The key is drawn before the insert because the ingredient rows below need it as their
        // TALID.
        m_line = int(GenerateNextID(m_db, QStringLiteral("GEN_TALID"), QStringLiteral("TB_TRANSACTION_LINES"),
                                    QStringLiteral("TALID")));
        Sql::exec(
            m_db,
            QStringLiteral("insert into TB_TRANSACTION_LINES (TALID, TAID, PRICE)\r\n values (:TALID, :TAID, :PRC)"),
            {{"TALID", m_line}, {"TAID", m_order}, {"PRC", 0}});
        transaction.commit();
    }
    // Without this check a repeated choice in a group that takes several would insert a second
    // row.
    if (Sql::scalar(m_db, QStringLiteral("select LIID from TB_LINE_INGREDIENTS where TALID = :TALID and IID = :IID"),
                    {{"TALID", m_line}, {"IID", ingredientKey}})
            .isValid())
        return;
    // The limit belongs to the group, not the subgroup, so a choice from one subgroup can replace
    // one from another subgroup of the same group.
    SqlCursor group(Sql::exec(m_db,
                              QStringLiteral("select g.MAX_ITEMS, g.GID from TB_INGREDIENTS i\r\n"
                                             "  join TB_SUBGROUPS s on s.SGID = i.SGID\r\n"
                                             "  join TB_GROUPS g on g.GID = s.GID\r\n"
                                             " where i.IID = :IID"),
                              {{"IID", ingredientKey}}));
    QVariant replaced;
    // Only a limit of exactly 1 leads to a replacement; with other values the ingredient is simply
    // added.
    if (group.next() && group.integer(QStringLiteral("MAX_ITEMS")) == 1)
        replaced =
            Sql::scalar(m_db,
                        QStringLiteral("select LIID from TB_LINE_INGREDIENTS where TALID = :TALID and IID in\r\n"
                                       "  (select IID from TB_INGREDIENTS i join TB_SUBGROUPS s on s.SGID = i.SGID "
                                       "and s.GID = :GID)"),
                        {{"TALID", m_line}, {"GID", group.integer(QStringLiteral("GID"))}});
    Transaction transaction(m_db);
    // Changing the existing row keeps the group at one choice: with ingredient 5 stored and 8
    // chosen, the row keeps its LIID and its IID goes from 5 to 8.
    if (replaced.isValid())
        Sql::exec(m_db, QStringLiteral("update TB_LINE_INGREDIENTS  set IID = :IID where LIID = :LIID"),
                  {{"IID", ingredientKey}, {"LIID", replaced}});
    else
        Sql::exec(m_db, QStringLiteral("insert into TB_LINE_INGREDIENTS (TALID, IID)\r\n values (:TALID, :IID)"),
                  {{"TALID", m_line}, {"IID", ingredientKey}});
    transaction.commit();
}

void SandwichBuilder::removeIngredient(int ingredientKey)
{
    if (m_line <= 0 || ingredientKey <= 0)
        return;
    Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from TB_LINE_INGREDIENTS where TALID = :TALID and IID = :IID"),
              {{"TALID", m_line}, {"IID", ingredientKey}});
    transaction.commit();
}

void SandwichBuilder::cancel()
{
    if (m_line <= 0)
        return;
    Transaction transaction(m_db);
    // The ingredient rows go before the line they refer to, and both deletes share one commit.
    Sql::exec(m_db, QStringLiteral("delete from TB_LINE_INGREDIENTS where TALID = :TALID"), {{"TALID", m_line}});
    Sql::exec(m_db, QStringLiteral("delete from TB_TRANSACTION_LINES where TALID = :TALID"), {{"TALID", m_line}});
    transaction.commit();
    // Forgetting the key makes the next addIngredient create a new line and not write to the
    // deleted one.
    m_line = -1;
}

QList<SandwichBuilder::Chosen> SandwichBuilder::chosen() const
{
    QList<Chosen> list;
    // The query sets no order, so callers must not rely on the sequence of the entries.
    SqlCursor q(Sql::exec(
        m_db,
        QStringLiteral(
            "select i.DESCRIPTION as PRODUCT, i.IID, g.DESCRIPTION as GRP, g.GID from TB_LINE_INGREDIENTS l\r\n"
            "  join TB_INGREDIENTS i on i.IID = l.IID\r\n"
            "  join TB_SUBGROUPS s on s.SGID = i.SGID\r\n"
            "  join TB_GROUPS g on g.GID = s.GID\r\n"
            " where TALID = :LID"),
        {{"LID", m_line}}));
    while (q.next())
        list << Chosen{q.integer(QStringLiteral("GID")), q.text(QStringLiteral("GRP")),
                       q.text(QStringLiteral("PRODUCT")), q.integer(QStringLiteral("IID"))};
    return list;
}

int SandwichBuilder::openSteps() const
{
    QSet<int> passed; // groups with a choice, and groups that ask for none
    for (const Chosen& c : chosen())
        passed << c.group;
    SqlCursor optional(Sql::exec(
        m_db, QStringLiteral("select GID from TB_GROUPS where IS_ACTIVE = 'Y' and coalesce(MIN_ITEMS, 0) = 0")));
    while (optional.next())
        passed << optional.integer(QStringLiteral("GID"));
    // Group keys serve as step numbers, counted from 1 up to the first one not passed. With groups
    // 1, 2 and 4 passed the result is 3, as 4 does not help while 3 is missing. With 1 to 4 all
    // passed and no group 5 it is 5, so the result can lie beyond the last group.
    int steps = 1;
    while (passed.contains(steps))
        ++steps;
    return steps;
}

QString SandwichBuilder::chargeText(const QString& subgroup, int freeItems, double charge)
{
    if (charge == 0)
        return {};
    const QString amount = ftsDecimal(charge, 2);
    // With 2 free items the text begins "2 free, each additional item" and leaves out the
    // subgroup; with 0 it names the subgroup before the amount.
    if (freeItems != 0)
        return QStringLiteral("     ") + its(freeItems) + QStringLiteral(" free, each additional item ") + amount +
               QStringLiteral(" extra");
    return QStringLiteral("     ") + subgroup + QStringLiteral(" ") + amount + QStringLiteral(" extra");
}
