#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// Lists the backups kept beside the database, newest first, for the engineer to pick the one
// to restore.
class TfmChooseBackup : public QDialog {
    Q_OBJECT
public:
    TfmChooseBackup(const QString& localDatabase, QWidget* parent);

    QListWidget* lbBackups = nullptr;
    QPushButton* cmRestore = nullptr;
    QPushButton* cmCancel = nullptr;

    QString chosenFile() const;
};

// The backup the user chose, or empty.
QString ChooseBackup(const QString& localDatabase, QWidget* parent);
