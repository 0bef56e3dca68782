#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The database side of the build-your-own wizard: one order line without a product, and one
// ingredient row per chosen ingredient. A group that takes a single choice replaces it.
class SandwichBuilder {
public:
    SandwichBuilder(QSqlDatabase db, int orderKey);

    int lineKey() const { return m_line; } // -1 until the first ingredient is chosen

    // Adds the ingredient (creating the line first); an ingredient already on the line is not
    // written twice; in a single-choice group it replaces the group's earlier choice.
    void addIngredient(int ingredientKey);
    void removeIngredient(int ingredientKey);
    // Deletes the line with its ingredient rows (nothing when no line was started).
    void cancel();

    struct Chosen {
        int group = 0;
        QString groupName;
        QString ingredient;
        int ingredientKey = 0;
    };
    QList<Chosen> chosen() const;
    // The highest step that may be opened: a step opens the next once something of it is chosen,
    // or at once when its group asks for nothing (MIN_ITEMS 0), so an optional sauce can be
    // passed by. A chosen bread opens the sauce, a sauce or an optional one the fillings.
    int openSteps() const;

    // The charge text of a subgroup's bottom label.
    static QString chargeText(const QString& subgroup, int freeItems, double charge);

private:
    QSqlDatabase m_db;
    int m_order;
    int m_line = -1;
};
