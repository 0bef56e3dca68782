#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;

// What the program does after the engineer screen closes.
enum class EngineerOutcome {
    Continue,  // back to the logon pad
    EndProgram // the database was cleared, or a restored one could not be brought up to date
};

// The engineer's screen: branding, screen size and portrait mode of the site, the journal, a
// hand-started import of head-office files, and the database tools (backup, restore,
// compression, clearing, sending for review). The tools run with the program's database
// connection closed and always open it again.
class TfmEngineer : public QDialog {
    Q_OBJECT
public:
    explicit TfmEngineer(QWidget* mainWindow);

    QComboBox* cbBranding = nullptr;
    QComboBox* cbScreenSize = nullptr;
    QCheckBox* cbPortraitMode = nullptr;
    QPushButton* cmJournal = nullptr;
    QPushButton* cmImportUpdates = nullptr;
    QPushButton* cmDBTools = nullptr;
    QPushButton* cmPins = nullptr;
    QPushButton* cmClose = nullptr;
    QMenu* pmDBTools = nullptr;

    EngineerOutcome outcome() const { return m_outcome; }

    void cmCloseClick();
    void cmBackupClick();
    void cmRestoreClick();
    void cmCompressionClick();
    void cmSendforReviewClick();
    void cmClearDatabaseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    void cbBrandingChange();
    // Runs a database tool with the connection closed, then opens it again, also on an error.
    template <typename Tool>
    bool withDatabaseClosed(Tool tool);
    void endProgram();

    QWidget* m_mainWindow;
    EngineerOutcome m_outcome = EngineerOutcome::Continue;
};

// Shows the engineer screen over the main window until "Close" (or until the program must end).
EngineerOutcome ShowEngineerScreen(QWidget* mainWindow);
