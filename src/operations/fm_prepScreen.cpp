/*
 * Shows the kitchen's open orders as tiles and keeps them current from a one-second timer. Most
 * ticks make a flash step for overdue orders; at intervals a tick reads the open orders instead,
 * drops tiles whose order is gone, makes tiles for new ones and lays out the grid. fOrderList
 * holds a record per tile and sets the reading order, while the widgets are found again by object
 * names built from the order key. A tap on a tile stops the timer and opens the menu, whose action
 * marks the order done. The constructor builds the widgets, but ticking starts when the screen is
 * shown.
 */
#include "operations/fm_prepScreen.h"

#include "common/Clock.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/OrderEvents.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "exchange/fm_checkForUpdates.h"
#include "operations/PrepOrders.h"
#include "widgets/CoveringScreen.h"
#include "widgets/WidgetLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The least height of a tile; arrangeTiles makes it taller when the products need more room.
constexpr int kTileHeight = 120;
// Tiles stand side by side in as many columns of at least this width as the screen holds: a
// tile's products then have room for a line and its SKU without wrapping (one column at
// 1024 pixels, two at 1280).
constexpr int kTileMinWidth = 560;
constexpr int kTileSpacing = 8;
// A tile's parts from the left: number and age, a gap, the take-away mark, then its products.
constexpr int kNumberWidth = 200;
constexpr int kGapWidth = 10;
constexpr int kMarkWidth = 60;
constexpr int kRefreshEvery = 6; // ticks of one second

// Pads the key to eight digits for use in object names: order 42 gives "00000042", so its tile is
// "tile00000042".
QString key(int orderKey) { return lpad(QString::number(orderKey), 8, QLatin1Char('0')); }

// A stored colour value (red in the low byte) as a colour.
QColor colourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// A panel painted with a top-to-bottom gradient. Changing its colours only repaints it, so the
// overdue flash of many tiles stays cheap.
class GradientPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Also keeps both colours as a readable property, so white to (0xCD, 0xE7, 0x86) reads
    // "#ffffff-#cde786".
    void setColours(const QColor& from, const QColor& to)
    {
        m_from = from;
        m_to = to;
        setProperty("colours", from.name() + QLatin1Char('-') + to.name());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, m_from);
        fill.setColorAt(1, m_to);
        QPainter(this).fillRect(rect(), fill);
    }

private:
    QColor m_from = Qt::white;
    QColor m_to = Qt::white;
};

// The panel must be a GradientPanel, since the cast is not checked at run time. The statusPanel of
// a record meets this: makeTile fills it with the tile's header.
void gradient(QWidget* panel, uint32_t from, uint32_t to)
{
    static_cast<GradientPanel*>(panel)->setColours(colourOf(from), colourOf(to));
}

// Plain text format keeps order data from being read as markup, so a product name holding "<b>"
// shows as it is written.
QLabel* label(QWidget* parent, const QString& name, int points, bool bold, const QColor& colour)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(points);
    f.setBold(bold);
    l->setFont(f);
    setColours(l, {{QPalette::WindowText, colour}});
    return l;
}

// The take-away mark: a paper bag with a handle.
QPixmap takeAwayBag()
{
    QPixmap bag(48, 48);
    bag.fill(Qt::transparent);
    QPainter p(&bag);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6B, 0x4A, 0x2B), 3));
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle.
    p.drawArc(QRect(16, 4, 16, 18), 0, 180 * 16);
    p.setBrush(QColor(0xC8, 0x9B, 0x62));
    p.drawRoundedRect(QRect(8, 14, 32, 30), 4, 4);
    return bag;
}

} // namespace

