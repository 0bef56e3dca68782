#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QGridLayout;
class QWidget;

// The kitchen's preparation display: a tile per open order, oldest first, in as many columns as
// the screen holds, with its number, age, take-away mark and products; overdue tiles flash;
// tiles beyond the bottom are announced; "Done !" on a tile moves the order on.
class TfmPrepScreen : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrepScreen(QWidget* area);

    // One tile's order, kept across refreshes.
    struct TOrderRecord {
        int taID = 0;
        int serviceOption = 0; // only ever raised
        QWidget* statusPanel = nullptr;
        QDateTime created;
        bool flashOn = false;
    };

    QScrollArea* pg1 = nullptr;
    QPushButton* cmClose = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* pop1 = nullptr;
    QPushButton* cmMoreAbove = nullptr;
    QPushButton* cmMoreBelow = nullptr; // "3 more orders below": the tiles past the screen's bottom

    const QList<TOrderRecord>& orders() const { return fOrderList; }
    // A refresh from the database, and one flash step of the overdue tiles.
    void refresh();
    void flashTick();
    // "Done !" for the order.
    void markDone(int orderKey);
    void DeleteTransaction(int orderKey);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1Timer();
    QWidget* tile(int orderKey) const;
    QWidget* makeTile(int orderKey);
    void paintHeader(const TOrderRecord& record);
    // The tiles in reading order, in as many columns as the screen's width holds.
    int columns() const;
    void arrangeTiles();
    void announceHiddenTiles();

    QWidget* fParentControl = nullptr;
    QWidget* m_tiles = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<TOrderRecord> fOrderList;
    // The height each tile's products took at a width, kept while they read the same: laying
    // out the text again is the dearest part of a refresh.
    struct ProductsHeight {
        QString text;
        int width = 0;
        int height = 0;
    };
    QHash<int, ProductsHeight> m_productsHeights;
    // The orders as the grid holds them, and in how many columns.
    QList<int> m_arrangedOrders;
    int m_arrangedColumns = 0;
    int m_tick = 99;
    int m_menuOrder = 0;
};

void ShowPrepScreen(QWidget* area);
