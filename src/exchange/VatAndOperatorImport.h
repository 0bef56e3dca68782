#pragma once

#include <QDomDocument>
#include <QSqlDatabase>
#include <QString>

// Head office's VAT codes and operator list, imported inside the file's transaction (the
// caller commits, or rolls back when these throw).

// Merges the `Code` records of the file's `Body` into TB_VAT_CODES: a record updates the row
// with its code, else the row with its rate and type (which takes the code over), else becomes
// a new row. Records without a positive VCODE are skipped.
void ImportVATCodesFile(const QSqlDatabase& db, const QDomDocument& doc);

// Makes the file's `Operator` records the site's operators: every operator becomes inactive,
// then each record with a positive OPTAG updates the operator with that OPTAG (keeping its
// OPID) or adds one, active. A PIN (PASS) is stored hashed with `pinSalt`, never as sent. The
// site's engineer and display operators stay as they are: the file neither matches, switches
// off nor makes one. A record that would make one, or that gives a PIN shorter than
// kShortestPin (a new operator must have one), fails the file, naming the record's OPTAG.
inline constexpr int kShortestPin = 4;
void ImportOperatorFile(const QSqlDatabase& db, const QDomDocument& doc, const QString& pinSalt);
