/*
 * Turns journal rows into display text. The function between reads the rows of a time span in time
 * order and passes each one to line, which words it by type and puts the time in front. Nothing is
 * kept between calls.
 */
#include "operations/JournalText.h"

#include "common/uUtils.h"
#include "data/Sql.h"

QString JournalText::line(const QDateTime& when, int type, int subtype, int orderKey, const QString& description)
{
    const QString order = QStringLiteral("TA ") + QString::number(orderKey);
    QString text;
    switch (type) {
    case 10: {
        // A subtype other than these three leaves the status blank, so the entry ends after
        // "changed status to ".
        const QString status = subtype == 10   ? QStringLiteral("Ordered")
                               : subtype == 15 ? QStringLiteral("Taken")
                               : subtype == 20 ? QStringLiteral("Finished")
                                               : QString();
        text = order + QStringLiteral(" changed status to ") + status;
        break;
    }
    case 20: text = order + QStringLiteral(" product added: ") + description; break;
    case 21: text = order + QStringLiteral(" product changed to ") + description; break;
    // Other types show their stored description alone, without the order key. Type 20 with key 57
    // and "Cola" gives "TA 57 product added: Cola".
    default: text = description; break;
    }
    return when.toString(QStringLiteral("MM.dd HH:mm:ss")) + QStringLiteral("   ") + text;
}

QStringList JournalText::between(const QSqlDatabase& db, const QDateTime& from, const QDateTime& to)
{
    // No start (a cleared date): from the first day there is, day number 0.
    const QDateTime start = from.isValid() ? from : QDateTime(QDate(1899, 12, 30), from.time());
    SqlCursor row(Sql::exec(db, QStringLiteral("select * from TB_JOURNAL where TS between :D1 and :D2 order by TS"),
                            {{"D1", makeSQLTime(start, false)}, {"D2", makeSQLTime(to, false)}}));
    QStringList lines;
    while (row.next())
        lines << line(row.value(QStringLiteral("TS")).toDateTime(), row.integer(QStringLiteral("JTYPE")),
                      row.integer(QStringLiteral("JSUBTYPE")), row.integer(QStringLiteral("TAID")),
                      row.text(QStringLiteral("DESCRIPTION")));
    return lines;
}
