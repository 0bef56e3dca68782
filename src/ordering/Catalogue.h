#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the order screens read from the catalogue.

// Optional button colours: BCOL/FCOL as stored (-1 = the standard colour).
struct ButtonColours {
    std::optional<int> background; // set only when BCOL is not NULL
    int font = -1;
};

struct DepartmentItem {
    int id = 0;
    QString description;
    int button = 0; // row x 100 + column
    QString glyph;
    ButtonColours colours;
};

struct ProductItem {
    int id = 0;
    QString description;
    double price = 0;
    QString remarks;
    QString glyph;
    ButtonColours colours;
    int style = 0; // PTYPE (TProductStyle)
};

namespace Catalogue {
inline constexpr int Favourites = 10002;

// Active departments, in BUTTON order.
QList<DepartmentItem> departments(const QSqlDatabase& db);
// The department's title as the product screen shows it: two spaces and the description.
QString departmentTitle(const QSqlDatabase& db, int department);
// Active products of a department by description.
QList<ProductItem> products(const QSqlDatabase& db, int department);
// Every product of a department, inactive ones included, in BUTTON order: the counter's list.
QList<ProductItem> counterProducts(const QSqlDatabase& db, int department);
// The `count` products ordered most often (inactive ones included, never PID 1 or 2).
QList<ProductItem> favourites(const QSqlDatabase& db, int count);
// A caption shows "&" as itself: every "&" doubled for the button's mnemonic rule.
QString captionText(const QString& description);
} // namespace Catalogue
