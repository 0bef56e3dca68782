/*
 * Runs database backup, restore, compression and sending for review as modal forms that do their
 * work on a second thread. The public calls of TBackup pair a file with a work function and hand
 * both to run, which shows a TBackupForm and returns its result. In the form, start launches the
 * thread, the thread leaves its latest line and its end state in fields under a mutex, and
 * Timer1Timer polls them to update the label or close the form. Result 1 means success; callers
 * treat other results as failed or cancelled. Sweep chains Backup and Restore through one
 * temporary file.
 */
#include "maintenance/uBackup.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uUtils.h"
#include "data/dm_main.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/ReviewTransfer.h"
#include "maintenance/fm_chooseBackup.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {

FirebirdAdmin::Credentials databaseAccount() { return {dm->settings().databaseUser, dm->settings().databasePassword}; }

// The name the review file gets on the transfer server: the site and the file, in characters
// every server takes.
QString reviewFileName(const QString& file)
{
    QString site = dm->settings().siteName.isEmpty() ? QStringLiteral("Orvanta") : dm->settings().siteName;
    // The "+" turns a whole run of other characters into one underscore: a site "Bar & Grill"
    // becomes "Bar_Grill", and a file "copy1" is then sent as "Bar_Grill-copy1".
    site.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
    return site + QLatin1Char('-') + QFileInfo(file).fileName();
}

} // namespace