// The order of the addWidget calls, including those inside the announcement lambda, is the order
// on screen: close button, older orders, tiles, newer orders. The timer is created here but left
// stopped until showEvent.
TfmPrepScreen::TfmPrepScreen(QWidget* area) : QDialog(area ? area->window() : nullptr), fParentControl(area)
{
    setUpCoveringScreen(*this, area, QStringLiteral("fmPrepScreen"), Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    cmClose = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString(), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    cmClose->setAccessibleName(QStringLiteral("Close"));
    cmClose->setFixedSize(48, 48);
    layout->addWidget(cmClose, 0, Qt::AlignRight);
    pg1 = new QScrollArea(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    pg1->setWidgetResizable(true);
    pg1->setFrameShape(QFrame::NoFrame);
    m_tiles = new QWidget;
    m_grid = new QGridLayout(m_tiles);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kTileSpacing);
    m_grid->setAlignment(Qt::AlignTop);
    pg1->setWidget(m_tiles);
    // Lets eventFilter see the viewport change size, which may change how many columns fit.
    pg1->viewport()->installEventFilter(this);
    // Orders out of sight above and below the screen are announced (the oldest, above, are the
    // most urgent); a tap on either brings them into view.
    const auto announcement = [this, layout](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setMinimumHeight(48);
        setFontPixelSize(button, 20);
        button->hide();
        layout->addWidget(button);
        return button;
    };
    cmMoreAbove = announcement("cmMoreAbove");
    connect(cmMoreAbove, &QPushButton::clicked, this, [this] { pg1->verticalScrollBar()->setValue(0); });
    layout->addWidget(pg1, 1);
    cmMoreBelow = announcement("cmMoreBelow");
    connect(cmMoreBelow, &QPushButton::clicked, this, [this] {
        // last() must not be called on an empty list, and the orders may have gone since the
        // button was shown.
        if (!fOrderList.isEmpty())
            pg1->ensureWidgetVisible(tile(fOrderList.last().taID), 0, 0);
    });
    // Scrolling changes which tiles are out of sight, so both counts are taken again.
    connect(pg1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfmPrepScreen::announceHiddenTiles);

    pop1 = new QMenu(this);
    pop1->setObjectName(QStringLiteral("pop1"));
    pop1->setStyleSheet(QStringLiteral("QMenu { font-size: 24px; } QMenu::item { padding: 16px 48px; }"));
    QAction* done = pop1->addAction(QStringLiteral("Done !"), this, [this] { markDone(m_menuOrder); });
    done->setObjectName(QStringLiteral("cmDone"));
    // The tiles stay as they are while the menu is open; closing it refreshes them at once.
    connect(pop1, &QMenu::aboutToHide, this, [this] {
        m_tick = kRefreshEvery;
        Timer1->start(0);
    });

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TfmPrepScreen::Timer1Timer);
    connect(cmClose, &QPushButton::clicked, this, [this] {
        Timer1->stop();
        accept();
    });
    // An order changed on any till: the kitchen sees it at once, not at the next refresh tick.
    connect(new OrderEvents(dm->conx(), this), &OrderEvents::changed, this, [this] {
        if (!Timer1->isActive())
            return; // busy marking an order done, or not shown
        m_tick = kRefreshEvery;
        Timer1->start(0);
    });
}

// A tick count of 99 is past kRefreshEvery, so the first tick, half a second after showing, reads
// the orders rather than making a flash step.
void TfmPrepScreen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_tick = 99;
    Timer1->start(500);
}

// The timer is stopped during the work and started again afterwards, so a slow refresh delays the
// next tick instead of piling ticks up. An exception is logged and the display carries on.
void TfmPrepScreen::Timer1Timer()
{
    Timer1->stop();
    try {
        if (m_tick < kRefreshEvery)
            flashTick();
        else
            refresh();
    } catch (const std::exception& error) {
        DebugOut(QStringLiteral("Preparation display: ") + QString::fromStdString(error.what()), 0);
    }
    // A successful refresh sets the count to 0 and this makes it 1, so ticks at 1 to 5 flash and
    // the one at 6 refreshes again. If a refresh throws before resetting the count, it stays at 6
    // or more and the refresh is tried again a second later.
    ++m_tick;
    Timer1->start(1000);
}

// Gives null when the order has no tile. Searching direct children is enough, as tiles are placed
// straight on m_tiles, and it avoids walking through their parts.
QWidget* TfmPrepScreen::tile(int orderKey) const
{
    return m_tiles->findChild<QWidget*>(QStringLiteral("tile") + key(orderKey), Qt::FindDirectChildrenOnly);
}

