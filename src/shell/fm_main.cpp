#include "shell/fm_main.h"

#include "common/Clock.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "dayend/DayEndFile.h"
#include "exchange/ImportWatch.h"
#include "exchange/UpdateCheck.h"
#include "exchange/fm_checkForUpdates.h"
#include "maintenance/fm_engineer.h"
#include "operations/fm_deliStaff.h"
#include "operations/fm_prepScreen.h"
#include "ordering/OrderOutputs.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_find.h"
#include "ordering/fm_productType.h"
#include "ordering/fm_productWizard.h"
#include "ordering/fm_setMenu.h"
#include "ordering/fm_showDepartment.h"
#include "ordering/fm_transactionDetails.h"
#include "payment/fm_MethodOfPayment.h"
#include "platform/AppPaths.h"
#include "platform/MessageBus.h"
#include "printing/PrintOutput.h"
#include "shell/AbandonedOrderWatch.h"
#include "shell/OrderingLoop.h"
#include "shell/fm_customerDisplay.h"
#include "shell/fm_logon.h"
#include "shell/fm_manager.h"
#include "widgets/ScreenCloser.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>

TfmMain* fmMain = nullptr;

namespace {
const QColor kMainColour(79, 133, 195);

void finishWhatTheLastRunLeft()
{
    // Tickets and order files of orders confirmed just before the program last ended.
    finishPendingOutputs();
    // Card payments approved just before the program last ended, never recorded.
    ShowUnrecordedCardApprovals();
    // A restore cut off after its swap: the engineer must know where the newer orders are.
    if (const QString notice = SiteDatabases::keptCopyNotice(dm->settings().localMainDatabase()); !notice.isEmpty()) {
        DebugOut(notice, 0);
        DlgWarning(notice);
    }
    // Print jobs a thermal printer had not taken when the program last ended.
    resumeWaitingPrintJobs();
    // A day end committed just before the program last ended, its file not yet written.
    try {
        DayEndFile::writeUnwritten(dm->conx(), dm->settings().localDataFolder + QStringLiteral("DAYEND/"));
    } catch (const std::exception& error) {
        DebugOut(QStringLiteral("Day-end files not written: ") + QString::fromStdString(error.what()), 0);
    }
}
} // namespace

