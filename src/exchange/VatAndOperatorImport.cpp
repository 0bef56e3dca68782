/*
 * Merges two head office lists, VAT codes and operators, from a parsed XML document into their
 * tables. Both imports take the records out of Body, turn a record's fields into column lists and
 * bound values, look for an existing row, and then update that row or insert a new one. They
 * differ in what happens to rows the file does not mention: VAT rows stay untouched, while head
 * office's operators end up inactive. Neither import commits, so after a throw the caller's
 * transaction has to undo the statements already run.
 */
#include "exchange/VatAndOperatorImport.h"

#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/PinHash.h"
#include "data/Sql.h"
#include "data/uTables.h"
#include "data/u_const.h"
#include "exchange/ImportRecord.h"

#include <optional>

namespace {

// The log gets the statement with its placeholders, not the bound values, so no PASS value is
// logged from here.
void execLogged(const QSqlDatabase& db, const QString& statement, const SqlParamList& values)
{
    DebugOut(statement, 1);
    Sql::exec(db, statement, values);
}

// The records of the file: the first element named `first` in Body and every element after it.
QList<QDomElement> records(const QDomDocument& doc, const QString& first)
{
    QList<QDomElement> list;
    const QDomElement body = doc.documentElement().firstChildElement(QStringLiteral("Body"));
    // Only the first element is found by name: for the children Note, Code, Extra and `first` =
    // Code the list is Code, Extra. Without a Body the lookups give null elements and the list is
    // empty.
    for (QDomElement e = body.firstChildElement(first); !e.isNull(); e = e.nextSiblingElement())
        list << e;
    return list;
}

} // namespace

void ImportVATCodesFile(const QSqlDatabase& db, const QDomDocument& doc)
{
    const TableColumns columns(db, QStringLiteral("TB_VAT_CODES"));
    for (const QDomElement& record : records(doc, QStringLiteral("Code"))) {
        const int code = int(sti(record.attribute(QStringLiteral("VCODE")), 0));
        DebugOut(record.tagName() + QStringLiteral(" ") + its(code), 1);
        if (code <= 0)
            continue;
        // The code is tried before rate and type, so a known code whose rate has changed updates
        // its own row, not another row that happens to have the new rate.
        QVariant key =
            Sql::scalar(db, QStringLiteral("select VATID from TB_VAT_CODES where VCODE = :VC"), {{"VC", code}});
        // Example: code 7 with rate 20 and type 1 is new, and the row with VATID 3 holds that rate
        // and type under code 2. Row 3 is updated and its code becomes 7, so a later record with
        // code 2 no longer finds it by code.
        if (key.isNull() || !key.isValid())
            key = Sql::scalar(db, QStringLiteral("select VATID from TB_VAT_CODES where VRATE = :RTE and VTYPE = :VTP"),
                              {{"RTE", importedNumber(AttributeFromNode(record, {QStringLiteral("VRATE")}),
                                                      QStringLiteral("The VRATE"), 0)},
                               {"VTP", int(sti(AttributeFromNode(record, {QStringLiteral("VTYPE")}), 0))}});
        const FieldStatement fields = fieldStatement(simpleFields(record, columns));
        SqlParamList values = fields.values;
        // Bound apart from the record's fields, because both statements below name VCODE
        // themselves.
        values.append({QStringLiteral("VCODE"), code});
        // The row keeps its VATID, and columns missing from the record's fields are not assigned,
        // so they keep their values.
        if (key.isValid() && key.toInt() > 0) {
            values.append({QStringLiteral("VATID"), key.toInt()});
            execLogged(
                db,
                QStringLiteral("update TB_VAT_CODES set ") +
                    (QStringList{QStringLiteral("VCODE = :VCODE")} + fields.assignments).join(QStringLiteral(", ")) +
                    QStringLiteral(" where VATID = :VATID"),
                values);
        } else {
            // A key the table does not hold yet: rows written with their own keys (a site's
            // starting catalogue) leave the generator behind.
            values.append({QStringLiteral("VATID"),
                           qlonglong(GenerateNextID(db, QStringLiteral("GEN_VATID"), QStringLiteral("TB_VAT_CODES"),
                                                    QStringLiteral("VATID")))});
            // Columns and parameters are matched by position: whatever is put in front of one list
            // must go to the same place in the other.
            execLogged(db,
                       QStringLiteral("insert into TB_VAT_CODES (") +
                           (QStringList{QStringLiteral("VATID"), QStringLiteral("VCODE")} + fields.columns)
                               .join(QStringLiteral(", ")) +
                           QStringLiteral(") values (") +
                           (QStringList{QStringLiteral(":VATID"), QStringLiteral(":VCODE")} + fields.parameters)
                               .join(QStringLiteral(", ")) +
                           QLatin1Char(')'),
                       values);
        }
    }
}