// Builds an empty tile and adds its record. The parts carry a prefix plus the order key as their
// names ("lb01" number, "lb02" age, "lb03" products, "img" mark), and refresh and arrangeTiles
// look them up by these, so a renamed part must be changed there too. The "tag" property on the
// outer frame is how eventFilter learns which order was tapped.
QWidget* TfmPrepScreen::makeTile(int orderKey)
{
    const QString k = key(orderKey);
    auto* t = new QFrame(m_tiles);
    t->setObjectName(QStringLiteral("tile") + k);
    t->setProperty("tag", orderKey);
    t->setFrameShape(QFrame::Box);
    setColours(t, {{QPalette::WindowText, QColor(0x92, 0xA4, 0x70)}});
    auto* row = new QHBoxLayout(t);
    row->setContentsMargins(1, 1, 1, 1);
    auto* left = new QWidget(t);
    left->setObjectName(QStringLiteral("pn02") + k);
    left->setFixedWidth(kNumberWidth);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new GradientPanel(left);
    header->setObjectName(QStringLiteral("pn03") + k);
    header->setFixedHeight(40);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(label(header, QStringLiteral("lb01") + k, 16, true, Qt::white), 0, Qt::AlignCenter);
    auto* age = new GradientPanel(left);
    age->setObjectName(QStringLiteral("pn04") + k);
    age->setColours(Qt::white, QColor(0xCD, 0xE7, 0x86));
    auto* ageLayout = new QVBoxLayout(age);
    ageLayout->addWidget(label(age, QStringLiteral("lb02") + k, 12, false, Qt::black), 0, Qt::AlignCenter);
    column->addWidget(header);
    column->addWidget(age, 1);
    auto* picture = new QLabel(t);
    picture->setObjectName(QStringLiteral("img") + k);
    picture->setFixedWidth(kMarkWidth);
    picture->setAlignment(Qt::AlignCenter);
    QLabel* products = label(t, QStringLiteral("lb03") + k, 12, false, Qt::black);
    products->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    products->setWordWrap(true);
    row->addWidget(left);
    row->addSpacing(kGapWidth);
    row->addWidget(picture);
    row->addWidget(products, 1);
    // A tap anywhere on the tile, its number and age included, offers its menu.
    t->installEventFilter(this);
    // findChildren goes down through all levels, so this must come after the last part has been
    // created.
    for (QWidget* part : t->findChildren<QWidget*>())
        part->installEventFilter(this);
    // The service option and creation time are still blank here; refresh fills them right after
    // making the tile. New records go to the end, and that position decides the tile's place in
    // the grid.
    fOrderList.append({orderKey, 0, header, QDateTime(), false});
    return t;
}

// Paints the normal header colours, with service option 2 taking the take-away pair. It also ends
// the lit half of a flash.
void TfmPrepScreen::paintHeader(const TOrderRecord& record)
{
    const TColourScheme& c = dm->settings().colourScheme;
    if (record.serviceOption == 2)
        gradient(record.statusPanel, c.takeaway1, c.takeaway2);
    else
        gradient(record.statusPanel, c.regular1, c.regular2);
}

// Brings tiles and records in line with the open orders: first the vanished ones are removed, then
// the rest are created or updated, then all are arranged. Exceptions pass to the caller;
// Timer1Timer catches them.
void TfmPrepScreen::refresh()
{
    CheckForUpdates();
    const QList<PrepOrder> open = PrepOrders::open(dm->conx());
    QList<int> keys;
    for (const PrepOrder& o : open)
        keys << o.orderKey;
    // Runs backwards because DeleteTransaction removes the record from the list, which shifts the
    // ones behind it.
    for (int i = int(fOrderList.size()) - 1; i >= 0; --i)
        if (!keys.contains(fOrderList[i].taID))
            DeleteTransaction(fOrderList[i].taID);

    // Painting is held back until the tiles are arranged, so half-updated tiles are not drawn.
    m_tiles->setUpdatesEnabled(false);
    const QDateTime now = Clock::now();
    for (const PrepOrder& o : open) {
        QWidget* t = tile(o.orderKey);
        if (!t)
            t = makeTile(o.orderKey);
        const QString k = key(o.orderKey);
        auto* number = t->findChild<QLabel*>(QStringLiteral("lb01") + k);
        number->setText(PrepOrders::header(o.origin, o.dayNumber, number->text()));
        t->findChild<QLabel*>(QStringLiteral("lb02") + k)->setText(PrepOrders::createdText(o.committed, now));
        t->findChild<QLabel*>(QStringLiteral("lb03") + k)->setText(o.products.join(QLatin1Char('\n')));
        auto* picture = t->findChild<QLabel*>(QStringLiteral("img") + k);
        for (TOrderRecord& record : fOrderList) {
            if (record.taID != o.orderKey)
                continue;
            // Set once and then kept, so the time that flashTick compares does not move if the
            // order is committed again. The age label above does use the current value.
            if (!record.created.isValid())
                record.created = o.committed;
            // An order seen with option 1 and then 2 becomes 2, and a later 1 leaves it at 2.
            record.serviceOption = std::max(record.serviceOption, o.serviceOption);
            // A header in its overdue colours is left alone, or the refresh would cut the flash
            // short; the next flash step repaints it.
            if (!record.flashOn)
                paintHeader(record);
            // The take-away mark, once given, stays.
            if (record.serviceOption == 2 && picture->pixmap().isNull())
                picture->setPixmap(takeAwayBag());
        }
    }
    arrangeTiles();
    m_tiles->setUpdatesEnabled(true);
    m_tick = 0;
}

