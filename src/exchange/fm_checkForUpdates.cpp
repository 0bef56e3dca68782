/*
 * Shows the progress of an update check in a frameless window and starts the check with the site's
 * settings. CheckForUpdates builds the check, registers the importers and runs it, handing it a
 * stand-by progress object that creates the real window on the first call it receives. The check
 * and the window both last for that one run.
 */
#include "exchange/fm_checkForUpdates.h"

#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "exchange/SiteImporters.h"
#include "platform/AppPaths.h"
#include "widgets/WidgetLook.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace {
const QColor kBackground(0x42, 0x45, 0x42);
const QColor kFrame(0x6D, 0x9C, 0xCD);
} // namespace

TfmCheckForUpdates::TfmCheckForUpdates() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fmCheckForUpdates"));
    setFixedSize(473, 314);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, kBackground}, {QPalette::WindowText, Qt::white}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    lb1 = new QLabel(QStringLiteral("Checking for Updates"), this);
    lb1->setObjectName(QStringLiteral("lb1"));
    lb1->setAlignment(Qt::AlignCenter);
    QFont bold = lb1->font();
    bold.setBold(true);
    bold.setPointSize(14);
    lb1->setFont(bold);
    layout->addWidget(lb1);
    mem1 = new QPlainTextEdit(this);
    mem1->setObjectName(QStringLiteral("mem1"));
    mem1->setReadOnly(true);
    layout->addWidget(mem1, 1);
    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setRange(0, 100);
    layout->addWidget(pb1);
}

// Without `visible` the window stays hidden, but titles, lines and positions are still taken in.
void TfmCheckForUpdates::open(bool visible)
{
    if (!visible)
        return;
    // move() sets the top left corner, so half the window's size is taken off the screen's centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
}

void TfmCheckForUpdates::setTitle(const QString& title) { lb1->setText(title); }

void TfmCheckForUpdates::addLine(const QString& line)
{
    // Works on a copy, since replace() changes the string in place.
    mem1->appendPlainText(QString(line).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TfmCheckForUpdates::setPosition(int percent) { pb1->setValue(percent); }

// Hides the window without clearing it: opened again in the same run, it still shows the earlier
// lines.
void TfmCheckForUpdates::close() { hide(); }

// Borrows the quiet version's wait, so a run pauses the same way with or without a window.
void TfmCheckForUpdates::pause(int ms) { QuietProgress().pause(ms); }

void TfmCheckForUpdates::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // A pen of width 4 reaches 2 pixels to each side of its line. Drawn 2 pixels in, the frame
    // fills the outer edge without being cut off, and stays inside the layout's margin of 12.
    p.setPen(QPen(kFrame, 4));
    p.drawRect(rect().adjusted(2, 2, -2, -2));
}

namespace {
// The progress window, made when a check first reports something: most checks find nothing,
// and the kitchen's display and the staff board check every few seconds.
class ProgressWindowWhenNeeded : public UpdateProgress {
public:
    void open(bool visible) override { window().open(visible); }
    void setTitle(const QString& title) override { window().setTitle(title); }
    void addLine(const QString& line) override { window().addLine(line); }
    void setPosition(int percent) override { window().setPosition(percent); }
    void close() override { window().close(); }
    void pause(int ms) override { window().pause(ms); }

private:
    TfmCheckForUpdates& window()
    {
        // Whichever call comes first makes the window, even open(false); later calls must reach
        // the same one, or the lines already added would be lost.
        if (!m_window)
            m_window = std::make_unique<TfmCheckForUpdates>();
        return *m_window;
    }
    std::unique_ptr<TfmCheckForUpdates> m_window;
};
} // namespace

void CheckForUpdates()
{
    // Joined without a separator, so programFolder() has to end in one.
    const QString glyphFolder = AppPaths::programFolder() + QStringLiteral("Res/Glyphs/");
    UpdateCheck check(dm->conx(), dm->settings().localDataFolder, glyphFolder);
    // Megabytes to bytes: 16 becomes 16,777,216. The value is widened to 64 bits before the shift,
    // because 2048 MB would already overflow a 32-bit int.
    check.maxFileBytes = qint64(sti(readIniString(QStringLiteral("Setup"), QStringLiteral("ImportFileLimitMB"),
                                                  QString::number(kImportFileLimitMB)),
                                    kImportFileLimitMB))
                         << 20;
    // Importers must be registered before run(). The salt is passed as a function, so it is read
    // when an importer asks for it and not here.
    addSiteImporters(check, dm->conx(), glyphFolder, [] { return dm->pinSalt(); });
    ProgressWindowWhenNeeded progress;
    const TLogonType logon = dm->LogonType();
    check.run(progress, logon != ltCustomer && logon != ltPrepScreen);
}
