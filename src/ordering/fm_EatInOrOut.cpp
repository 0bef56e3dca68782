/*
 * Settles whether an order is eaten in or taken out, and at which table, and asks only when
 * nothing else decides it. EatInOrOut looks at the stored order first, then at the site default,
 * and opens the dialog last, turning its result codes into 1, 2 or 0. On a site with tables a grid
 * of numbered labels replaces the sit-in button; a tap on one passes through eventFilter to
 * ButtonClick. The table travels in fSelectedTableID, which is read once exec has returned.
 */
#include "ordering/fm_EatInOrOut.h"

#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "ordering/ServiceOption.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QColor kInUse(0xCF, 0x30, 0x4B); // the number of a table in use
} // namespace

// The window that contains the area owns the dialog, while fParent keeps the area itself, which
// showEvent needs for centring. A null area is allowed: the dialog then has no owner and is not
// moved.
TfmEatInOrOut::TfmEatInOrOut(QWidget* area) : QDialog(area ? area->window() : nullptr), fParent(area)
{
    setObjectName(QStringLiteral("fmEatInOrOut"));
    TouchInput::closeOnlyThroughButtons(*this);
    // The second tap of a double tap on "New Order" must not land on the dialog's Cancel.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(646, 583);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, QColor(0, 64, 128)}});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(QStringLiteral("Where would you like to eat ?"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial Rounded MT Bold"));
    titleFont.setPixelSize(32);
    title->setFont(titleFont);
    setColours(title, {{QPalette::WindowText, Qt::white}});
    layout->addWidget(title);

    auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        button->setMinimumHeight(110);
        button->setCursor(Qt::PointingHandCursor);
        setFontPointSize(button, 26);
        return button;
    };
    cmTakeOut = makeButton("cmTakeOut", QStringLiteral("Take Out"));
    cmSitIn = makeButton("cmSitIn", QStringLiteral("Sit In"));
    layout->addWidget(cmTakeOut);
    layout->addWidget(cmSitIn);

    // Hidden until buildTables fills it. While it is hidden, the stretch added after it takes up
    // the free height and keeps Cancel at the bottom.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->hide();
    layout->addWidget(ScrollBox1, 1);
    layout->addStretch();

    cmCancel = makeButton("cmCancel", QStringLiteral("Cancel"));
    cmCancel->setFixedSize(200, 100);
    layout->addWidget(cmCancel, 0, Qt::AlignRight);

    // The codes 6 and 7 differ from QDialog's own 0 and 1, so the reject of Cancel cannot be
    // confused with an answer.
    connect(cmTakeOut, &QPushButton::clicked, this, [this] { done(ResultNo); });
    connect(cmSitIn, &QPushButton::clicked, this, [this] {
        fSelectedTableID = -1; // a plain sit-in has no table
        done(ResultYes);
    });
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);

    // With tables, sitting in is possible only by choosing one. The other button changes its
    // caption but still ends with ResultNo, so "Pay Now" reaches the caller as take-out.
    const TSitInTable tables = dm->settings().tables;
    if (tables.scheme != tsNone && tables.count > 0) {
        cmTakeOut->setText(QStringLiteral("Pay Now"));
        cmTakeOut->setAccessibleName(QStringLiteral("Pay Now"));
        cmSitIn->hide();
        buildTables(tables.count);
    }
}

