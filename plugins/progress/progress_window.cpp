// A small progress window with a caption, a bar and a status line, driven through four C entry
// points by the program that loads it. It uses the host program's Qt application.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The labels and the bar are children of the window and are deleted with it. They are public so
// that the entry points below can update them directly.
class ProgressWindow : public QWidget {
public:
    explicit ProgressWindow(const QString& caption)
    {
        setObjectName(QStringLiteral("ProgressWindow"));
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(360, 120);
        auto* layout = new QVBoxLayout(this);
        title = new QLabel(caption, this);
        title->setObjectName(QStringLiteral("lbCaption"));
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("pbProgress"));
        // The bar works in whole percent; progress_set converts its counts to this range.
        bar->setRange(0, 100);
        status = new QLabel(this);
        status->setObjectName(QStringLiteral("lbStatus"));
        layout->addWidget(title);
        layout->addWidget(bar);
        layout->addWidget(status);
    }
    QLabel* title;
    QProgressBar* bar;
    QLabel* status;
};

// The one window shared by the entry points. The QPointer turns null when the window is deleted,
// so later calls see that it has gone and progress_show can build another.
QPointer<ProgressWindow>& window()
{
    static QPointer<ProgressWindow> w;
    return w;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void progress_show(void*, const char* caption, unsigned char)
{
    // Widgets cannot be created without the host's QApplication, so nothing is shown when there is
    // none.
    if (!qApp)
        return;
    // The caption is used only when the window is created; showing it again before progress_hide
    // keeps the first caption.
    if (!window())
        window() = new ProgressWindow(QString::fromLocal8Bit(caption));
    // Centres the window on the active one: over a 1024 by 697 window at 0,0 the centres are
    // 511,348 and 179,59, so it moves to 332,289.
    if (QWidget* active = QApplication::activeWindow())
        window()->move(active->geometry().center() - window()->rect().center());
    window()->show();
    QApplication::processEvents();
}

__attribute__((visibility("default"))) void progress_set(int current, int total)
{
    if (window()) {
        // Widened before multiplying, since an int would overflow once current passed about 21
        // million. 3 of 8 gives 37, and a total of zero or less shows 0.
        window()->bar->setValue(total > 0 ? int(qint64(current) * 100 / total) : 0);
        // Lets the bar repaint during the caller's work, while clicks and keys stay queued so they
        // cannot start something else halfway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

__attribute__((visibility("default"))) void progress_status(const char* text)
{
    if (window())
        window()->status->setText(QString::fromLocal8Bit(text));
}

// Destroys the window rather than hiding it; with no window this deletes null, which does nothing.
__attribute__((visibility("default"))) void progress_hide() { delete window().data(); }
}