TfmMain::TfmMain(QWidget* parent) : QWidget(parent)
{
    fmMain = this;
    setMainWindow(this);
    TrackWindowStacking();
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold")));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, kMainColour}});
    resize(dm->settings().windowSize(primaryMonitorSize()));
    fServiceHWND = 0;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnHeader = new QWidget(this);
    pnHeader->setObjectName(QStringLiteral("pnHeader"));
    pnHeader->setFixedHeight(71);
    pnHeader->setAutoFillBackground(true);
    auto* headerLayout = new QHBoxLayout(pnHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    imgBranding = new QLabel(pnHeader);
    imgBranding->setObjectName(QStringLiteral("imgBranding"));
    imgBranding->setFixedSize(220, 72);
    imgBranding->setAccessibleName(QStringLiteral("Branding"));
    headerLayout->addWidget(imgBranding);
    headerLayout->addStretch();
    layout->addWidget(pnHeader);

    pnMain = new QWidget(this);
    pnMain->setObjectName(QStringLiteral("pnMain"));
    auto* mainLayout = new QVBoxLayout(pnMain);
    lb1 = new QLabel(QStringLiteral("Orvanta\r\nVersion 0.1\r\n\r\nStarting Up...."), pnMain);
    lb1->setObjectName(QStringLiteral("lb1"));
    lb1->setAlignment(Qt::AlignCenter);
    lb1->setWordWrap(true);
    setFontPixelSize(lb1, 29);
    setColours(lb1, {{QPalette::WindowText, Qt::white}});
    mainLayout->addWidget(lb1);
    layout->addWidget(pnMain, 1);

    StatusBar1 = new QLabel(QStringLiteral("00:00:00"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->setMinimumHeight(20);
    StatusBar1->setAutoFillBackground(true);
    layout->addWidget(StatusBar1);

    tmStatusbar = new QTimer(this);
    tmStatusbar->setInterval(500);
    connect(tmStatusbar, &QTimer::timeout, this, &TfmMain::tmStatusbarTimer);
    tmStatusbar->start();
    tmStatusbarTimer();

    m_bus = new MessageBus(this);
    if (!m_bus->isListening())
        DebugOut(m_bus->errorString(), 0);
    connect(m_bus, &MessageBus::received, this, &TfmMain::DefaultHandler);
    connect(dm, &Tdm::brandingChanged, this, &TfmMain::DoBranding);

    // A file dropped for import is taken as soon as it has settled, whatever screen is up: a
    // till order reaches the kitchen's display without waiting for a screen's refresh.
    // (Not while the engineer has the database closed for a backup or a restore: the screens'
    // own checks take the file afterwards.)
    connect(new ImportWatch(dm->settings().localDataFolder, kImportSettleMs, this), &ImportWatch::due, this, [] {
        if (dm->conx().isOpen())
            CheckForUpdates();
    });
}

TfmMain::~TfmMain()
{
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fDisplayLeft = true;
    DoBranding();
    if (!m_logonLoopHeld)
        startLogonLoop();
}

void TfmMain::showConnecting()
{
    m_logonLoopHeld = true;
    show();
    showProgress(QStringLiteral("Connecting to database"));
    m_firstPad = std::make_unique<TfmLogon>(this);
    // The pad's window is made and its style applied while the database engine loads, so
    // that showing it once the checks are done is little more than drawing it.
    m_firstPad->ensurePolished();
    m_firstPad->winId();
}

void TfmMain::startLogonLoop()
{
    m_logonLoopHeld = false;
    startCompanion();
    QTimer::singleShot(0, this, &TfmMain::WMShowLogonMessage);
}

void TfmMain::startCompanion()
{
    // The companion beside the program carries the program file's name with "Service" added
    // (OrvantaService beside Orvanta), the name from which it finds the settings file again.
    const QString folder = AppPaths::executableFolder();
    const QString companion =
        folder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral("Service");
    if (!QFileInfo(companion).isExecutable())
        return;
    // Starting a second program copies this one's memory map, which takes a few milliseconds:
    // it is done beside the screens so the logon pad does not wait for it.
    m_companionStart = std::async(std::launch::async, [this, companion, folder] {
        const QString error = startDetachedProgram(companion, {}, folder);
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [error] { showStartFailure(error); }, Qt::QueuedConnection);
    });
}

void TfmMain::DoBranding()
{
    imgBranding->setPixmap(Branding::image(dm->Branding()));
    setColours(pnHeader, {{QPalette::Window, Branding::colour(dm->Branding())}});
}

void TfmMain::showProgress(const QString& text)
{
    lb1->setText(text);
    lb1->show();
    QApplication::processEvents();
}

void TfmMain::tellCompanionOperatorType(TLogonType type)
{
    if (fServiceHWND == 0)
        return;
    const int kind = type == ltManager ? 2 : type == ltOperator ? 1 : 0;
    m_bus->post(fServiceHWND, QLatin1String(OvMessages::IsOperator), kind, 0);
}

void TfmMain::WMShowLogonMessage()
{
    showProgress(QStringLiteral("Connecting to database"));
    // What the program's last run left unfinished, done once the first PIN pad is in view.
    std::function<void()> finishLastRun = finishWhatTheLastRunLeft;
    TLogonType previous = ltNone;
    for (;;) {
        lb1->hide();
        int operatorKey = -1;
        if (!m_ending)
            DebugOut(QStringLiteral("At the PIN pad"), 0);
        // After a self-service logon the pad stands where customers are: "Back" then needs a
        // member of staff to end the program.
        std::unique_ptr<TfmLogon> pad =
            m_firstPad ? std::move(m_firstPad) : std::make_unique<TfmLogon>(this, previous == ltCustomer);
        const TLogonType type = m_ending ? ltNone : logon(*pad, operatorKey, std::exchange(finishLastRun, {}));
        previous = type;
        dm->SetLogonType(type);
        lb1->show();
        tellCompanionOperatorType(type);

        if (type == ltCustomer) {
            showProgress(QStringLiteral("Loading Order Screen"));
            ShowCustomerInterface(-1, -1);
        } else if (type == ltOperator || type == ltManager) {
            showProgress(QStringLiteral("Loading Operator Screen"));
            ShowOperatorScreen(pnMain, operatorKey,
                               [this](int op, int orderKey) { return ShowCustomerInterface(op, orderKey); });
            dm->SetLogonType(ltNone);
            tellCompanionOperatorType(ltNone);
        } else if (type == ltEngineer) {
            showProgress(QStringLiteral("Loading Operator Screen"));
            const EngineerOutcome outcome = ShowEngineerScreen(this);
            DoBranding();
            if (outcome == EngineerOutcome::EndProgram)
                m_ending = true;
        } else if (type == ltPrepScreen) {
            showProgress(QStringLiteral("Loading Order Display Screen"));
            ShowPrepScreen(pnMain);
        } else {
            break;
        }
    }
    HideCustomerDisplay();
    close();
    dm->conx().close();
    Q_EMIT ended();
}

int TfmMain::ShowCustomerInterface(int operatorKey, int orderKey)
{
    OrderingScreens screens;
    screens.productTypes = [this](QWidget* area, int& key) { return ShowProductTypes(area, key, this); };
    screens.department = [](QWidget* area, int department, int key) { ShowDepartment(area, department, key); };
    screens.wizard = ShowProductWizard;
    screens.search = [this](QWidget*, int key) { FindProduct(this, key); };
    screens.setMenu = [](QWidget* area, int operatorKey, int& orderKey) {
        return ShowSetMenu(area, operatorKey, orderKey) ? 1 : 0;
    };
    screens.confirm = ConfirmTransaction;
    screens.checkForUpdates = CheckForUpdates;
    screens.lineCount = [](int key) { return OrderStorage::lineCount(dm->conx(), key); };
    screens.stayAfterOrder = [] {
        return stb(readIniString(QStringLiteral("Setup"), QStringLiteral("StayInProductScreenAfterOrder"),
                                 QStringLiteral("N")));
    };
    screens.ending = [this] { return m_ending; };
    std::unique_ptr<AbandonedOrderWatch> idle;
    if (dm->LogonType() == ltCustomer) {
        const int idleSeconds =
            sti(readIniString(QStringLiteral("Setup"), QStringLiteral("KioskIdleSeconds"), QStringLiteral("90")), 90);
        idle = std::make_unique<AbandonedOrderWatch>(
            idleSeconds, 20, AbandonedOrderWatch::Hooks{TouchInput::msSinceLastInput, DlgAskCountdown, [](int key) {
                                                            return OrderStorage::cancelUnconfirmed(dm->conx(), key);
                                                        }});
        screens.orderOnScreen = [&idle](int key) { idle->watch(key); };
        screens.abandoned = [&idle] { return idle->takeAbandoned(); };
    }
    return runOrderingLoop(screens, pnMain, dm->LogonType(), operatorKey, orderKey);
}

void TfmMain::endSession()
{
    if (m_ending)
        return;
    m_ending = true;
    m_endedBySystem = true;
    // Every open screen closes, until the logon loop sees the end.
    (new ScreenCloser(this))->start();
}

void TfmMain::showCustomerDisplay()
{
    ShowCustomerDisplay();
    SetDisplayLeft(DisplayLeft());
}

void TfmMain::hideCustomerDisplay() { HideCustomerDisplay(); }

void TfmMain::returnToLeftMonitor() { SetDisplayLeft(true); }

void TfmMain::SetDisplayLeft(bool value)
{
    fDisplayLeft = value;
    const int shift = (value ? 0 : width()) - x();
    move(x() + shift, y());
    // Open dialogs follow the main window; the customer display takes the other monitor.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible())
            continue;
        if (w->objectName() == QLatin1String("fmCustomerDisplay"))
            w->move(value ? width() : 0, 0);
        else
            w->move(w->x() + shift, w->y());
    }
}

void TfmMain::DefaultHandler(const QString& name, qint64 wParam, qint64)
{
    if (name == QLatin1String(OvMessages::WhereAreYou)) {
        const bool newCompanion = fServiceHWND != wParam;
        fServiceHWND = wParam;
        // The right edge of the window: its width while it stands at x = 0, and where it stands
        // when the displays are switched, so the strip never floats over the customer display.
        m_bus->post(fServiceHWND, QLatin1String(OvMessages::IAmHere), y(), x() + width());
        // A companion that first asks after the logon (it started late, or again) learns who is
        // logged on now: the logon itself told nobody.
        if (newCompanion)
            tellCompanionOperatorType(dm->LogonType());
    } else if (name == QLatin1String(OvMessages::SwitchDisplay)) {
        // Only a site that allows the switch has it, whoever asks.
        if (readIniString(QStringLiteral("Setup"), QStringLiteral("AllowDisplaySwitch"), QStringLiteral("0")).toInt() >
            0)
            SetDisplayLeft(!fDisplayLeft);
        else
            DebugOut(QStringLiteral("Switch Displays refused: AllowDisplaySwitch is 0"), 0);
    } else if (name == QLatin1String(OvMessages::ManagerScreen) || name == QLatin1String(OvMessages::OperatorScreen)) {
        // The menu follows who is logged on here, whatever the message asked for: Day End only
        // for a manager, and nothing while no member of staff is.
        const TLogonType type = dm->LogonType();
        if (type == ltManager || type == ltOperator)
            ShowManagerScreen(type, this);
    }
}

void TfmMain::tmStatusbarTimer()
{
    StatusBar1->setText(Clock::now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  "));
}
