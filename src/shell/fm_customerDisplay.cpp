/*
 * Mirrors the main window for a customer by copying its picture into a label every 250 ms. Each
 * refresh first grabs the screen and, if that gives nothing usable, paints the visible windows
 * itself in the order they were last shown. An application-wide event filter records that order,
 * so it has to be installed before the windows it should know about are shown. One shared pointer
 * holds the mirror window and is null while none exists; the free functions at the end create,
 * move and delete the window through it.
 */
#include "shell/fm_customerDisplay.h"

#include "shell/fm_main.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
TfmCustomerDisplay*& instance()
{
    static TfmCustomerDisplay* display = nullptr;
    return display;
}

// The order in which top-level windows were last shown, which is how they stack here: every
// screen and dialog comes up on top of the ones before it.
class StackingOrder : public QObject {
public:
    static StackingOrder& tracker()
    {
        // Built on first use and never deleted. The QApplication must already exist, because the
        // filter is installed on it.
        static StackingOrder* order = [] {
            auto* o = new StackingOrder;
            qApp->installEventFilter(o);
            return o;
        }();
        return *order;
    }

    // The visible top-level windows, bottom first; windows not seen shown stay below the
    // others, in their own order.
    QList<QWidget*> visibleWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                windows << w;
        // A window without an entry counts as 0, below every recorded one, and the stable sort
        // keeps such windows in their given order. If A is shown, then B, then A again, A holds 3
        // and B holds 2, so A is painted last.
        std::stable_sort(windows.begin(), windows.end(),
                         [this](QWidget* a, QWidget* b) { return m_shown.value(a) < m_shown.value(b); });
        return windows;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(watched);
            // Connects only when the window has no entry yet, so repeated shows add no further
            // connections. Dropping the entry on destruction stops a later window at the same
            // address from inheriting an old rank.
            if (!m_shown.contains(window))
                connect(window, &QObject::destroyed, this, [this, window] { m_shown.remove(window); });
            m_shown.insert(window, ++m_counter);
        }
        return false;
    }

private:
    QHash<QWidget*, quint64> m_shown;
    quint64 m_counter = 0;
};
} // namespace

void TrackWindowStacking() { StackingOrder::tracker(); }

TfmCustomerDisplay::TfmCustomerDisplay(QWidget* mainWindow) : m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("fmCustomerDisplay"));
    // The mirror must not take focus when it appears, or typed keys would stop reaching the window
    // in use.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(mainWindow ? mainWindow->size() : QSize(1024, 768));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    layout->addWidget(Image1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TfmCustomerDisplay::refresh);
    Timer1->start();
}

void TfmCustomerDisplay::refresh()
{
    if (m_mainWindow)
        Image1->setPixmap(QPixmap::fromImage(ScreenShotActiveWindow(m_mainWindow)));
}

QImage ScreenShotActiveWindow(QWidget* mainWindow)
{
    const QRect area = mainWindow->frameGeometry();
    if (QScreen* screen = mainWindow->screen()) {
        const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // A grab of another size is not used. At a display scale of 2, a 1024 by 768 area can come
        // back as 2048 by 1536 pixels and is then composed instead.
        if (!shot.isNull() && shot.size() == area.size()) {
            const QImage image = shot.toImage();
            // Platforms that cannot read the screen hand back an empty (all black) picture.
            if (image.pixel(image.width() / 2, image.height() / 2) != qRgb(0, 0, 0) ||
                image.pixel(0, 0) != qRgb(0, 0, 0))
                return image;
        }
    }
    return ComposeWindows(mainWindow);
}

QImage ComposeWindows(QWidget* mainWindow)
{
    const QRect area = mainWindow->frameGeometry();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // From the bottom of the stack up; the customer display itself is left out.
    for (QWidget* w : StackingOrder::tracker().visibleWindows()) {
        if (w->objectName() == QLatin1String("fmCustomerDisplay"))
            continue;
        const QRect overlap = w->frameGeometry().intersected(area);
        if (overlap.isEmpty())
            continue;
        painter.setOpacity(w->windowOpacity());
        // Screen positions become positions in the image: with the main window at x = 1024, a
        // dialog at x = 1124 is drawn at x = 100. grab() renders the widget without its window
        // opacity, hence the painter's opacity above.
        painter.drawPixmap(w->frameGeometry().topLeft() - area.topLeft(), w->grab());
    }
    return image;
}

TfmCustomerDisplay* customerDisplay() { return instance(); }

void ShowCustomerDisplay()
{
    if (instance())
        return;
    instance() = new TfmCustomerDisplay(fmMain);
    // The mirror takes the side the main window is not on: x = 1024 beside a main window 1024 wide
    // on the left, else x = 0.
    if (fmMain)
        instance()->move(fmMain->DisplayLeft() ? fmMain->width() : 0, 0);
    instance()->show();
    instance()->refresh();
}

void HideCustomerDisplay()
{
    if (!instance())
        return;
    instance()->close();
    delete instance();
    // Deleting the window also ends its child timer. The pointer must go back to null, or the next
    // show would return early.
    instance() = nullptr;
}

// Takes top before left, the reverse of move(): (0, 1024) puts the window at x = 1024, y = 0.
void PositionCustomerDisplay(int top, int left)
{
    if (instance())
        instance()->move(left, top);
}
