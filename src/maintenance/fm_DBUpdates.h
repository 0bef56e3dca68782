#pragma once

#include "data/SchemaUpdater.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// Asks before bringing the main database up to date, optionally backs it up first, then
// applies the pending scripts and shows how far it got.
class TfmDBUpdates : public QDialog {
    Q_OBJECT
public:
    explicit TfmDBUpdates(QWidget* parent = nullptr);
    ~TfmDBUpdates() override;

    bool upToDate() const { return m_updater.upToDate(); }

    QCheckBox* cbDoBackup = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbDoBackup = nullptr;
    QLabel* lbStatus = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* cmProceed = nullptr;
    QPushButton* cmCancel = nullptr;
    QWidget* pnBackup = nullptr;
    QPlainTextEdit* memo1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmProceedClick();

    SchemaUpdater m_updater;
    bool m_done = false;
};

// Shows the update dialog (the start calls it only when a script is pending). True when the
// main database is now up to date; false when the user closed the dialog or an update failed.
bool ApplyDBUpdates();