void ImportOperatorFile(const QSqlDatabase& db, const QDomDocument& doc, const QString& pinSalt)
{
    // Checked before the first statement, so without a salt no operator has been switched off yet.
    if (pinSalt.isEmpty())
        throw DbError(QStringLiteral("The site has no PIN salt: operators cannot be imported."));
    const TableColumns columns(db, QStringLiteral("TB_OPERATORS"));
    // The site's own engineer and display operators are never part of head office's list: they
    // are neither matched by tag, nor switched off, nor made by a file.
    const QString headOffices = QStringLiteral("OP_TYPE not in (%1, %2)").arg(ltEngineer).arg(ltPrepScreen);
    // Has to run before the loop, which sets IS_ACTIVE back to 'Y' for each operator it writes.
    // One whose record is missing or skipped below stays inactive.
    Sql::exec(db, QStringLiteral("update TB_OPERATORS set IS_ACTIVE = 'N' where ") + headOffices);
    for (const QDomElement& record : records(doc, QStringLiteral("Operator"))) {
        const int tag = int(sti(record.attribute(QStringLiteral("OPTAG")), 0));
        DebugOut(record.tagName() + QStringLiteral(" ") + its(tag), 1);
        if (tag <= 0)
            continue;
        const QList<RecordField> given = simpleFields(record, columns);
        // Tells a field that is absent (nullopt) from one given empty; the PIN check below depends
        // on the difference.
        const auto field = [&](const char* column) -> std::optional<QString> {
            for (const RecordField& f : given)
                if (f.column == QLatin1String(column))
                    return f.value.trimmed();
            return std::nullopt;
        };
        // A record that may not be applied here is left out, and the rest of the list applies:
        // head office lists every operator it keeps, the site's engineer too.
        const int type = int(sti(field("OP_TYPE").value_or(QString()), 0));
        if (type == ltEngineer || type == ltPrepScreen) {
            DebugOut(QStringLiteral("Operator %1 skipped: an operator file cannot make an engineer or display operator")
                         .arg(tag),
                     0);
            continue;
        }
        const bool known =
            Sql::scalar(db, QStringLiteral("select OPTAG from TB_OPERATORS where OPTAG = :OPTAG and ") + headOffices,
                        {{"OPTAG", tag}})
                .isValid();
        const std::optional<QString> pin = field("PASS");
        // A known operator without PASS passes and keeps the stored PIN, while a new one without
        // it counts as length 0 and is skipped. A PASS that is given is measured after trimming,
        // for known operators too: "1234" passes, " 123 " has 3 characters and does not.
        if ((pin || !known) && pin.value_or(QString()).size() < kShortestPin) {
            DebugOut(QStringLiteral("Operator %1 skipped: the PIN must have at least %2 characters")
                         .arg(tag)
                         .arg(kShortestPin),
                     0);
            continue;
        }
        // PASS is replaced by its stored form before it is bound, trimmed as in the length check
        // so that the text measured is the text stored. Other fields are bound untrimmed.
        const FieldStatement fields = fieldStatement(given, [&](const RecordField& f) {
            return QVariant(f.column == QLatin1String("PASS") ? storedPinText(f.value.trimmed(), pinSalt) : f.value);
        });
        SqlParamList values = fields.values;
        // One bound value with two uses: the key in the update's where clause, and a column's
        // value in the insert.
        values.append({QStringLiteral("OPTAG"), tag});
        if (known)
            execLogged(
                db,
                QStringLiteral("update TB_OPERATORS set ") +
                    (fields.assignments + QStringList{QStringLiteral("IS_ACTIVE = 'Y'")}).join(QStringLiteral(", ")) +
                    QStringLiteral(" where OPTAG = :OPTAG and ") + headOffices,
                values);
        else
            execLogged(
                db,
                QStringLiteral("insert into TB_OPERATORS (") +
                    (QStringList{QStringLiteral("OPTAG")} + fields.columns + QStringList{QStringLiteral("IS_ACTIVE")})
                        .join(QStringLiteral(", ")) +
                    QStringLiteral(") values (") +
                    (QStringList{QStringLiteral(":OPTAG")} + fields.parameters + QStringList{QStringLiteral("'Y'")})
                        .join(QStringLiteral(", ")) +
                    QLatin1Char(')'),
                values);
    }
}