// Adding one spacing to the width allows for n columns having n - 1 gaps. At 1128 pixels, 1136 /
// 568 gives 2 columns; at 1127 it gives 1. A narrower viewport still gets one column.
int TfmPrepScreen::columns() const
{
    const int width = pg1->viewport()->width();
    return std::max(1, (width + kTileSpacing) / (kTileMinWidth + kTileSpacing));
}

// Places the tiles in the order of fOrderList and sets their heights. It can be called at any
// time: when neither orders nor columns have changed, tiles keep their cells and just the heights
// are checked.
void TfmPrepScreen::arrangeTiles()
{
    const int count = columns();
    const int tileWidth = (pg1->viewport()->width() - (count - 1) * kTileSpacing) / count;
    QList<int> orders;
    for (const TOrderRecord& record : fOrderList)
        orders << record.taID;
    // Tiles placed again make the whole grid lay itself out again: only when the orders or
    // the columns have changed.
    const bool moved = orders != m_arrangedOrders || count != m_arrangedColumns;
    // All tiles leave the grid before any is placed again, so no cell holds two. In two columns,
    // index 3 then goes to row 1, column 1.
    if (moved)
        for (const int order : std::as_const(orders))
            if (QWidget* t = tile(order))
                m_grid->removeWidget(t);
    m_arrangedOrders = orders;
    m_arrangedColumns = count;
    QHash<int, ProductsHeight> heights;
    for (int i = 0; i < fOrderList.size(); ++i) {
        const int order = fOrderList[i].taID;
        QWidget* t = tile(order);
        if (!t)
            continue;
        if (moved)
            m_grid->addWidget(t, i / count, i % count);
        // A tile grows to fit its products at the width it gets.
        auto* products = t->findChild<QLabel*>(QStringLiteral("lb03") + key(order));
        // What remains beside the number, gap and mark. A viewport of 1264 in two columns gives
        // tiles of 628 and products of 354; the floor of 200 keeps the width usable on a narrow
        // screen.
        const int productsWidth = std::max(tileWidth - kNumberWidth - kGapWidth - kMarkWidth - 4, 200);
        ProductsHeight measured = m_productsHeights.value(order);
        if (measured.width != productsWidth || measured.text != products->text())
            measured = {products->text(), productsWidth, products->heightForWidth(productsWidth)};
        // Products up to 90 pixels high fit the standard 120; at 150 the tile becomes 180.
        t->setFixedHeight(std::max(kTileHeight, measured.height + 30));
        heights.insert(order, measured);
    }
    // The new table holds just the orders arranged now, so heights of removed orders drop out.
    m_productsHeights = std::move(heights);
    // The grid layout keeps columns it once had. Going from two columns to one, the second must
    // lose its stretch or it would still take half the width.
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, column < count ? 1 : 0);
    // Waits for the event loop so that the new layout can settle before positions are compared.
    QTimer::singleShot(0, this, &TfmPrepScreen::announceHiddenTiles);
}

