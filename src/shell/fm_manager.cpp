#include "shell/fm_manager.h"

#include "common/uDialogs.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/StaffJournal.h"
#include "data/dm_main.h"
#include "printing/CashDrawer.h"
#include "widgets/PictureButton.h"
#include "widgets/TouchInput.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

TfmManager::TfmManager(TLogonType logonType, QWidget* activeForm, QWidget* mainWindow)
    : fActiveForm(activeForm), fMainWindow(mainWindow)
{
    setObjectName(QStringLiteral("fmManager"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(574, 553);
    setFont(QFont(QStringLiteral("Segoe UI")));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    auto makeButton = [this, layout](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        QPushButton* button = makePictureButton(this, name, caption, icon, 20);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        return button;
    };
    cmShiftEnd = makeButton("cmShiftEnd", QStringLiteral("Shift End"), QStyle::SP_MediaStop);
    cmDayEnd = makeButton("cmDayEnd", QStringLiteral("Day End"), QStyle::SP_MediaStop);
    cmOpenDrawer = makeButton("cmOpenDrawer", QStringLiteral("Open Drawer"), QStyle::SP_DialogOpenButton);
    cmClose = makeButton("cmClose", QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
    cmDayEnd->setEnabled(logonType == ltManager);
    cmOpenDrawer->setEnabled(logonType == ltManager);
    connect(cmOpenDrawer, &QPushButton::clicked, this, &TfmManager::openDrawer);

    connect(cmShiftEnd, &QPushButton::clicked, this,
            [this] { runOnBoard("ShiftEnd", QStringLiteral("Shift End only allowed from Main Screen")); });
    connect(cmDayEnd, &QPushButton::clicked, this,
            [this] { runOnBoard("DayEnd", QStringLiteral("Day End only allowed from Main Screen")); });
    connect(cmClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmManager::runOnBoard(const char* method, const QString& refusal)
{
    // The QPointer reads as null if the form was destroyed while the menu was open. indexOfMethod
    // needs the full signature, so "ShiftEnd" is looked up as "ShiftEnd()"; a method with
    // parameters, or one unknown to the meta-object, ends in the refusal.
    const bool onBoard = fActiveForm && fActiveForm->objectName() == QLatin1String("fmDeliStaff") &&
                         fActiveForm->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0;
    if (!onBoard) {
        DlgInfo(refusal);
        return;
    }
    QMetaObject::invokeMethod(fActiveForm, method);
    accept();
}

void TfmManager::openDrawer()
{
    if (!m_drawerTap.accept())
        return;
    // Who asked: the manager signed on at the board the menu was opened over.
    const int operatorKey = fActiveForm ? fActiveForm->property("operatorKey").toInt() : 0;
    QString who = QStringLiteral("operator %1").arg(operatorKey);
    try {
        const QString name =
            Sql::scalar(dm->conx(), QStringLiteral("select OPNAME from TB_OPERATORS where OPID = :OPID"),
                        {{"OPID", operatorKey}})
                .toString()
                .trimmed();
        if (!name.isEmpty())
            who = name + QStringLiteral(" (") + who + QLatin1Char(')');
        if (!CashDrawer::open(dm->conx(), QStringLiteral("no sale, by ") + who))
            DlgInfo(QStringLiteral("There is no cash drawer on an ESC/POS receipt printer to open."));
    } catch (const std::exception& error) {
        DlgError(QString::fromStdString(error.what()));
    }
}

void TfmManager::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    Branding::paintBorder(*this);
}

void TfmManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the main window centred on (512, 384), half of 574 x 553 is (286, 276), so the menu's
    // corner goes to (226, 108).
    if (fMainWindow)
        move(fMainWindow->geometry().center() - rect().center());
}

void ShowManagerScreen(TLogonType logonType, QWidget* mainWindow)
{
    // The companion's button may ask again while the menu is open: one menu at a time.
    static bool open = false;
    if (open)
        return;
    const QScopedValueRollback<bool> opened(open, true);
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    TfmManager menu(logonType, active, mainWindow);
    // A manager menu left open at the till signs off by itself.
    const double minutes = dm->settings().staffIdleMinutes;
    TouchInput::closeWhenIdle(menu, qint64(minutes * 60000), [minutes] {
        StaffJournal::signedOffWhenIdle(dm->conx(), QStringLiteral("The manager menu"), minutes);
    });
    menu.exec();
}