void TfmEatInOrOut::buildTables(int count)
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    auto* header = new QLabel(QStringLiteral("Or Select a Table"), content);
    setFontPointSize(header, 16);
    setColours(header, {{QPalette::WindowText, Qt::white}});
    grid->addWidget(header, 0, 0, 1, 7);
    // Seven labels share a row. This runs from the constructor, before the layout has given the
    // scroll area its size, so a width of 100 or less is replaced by 580: 580 / 7 - 8 = 74 pixels
    // a side.
    const int side = (ScrollBox1->width() > 100 ? ScrollBox1->width() : 580) / 7 - 8;
    for (int i = 1; i <= count; ++i) {
        auto* panel = new QLabel(QString::number(i), content);
        panel->setObjectName(QStringLiteral("table%1").arg(i));
        panel->setAccessibleName(QStringLiteral("Table %1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedSize(side, side);
        panel->setAutoFillBackground(true);
        panel->setCursor(Qt::PointingHandCursor);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        const bool inUse = ServiceOption::tableUsageCount(dm->conx(), i) > 0;
        pal.setColor(QPalette::WindowText, inUse ? kInUse : QColor(Qt::black));
        panel->setPalette(pal);
        setFontPointSize(panel, 18);
        // The number is what ButtonClick receives, and its presence is how eventFilter recognises
        // a table label.
        panel->setProperty("table", i);
        panel->setProperty("inUse", inUse);
        panel->installEventFilter(this);
        // Row 0 holds the header, so table 7 sits in row 1, column 6, and table 8 in row 2, column
        // 0.
        grid->addWidget(panel, 1 + (i - 1) / 7, (i - 1) % 7);
    }
    // The scroll area takes ownership of content, which was created without a parent.
    ScrollBox1->setWidget(content);
    ScrollBox1->show();
}

bool TfmEatInOrOut::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no clicked signal, so the release of the mouse button serves as the tap.
    // Returning true ends the handling of that event here.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("table").isValid()) {
        ButtonClick(watched->property("table").toInt());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmEatInOrOut::ButtonClick(int table)
{
    fSelectedTableID = table;
    // The usage is queried again, not taken from the label's colour, because customers may have
    // been seated since the grid was built.
    if (ServiceOption::tableUsageCount(dm->conx(), table) == 0) {
        done(ResultYes);
        return;
    }
    const QString question = QStringLiteral("Table ") + its(table) + QStringLiteral(" is already in use.\r\n") +
                             QStringLiteral("Are you sure you want to seat the customers here?");
    // An answer of 6 means yes. After any other answer the dialog stays open for another choice,
    // and the table set above is cleared again.
    if (DlgAsk(question) == 6)
        done(ResultYes);
    else
        fSelectedTableID = -1;
}

void TfmEatInOrOut::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fParent) {
        const QPoint origin = fParent->mapToGlobal(QPoint(0, 0));
        // The offset is half the difference in size: in an area 1000 pixels wide, the 646 wide
        // dialog starts 177 pixels from its left edge.
        move(origin.x() + (fParent->width() - width()) / 2, origin.y() + (fParent->height() - height()) / 2);
    }
}

void TfmEatInOrOut::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // Leaving out 8 pixels on each side lets the window colour set in the constructor show as a
    // frame.
    p.fillRect(rect().adjusted(8, 8, -8, -8), Branding::current());
}

int EatInOrOut(QWidget* area, int orderKey, int& tableNo)
{
    // Keys start at 1; a lower one means there is no stored order to look up.
    if (orderKey >= 1) {
        const ServiceOption::Stored stored = ServiceOption::stored(dm->conx(), orderKey);
        tableNo = stored.tableNo;
        if (stored.location != 0)
            return stored.location; // an order asks only once
    }
    // An order without a choice may have set tableNo above. It is reset here, so a site default,
    // take-out or cancel reports no table.
    tableNo = -1;
    const int siteDefault =
        int(sti(readIniString(QStringLiteral("Setup"), QStringLiteral("DefaultLocation"), QStringLiteral("0")), 0));
    // The setting is returned as it stands, so it has to use the same numbers as the result: 1 for
    // sit in, 2 for take out.
    if (siteDefault != 0)
        return siteDefault;
    TfmEatInOrOut dialog(area);
    const int answer = dialog.exec();
    if (answer == TfmEatInOrOut::ResultYes) {
        tableNo = dialog.fSelectedTableID;
        return 1;
    }
    return answer == TfmEatInOrOut::ResultNo ? 2 : 0;
}