TBackupForm::TBackupForm(const QString& name, const QString& title, const QString& description, bool autoStart,
                         Work work, QWidget* parent)
    : QDialog(parent), m_work(std::move(work)), m_autoStart(autoStart)
{
    setObjectName(name);
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(410, 251);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setFontPixelSize(this, 14);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    lbTitle = new QLabel(title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    setFontPixelSize(lbTitle, 22);
    lbDescription = new QLabel(description, this);
    lbDescription->setObjectName(QStringLiteral("lbDescription"));
    lbDescription->setWordWrap(true);
    lbProgress = new QLabel(this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setWordWrap(true);
    lbProgress->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(lbTitle);
    layout->addWidget(lbDescription);
    layout->addWidget(lbProgress, 1);

    auto* buttons = new QHBoxLayout;
    cmStart = new QPushButton(QStringLiteral("Start"), this);
    cmStart->setObjectName(QStringLiteral("cmStart"));
    cmClose = new QPushButton(QStringLiteral("Cancel"), this);
    cmClose->setObjectName(QStringLiteral("cmClose"));
    for (QPushButton* button : {cmStart, cmClose}) {
        button->setAccessibleName(button->text());
        button->setMinimumSize(150, 56);
        setFontPixelSize(button, 18);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(cmStart, &QPushButton::clicked, this, &TBackupForm::start);
    // The same button is "Cancel" before the work starts and "Close" after a failure, so both give
    // 2 and a caller cannot tell them apart.
    connect(cmClose, &QPushButton::clicked, this, [this] { done(2); });

    Timer1.setInterval(100);
    // Single-shot, so Timer1Timer must start it again for each further poll. Once the end has been
    // handled no further tick comes.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TBackupForm::Timer1Timer);
}

// The thread's function uses m_work, the mutex and the text fields of this object, so the thread
// must have ended before they are destroyed. After a success the wait is short: m_finished is set
// in the last lines the thread runs.
TBackupForm::~TBackupForm()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void TBackupForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Over the middle of the program's window (the screen the user looks at), else the screen.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->geometry().center() - rect().center());
    else if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
    // Queued rather than called directly, so the work starts from the event loop after this show
    // event has been dealt with. The m_thread test keeps a second show from queueing the work
    // again.
    if (m_autoStart && !m_thread)
        QTimer::singleShot(0, this, &TBackupForm::start);
}

void TBackupForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    Branding::paintBorder(*this);
}

void TBackupForm::start()
{
    // m_thread is not reset after the work ends, so a form runs its work once at most; another try
    // needs a new form.
    if (m_thread)
        return;
    cmStart->hide();
    cmClose->hide(); // the engine's work cannot be broken off half way
    lbProgress->setText(QStringLiteral("Working..."));
    // The function runs on the new thread and must not touch widgets, which belong to the GUI
    // thread. It only stores text under the mutex, and the lock is held just for the assignment,
    // so the engine's progress calls hardly wait for the screen.
    m_thread = QThread::create([this] {
        QString failure;
        try {
            m_work([this](const QString& line) {
                const QMutexLocker lock(&m_mutex);
                m_lastLine = line;
            });
        } catch (const std::exception& error) {
            // An exception must not leave the thread's function, as that would end the program.
            // Its text becomes the reason shown on the form, and this is how a work function
            // reports failure: by throwing.
            failure = QString::fromUtf8(error.what());
        }
        const QMutexLocker lock(&m_mutex);
        // Reason and end flag are set under one lock, so the poll cannot see the work as finished
        // without also seeing why it failed.
        m_failure = failure;
        m_finished = true;
    });
    m_thread->start();
    Timer1.start();
}

void TBackupForm::Timer1Timer()
{
    const QMutexLocker lock(&m_mutex);
    if (!m_finished) {
        // Before the engine's first line arrives, "Working..." stays on the label.
        if (!m_lastLine.isEmpty())
            lbProgress->setText(m_lastLine);
        Timer1.start();
        return;
    }
    if (m_failure.isEmpty()) {
        done(1);
        return;
    }
    // A failure does not close the form. The reason replaces the last progress line, and the close
    // button hidden by start comes back as the only way out.
    lbProgress->setText(m_failure);
    setColours(lbProgress, {{QPalette::WindowText, QColor(180, 0, 0)}});
    cmClose->setText(QStringLiteral("Close"));
    cmClose->setAccessibleName(QStringLiteral("Close"));
    cmClose->show();
}

TBackup::TBackup(QWidget* parent) : m_parent(parent) {}

// Blocks in exec until the form closes, and the form's destructor joins the thread before this
// returns. The callers' work functions rely on that, since they capture local variables by
// reference.
int TBackup::run(const QString& name, const QString& title, const QString& description, bool autoStart,
                 const TBackupForm::Work& work)
{
    TBackupForm form(name, title, description, autoStart, work, m_parent);
    return form.exec();
}

bool TBackup::Backup(TBackupClient backupClient, TBackupMode backupMode, const QString& remoteDBPath,
                     const QString& localDBPath, QString& backupFileName, bool, int sqlVersion,
                     const QDate& monthEndDate, bool autoMode, int, const QString&)
{
    const QString file = BackupNaming::backupFile(backupClient, backupMode, localDBPath, backupFileName, sqlVersion,
                                                  monthEndDate, Clock::now());
    // For bmSqlUpdate the form starts by itself even when autoMode is false, so no "Start" or
    // "Cancel" is offered.
    const bool autoStart = autoMode || backupMode == bmSqlUpdate;
    const int result = run(QStringLiteral("fmBackupBackup"), QStringLiteral("Backup"),
                           QStringLiteral("The database is backed up to\n") + file, autoStart,
                           [&](const DatabaseBackup::Progress& progress) {
                               DatabaseBackup::backup(remoteDBPath, file, databaseAccount(), progress);
                           });
    // The caller's name is both input and output: it goes into the naming above and comes back as
    // the file really written. Sweep needs this, as it restores and then removes whatever name is
    // returned.
    backupFileName = result == 1 ? file : QString();
    return result == 1;
}

bool TBackup::Restore(TBackupClient, const QString& localDBPath, QString& backupFileName, bool autoMode)
{
    if (!autoMode) {
        backupFileName = ChooseBackup(localDBPath, m_parent);
        // One tap in the list must not replace the database unasked.
        if (!backupFileName.isEmpty() &&
            DlgAsk(QStringLiteral("Restore the backup of %1 over the database? Everything recorded since then will "
                                  "be lost.")
                       .arg(QLocale().toString(QFileInfo(backupFileName).lastModified(), QLocale::ShortFormat))) != 6)
            backupFileName.clear();
    }
    // Covers three cases: nothing picked in the list, the question not answered with 6, and an
    // automatic call that was given no name. The database is untouched in each.
    if (backupFileName.isEmpty())
        return false;
    const QString file = backupFileName;
    const int result = run(QStringLiteral("fmBackupRestore"), QStringLiteral("Restore"),
                           QStringLiteral("%1\nis restored over the database\n%2").arg(file, localDBPath), true,
                           [&](const DatabaseBackup::Progress& progress) {
                               DatabaseBackup::restore(file, localDBPath, databaseAccount(), progress);
                           });
    return result == 1;
}

bool TBackup::SendDataForReview(TBackupClient backupClient, TBackupMode backupMode, const QString& remoteDBPath,
                                const QString& localDBPath, const QString& host, const QString& user,
                                const QString& pass)
{
    Q_UNUSED(backupClient);
    // The copy that leaves the site is made for the transfer alone (not kept among the backups)
    // and leaves the operators' PIN hashes behind; it is removed once sent or refused.
    const bool ownCopy = backupMode != bmSendFiles;
    // The name is the time as twelve digits, two for each part from year to second. The C locale
    // keeps them plain digits whatever language the machine is set to.
    const QString file = ownCopy ? QFileInfo(localDBPath).path() + QStringLiteral("/Review/") +
                                       QLocale::c().toString(Clock::now(), QStringLiteral("yyMMddHHmmss"))
                                 : localDBPath;
    // Set up before the copy is made, so each return below removes it, including one left behind
    // by a failed copy. With bmSendFiles the file is the live database itself, and the ownCopy
    // test keeps it from being deleted.
    const auto removeOwnCopy = qScopeGuard([&] {
        if (ownCopy)
            QFile::remove(file);
    });
    // For bmSendFiles the first test is false and no copy form appears. When the copy fails no
    // further message is needed, because the form has already shown the reason.
    if (ownCopy && run(QStringLiteral("fmBackupBackup"), QStringLiteral("Backup"),
                       QStringLiteral("A copy for review is made in\n") + file, true,
                       [&](const DatabaseBackup::Progress& progress) {
                           DatabaseBackup::reviewCopy(remoteDBPath, file, databaseAccount(), progress);
                       }) != 1)
        return false;

    // The site's host key and trusted certificates, with the address and account given.
    ReviewTransfer::Account account = ReviewTransfer::siteAccount();
    account.url = host;
    account.user = user;
    account.password = pass;
    const int result =
        run(QStringLiteral("fmBackupTransfer"), QStringLiteral("Send for Review"),
            QStringLiteral("%1\nis sent for review").arg(file), true, [&](const DatabaseBackup::Progress& progress) {
                progress(QStringLiteral("Sending..."));
                const QString problem = ReviewTransfer::upload(file, reviewFileName(file), account);
                // The upload reports trouble as a returned text, while the form knows failure only
                // as an exception, so the text is thrown to reach the label.
                if (!problem.isEmpty())
                    throw std::runtime_error(problem.toStdString());
            });
    if (result == 1)
        DlgInfo(QStringLiteral("Data successfully transferred for review."));
    else
        DlgError(QStringLiteral("Data could NOT be transferred for review."));
    return result == 1;
}

bool TBackup::Sweep(TBackupClient backupClient, const QString& remoteDBPath, const QString& localDBPath, bool autoStart)
{
    if (!autoStart && DlgAsk(QStringLiteral("Are you sure to start the database compression?\r\nDepending on the "
                                            "database and machine speed this might take a while.")) != 6)
        return false;
    // Must be read before the restore replaces the database, or the report would compare the new
    // size with itself.
    const qint64 oldSize = GetFileSize(localDBPath);
    QString name = uu_getUniqueFileName(uu_getTempDir(true), QStringLiteral(".tmp"));
    // Backup empties the name when it fails, and && then skips Restore, so the database is
    // replaced only from a backup that ran to its end. Both calls run in automatic mode: no start
    // button, no list and no second question.
    const bool succeeded =
        Backup(backupClient, bmStandard, remoteDBPath, localDBPath, name, false, 0, QDate(), true, 0, QString()) &&
        Restore(backupClient, localDBPath, name, true);
    // With autoStart a success passes silently, but a failure is always reported.
    if (succeeded && !autoStart)
        DlgInfo(QStringLiteral("Database compression successful.\r\n\r\n") +
                DatabaseBackup::compressionReport(oldSize, GetFileSize(localDBPath)));
    else if (!succeeded)
        DlgWarning(QStringLiteral("Unfortunately the database compression was NOT successful.\r\nCheck the "
                                  "Arkivo64.log for more information."));
    // Empty after a failed backup, when there is no name left to remove.
    if (!name.isEmpty())
        QFile::remove(name);
    return succeeded;
}
