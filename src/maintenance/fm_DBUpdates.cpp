#include "maintenance/fm_DBUpdates.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "maintenance/SchemaUpdateRun.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QVBoxLayout>

namespace {
const QColor kBackground(0x42, 0x45, 0x42);

QLabel* whiteLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    setColours(label, {{QPalette::WindowText, Qt::white}});
    return label;
}
} // namespace

TfmDBUpdates::TfmDBUpdates(QWidget* parent) : QDialog(parent), m_updater(dm->conx(), dm->conxAdmin())
{
    setObjectName(QStringLiteral("fmDBUpdates"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(408, 309);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, kBackground}, {QPalette::WindowText, Qt::white}});

    if (!dm->conxAdmin().isOpen() && !dm->conxAdmin().open())
        throw DbError(dm->conxAdmin().lastError().databaseText());
    m_updater.load();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        whiteLabel(QStringLiteral("Orvanta needs to apply updates to the current database:"), this, "LMDLabel3"));
    layout->addWidget(
        whiteLabel(QStringLiteral("1.  Make sure there are no other active connections to the database\r\n"
                                  "2.  Tell all other users not to run Orvanta until this process finishes\r\n"
                                  "3.  Click Proceed to apply all pending updates OR click on Cancel to shut \r\n"
                                  "     down the system (This update will have to be done at a later time)"),
                   this, "LMDLabel1"));

    auto* backupRow = new QHBoxLayout;
    cbDoBackup = new QCheckBox(this);
    cbDoBackup->setObjectName(QStringLiteral("cbDoBackup"));
    cbDoBackup->setChecked(true);
    cbDoBackup->setAccessibleName(QStringLiteral("Create a backup before applying updates"));
    Label1 = whiteLabel(QStringLiteral("Create a backup before applying updates"), this, "Label1");
    Label1->installEventFilter(this);
    lbDoBackup = whiteLabel(QStringLiteral("(Strongly recommended)"), this, "lbDoBackup");
    backupRow->addWidget(cbDoBackup);
    backupRow->addWidget(Label1, 1);
    layout->addLayout(backupRow);
    layout->addWidget(lbDoBackup);

    pnBackup = new QWidget(this);
    pnBackup->setObjectName(QStringLiteral("pnBackup"));
    auto* backupLayout = new QVBoxLayout(pnBackup);
    backupLayout->setContentsMargins(0, 0, 0, 0);
    backupLayout->addWidget(whiteLabel(QStringLiteral("   Backup"), pnBackup, "lbBackupTitle"));
    memo1 = new QPlainTextEdit(pnBackup);
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setReadOnly(true);
    backupLayout->addWidget(memo1);
    pnBackup->hide();
    layout->addWidget(pnBackup, 1);

    lbStatus = whiteLabel(m_updater.statusText(), this, "lbStatus");
    QFont bold = lbStatus->font();
    bold.setBold(true);
    lbStatus->setFont(bold);
    layout->addWidget(lbStatus);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    layout->addWidget(pbProgress);

    auto* buttons = new QHBoxLayout;
    cmProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    cmProceed->setObjectName(QStringLiteral("cmProceed"));
    cmProceed->setAccessibleName(QStringLiteral("Proceed"));
    cmCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmCancel->setObjectName(QStringLiteral("cmCancel"));
    cmCancel->setAccessibleName(QStringLiteral("Cancel"));
    // A finger's size on a touch till, and the box as tall as they need.
    for (QPushButton* b : {cmProceed, cmCancel}) {
        b->setMinimumSize(120, 44);
        setFontPixelSize(b, 16);
    }
    cbDoBackup->setMinimumSize(44, 44);
    buttons->addStretch();
    buttons->addWidget(cmProceed);
    buttons->addWidget(cmCancel);
    layout->addLayout(buttons);
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(408) : layout->sizeHint().height();
    setFixedSize(408, std::max(309, needed));

    connect(cmProceed, &QPushButton::clicked, this, &TfmDBUpdates::cmProceedClick);
    connect(cmCancel, &QPushButton::clicked, this, [this] { m_done ? accept() : reject(); });
}

TfmDBUpdates::~TfmDBUpdates() { dm->conxAdmin().close(); }

// Lets a click on the caption toggle the check box. The event is still passed on, so the label
// handles it as usual.
bool TfmDBUpdates::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease)
        cbDoBackup->toggle();
    return QDialog::eventFilter(watched, event);
}

void TfmDBUpdates::cmProceedClick()
{
    cmProceed->hide();
    cmCancel->setEnabled(false);
    lbStatus->show();
    pbProgress->show();
    cbDoBackup->hide();
    Label1->hide();
    lbDoBackup->hide();
    const QString backup =
        cbDoBackup->isChecked() ? SchemaUpdateRun::backupFile(dm->settings(), Clock::now()) : QString();
    if (!backup.isEmpty()) {
        lbStatus->setText(QStringLiteral("Creating backup..."));
        pnBackup->show();
        memo1->appendPlainText(QStringLiteral("Creating backup...") + backup);
        QApplication::processEvents();
    }
    const SchemaUpdateRun::Outcome outcome = SchemaUpdateRun::run(
        dm->settings(), m_updater, backup,
        [this](const QString& line) {
            memo1->appendPlainText(line);
            QApplication::processEvents();
        },
        [this](const SchemaUpdater::Progress& p) {
            pnBackup->hide();
            pbProgress->setValue(p.percent);
            lbStatus->setText(p.status);
            QApplication::processEvents();
        });
    DebugOut(outcome.report(), 0);
    pbProgress->hide();
    cmCancel->setEnabled(true);
    if (!outcome.updated) {
        // Nothing claims an update that did not happen: the box names what failed, the status
        // line the schema the database still has; Cancel shuts down as before.
        lbStatus->setText(QStringLiteral("Update failed: the database stays at version #") +
                          QString::number(outcome.version));
        DlgError(outcome.report());
        return;
    }
    lbStatus->setText(QStringLiteral("Updated to version #") + QString::number(outcome.version));
    cmCancel->setText(QStringLiteral("Continue"));
    cmCancel->setAccessibleName(QStringLiteral("Continue"));
    m_done = true;
}

// Only the button's accept() after a completed run gives true. A DbError from the constructor
// passes through to the caller.
bool ApplyDBUpdates()
{
    TfmDBUpdates form;
    return form.exec() == QDialog::Accepted;
}
