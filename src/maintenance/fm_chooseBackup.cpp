#include "maintenance/fm_chooseBackup.h"

#include "common/uUtils.h"
#include "maintenance/DatabaseBackup.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmChooseBackup::TfmChooseBackup(const QString& localDatabase, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmChooseBackup"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(640, 480);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setFontPixelSize(this, 18);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Choose the backup to restore:"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    lbBackups = new QListWidget(this);
    lbBackups->setObjectName(QStringLiteral("lbBackups"));
    lbBackups->setAccessibleName(QStringLiteral("Backups"));
    lbBackups->setTextElideMode(Qt::ElideMiddle);
    const QString dataFolder = QFileInfo(localDatabase).path() + QLatin1Char('/');
    for (const DatabaseBackup::BackupFile& backup : DatabaseBackup::backupsOf(localDatabase)) {
        const QString shown =
            QStringLiteral("%1   %2 MB\n%3")
                .arg(backup.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                     ftsDecimal(double(backup.bytes) / 1048576.0, 2), QString(backup.path).remove(dataFolder));
        auto* item = new QListWidgetItem(shown, lbBackups);
        item->setData(Qt::UserRole, backup.path);
        item->setSizeHint(QSize(0, 64));
    }
    layout->addWidget(lbBackups, 1);
    if (lbBackups->count() == 0)
        title->setText(QStringLiteral("There are no backups beside the database."));

    auto* buttons = new QHBoxLayout;
    cmRestore = new QPushButton(QStringLiteral("Restore"), this);
    cmRestore->setObjectName(QStringLiteral("cmRestore"));
    cmCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmCancel->setObjectName(QStringLiteral("cmCancel"));
    for (QPushButton* button : {cmRestore, cmCancel}) {
        button->setAccessibleName(button->text());
        button->setMinimumSize(160, 64);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    cmRestore->setEnabled(false);
    connect(lbBackups, &QListWidget::currentRowChanged, this, [this](int row) { cmRestore->setEnabled(row >= 0); });
    connect(cmRestore, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives an empty string when no row is current, as with an empty list.
QString TfmChooseBackup::chosenFile() const
{
    const QListWidgetItem* item = lbBackups->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The path is read while the dialog still exists; a cancelled dialog gives an empty string even if
// a row was selected.
QString ChooseBackup(const QString& localDatabase, QWidget* parent)
{
    TfmChooseBackup screen(localDatabase, parent);
    return screen.exec() == QDialog::Accepted ? screen.chosenFile() : QString();
}
