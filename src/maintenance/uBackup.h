#pragma once

#include "maintenance/BackupNaming.h"

#include <QDateTime>
#include <QDialog>
#include <QMutex>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QThread;

// The small borderless form that hosts one backup, restore or transfer: it says what will be
// done, runs the work beside the screen (so the screen keeps painting while the engine works),
// shows the engine's latest line, and closes with 1 on success. A failure stays on the form
// with its reason until "Close" is pressed; the form then closes with 2.
class TBackupForm : public QDialog {
    Q_OBJECT
public:
    using Work = std::function<void(const std::function<void(const QString&)>& progress)>;

    // The form's name tells which operation it hosts: fmBackupBackup, fmBackupRestore or
    // fmBackupTransfer. Without `autoStart` the form waits for "Start" (or "Cancel", result 2).
    TBackupForm(const QString& name, const QString& title, const QString& description, bool autoStart, Work work,
                QWidget* parent);
    ~TBackupForm() override;

    QLabel* lbTitle = nullptr;
    QLabel* lbDescription = nullptr;
    QLabel* lbProgress = nullptr;
    QPushButton* cmStart = nullptr;
    QPushButton* cmClose = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void Timer1Timer();

    Work m_work;
    bool m_autoStart;
    QThread* m_thread = nullptr;
    QMutex m_mutex; // guards the three below, written by the work's thread
    QString m_lastLine;
    QString m_failure;
    bool m_finished = false;
};

// Backups, restores, compression and transfers for the engineer, each as one modal form. A
// TBackup lives for one action. The engine does the work through its service manager; the
// program's own connections must be closed by the caller while a call runs.
class TBackup {
public:
    explicit TBackup(QWidget* parent);

    // The backup goes to the name chosen by BackupNaming; `backupFileName` returns it, or empty
    // when the backup failed or was cancelled. Clearing live sales and external backup methods
    // are not offered by this component: its callers pass false and 0.
    bool Backup(TBackupClient backupClient, TBackupMode backupMode, const QString& remoteDBPath,
                const QString& localDBPath, QString& backupFileName, bool canClearLiveSales, int sqlVersion,
                const QDate& monthEndDate, bool autoMode, int extBackupMethod, const QString& extBackupCommand);
    // Without `autoMode` the user chooses the backup. `backupFileName` returns the file
    // restored, or the one that failed (empty when none was chosen).
    bool Restore(TBackupClient backupClient, const QString& localDBPath, QString& backupFileName, bool autoMode);
    // Makes a copy for review without the operators' PIN hashes (or, for bmSendFiles, takes the
    // database file itself) and uploads it.
    bool SendDataForReview(TBackupClient backupClient, TBackupMode backupMode, const QString& remoteDBPath,
                           const QString& localDBPath, const QString& host, const QString& user, const QString& pass);
    // Compression: a backup restored over the database, with the sizes reported.
    bool Sweep(TBackupClient backupClient, const QString& remoteDBPath, const QString& localDBPath, bool autoStart);

private:
    int run(const QString& name, const QString& title, const QString& description, bool autoStart,
            const TBackupForm::Work& work);

    QWidget* m_parent;
};