// Counts tiles wholly outside the visible part; one that is partly visible counts for neither
// side. Scrolled to 256 with a viewport 600 high, a tile starting at 856 is below and one ending
// at 247 is above.
void TfmPrepScreen::announceHiddenTiles()
{
    // Applies any pending layout first, as the geometry read below would otherwise be out of date.
    m_tiles->layout()->activate();
    const int top = pg1->verticalScrollBar()->value();
    const int bottom = top + pg1->viewport()->height();
    int hidden = 0, above = 0;
    for (const TOrderRecord& record : fOrderList) {
        QWidget* t = tile(record.taID);
        if (t && t->geometry().top() >= bottom)
            ++hidden;
        else if (t && t->geometry().bottom() < top)
            ++above;
    }
    cmMoreBelow->setText(hidden == 1 ? QStringLiteral("1 more order below: tap to see it")
                                     : QStringLiteral("%1 more orders below: tap to see the newest").arg(hidden));
    cmMoreBelow->setVisible(hidden > 0);
    cmMoreAbove->setText(above == 1 ? QStringLiteral("1 older order above: tap to see it")
                                    : QStringLiteral("%1 older orders above: tap to see the oldest").arg(above));
    // Showing or hiding either button changes the viewport's height, which comes back through
    // eventFilter to arrangeTiles and a new count.
    cmMoreAbove->setVisible(above > 0);
}

// Switches the header of overdue orders between flash and normal colours, one change per call. A
// setting of 0 or less, or a missing one, turns flashing off.
void TfmPrepScreen::flashTick()
{
    const int seconds = int(sti(
        readIniString(QStringLiteral("Setup"), QStringLiteral("OrderOverdueAfterSeconds"), QStringLiteral("0")), 0));
    if (seconds <= 0)
        return;
    const QDateTime overdue = Clock::now().addSecs(-seconds);
    const TColourScheme& c = dm->settings().colourScheme;
    for (TOrderRecord& record : fOrderList) {
        // With 300 seconds at 12:00:00 the limit is 11:55:00: an order from 11:54:59 flashes, one
        // from exactly 11:55:00 does not yet.
        if (!(record.created < overdue))
            continue;
        record.flashOn = !record.flashOn;
        if (record.flashOn)
            gradient(record.statusPanel, c.overdueFlash1, c.overdueFlash2);
        else
            paintHeader(record);
    }
}

// The tile goes only after the database call has succeeded; on an exception it stays and the error
// is logged. While the timer is stopped, the order-change handler ignores events, so no refresh is
// started in the middle.
void TfmPrepScreen::markDone(int orderKey)
{
    if (orderKey <= 0)
        return;
    Timer1->stop();
    try {
        PrepOrders::markDone(dm->conx(), orderKey);
        DeleteTransaction(orderKey);
    } catch (const std::exception& error) {
        DebugOut(QStringLiteral("cmDoneClick: ") + QString::fromStdString(error.what()), 0);
    }
    Timer1->start(1000);
}

// The record goes first, so that arrangeTiles no longer counts the order. A key without record or
// tile changes nothing.
void TfmPrepScreen::DeleteTransaction(int orderKey)
{
    for (int i = 0; i < fOrderList.size(); ++i)
        if (fOrderList[i].taID == orderKey) {
            fOrderList.removeAt(i);
            break;
        }
    if (QWidget* t = tile(orderKey)) {
        t->hide();
        m_grid->removeWidget(t);
        // Deletion waits for the event loop, as an event of this tile may still be in progress.
        t->deleteLater();
        t->setObjectName(QString()); // found no more
        arrangeTiles();              // the tiles after it move up at once
    }
}

// Handles resizing of the viewport and taps on tiles; other events go to the base class.
bool TfmPrepScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pg1->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &TfmPrepScreen::arrangeTiles); // as many columns as now fit
    // A tap on any part of a tile offers "Done !" for its order.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Climbs from the tapped part to the frame carrying "tag"; a part without the property
        // reads as 0. A tap on the age label passes its panel and the left column before reaching
        // the tile.
        for (auto* part = qobject_cast<QWidget*>(watched); part && part != m_tiles; part = part->parentWidget()) {
            const int orderKey = part->property("tag").toInt();
            if (orderKey <= 0)
                continue;
            m_menuOrder = orderKey;
            // With the timer stopped, no tick can remove the tile under the open menu. The menu's
            // aboutToHide handler starts it again, whether or not "Done !" was chosen.
            Timer1->stop();
            pop1->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            // Consumes the release, so it does not travel on to the parent, which has the same
            // filter and would open the menu again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the screen is closed; its tiles, timer and order listener are then destroyed with
// it.
void ShowPrepScreen(QWidget* area)
{
    TfmPrepScreen screen(area);
    screen.exec();
}
