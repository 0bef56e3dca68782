#include "shell/fm_customerDisplay.h"

#include "shell/fm_main.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
TfmCustomerDisplay*& instance()
{
    static TfmCustomerDisplay* display = nullptr;
    return display;
}
} // namespace

TfmCustomerDisplay::TfmCustomerDisplay(QWidget* mainWindow) : m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("fmCustomerDisplay"));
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
        if (!shot.isNull() && shot.size() == area.size()) {
            const QImage image = shot.toImage();
            // Platforms that cannot read the screen hand back an empty (all black) picture.
            if (image.pixel(image.width() / 2, image.height() / 2) != qRgb(0, 0, 0) ||
                image.pixel(0, 0) != qRgb(0, 0, 0))
                return image;
        }
    }
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Windows are listed from the bottom of the stack; the customer display itself is left out.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName() == QLatin1String("fmCustomerDisplay"))
            continue;
        const QRect overlap = w->frameGeometry().intersected(area);
        if (overlap.isEmpty())
            continue;
        painter.setOpacity(w->windowOpacity());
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
    instance() = nullptr;
}

void PositionCustomerDisplay(int top, int left)
{
    if (instance())
        instance()->move(left, top);
}
