#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The products a customer can find by name, and the filtering rule of the search.
namespace ProductSearch {
inline const QString Placeholder = QStringLiteral("[Start Typing]");

// "PID@DESCRIPTION" for every active product with a stock code, in the query's order.
QStringList searchableProducts(const QSqlDatabase& db);
// The entries a typed text lists: all of them for the placeholder or an empty text, else
// those whose description contains the text in any letter case. Pairs of (PID, description).
QList<QPair<int, QString>> matching(const QStringList& products, const QString& typed);
// Adds one product at its price to the order; the line key comes from the database.
void addToOrder(const QSqlDatabase& db, int orderKey, int productKey);
} // namespace ProductSearch
