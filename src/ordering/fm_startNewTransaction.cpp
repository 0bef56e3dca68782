/*
 * Covers the ordering area with a modal prompt and turns the way it ends into a number for the
 * caller. ShowStartNewTransaction runs the dialog on its own stack: a click on the button accepts
 * it, a double-click on the corner panel rejects it. Showing the prompt hides the customer
 * display, and only an accepted prompt brings it back.
 */
#include "ordering/fm_startNewTransaction.h"

#include "widgets/CustomerDisplayHost.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfmStartNewTransaction::TfmStartNewTransaction(QWidget* area, CustomerDisplayHost* display)
    : QDialog(area ? area->window() : nullptr), fParent(area), fDisplay(display)
{
    setObjectName(QStringLiteral("fmStartNewTransaction"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(230.0 / 255.0);
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, QColor(0x30, 0x30, 0x30)}});

    auto* layout = new QVBoxLayout(this);
    cmNewOrder = new QPushButton(QStringLiteral("New Order"), this);
    cmNewOrder->setObjectName(QStringLiteral("cmNewOrder"));
    cmNewOrder->setAccessibleName(QStringLiteral("New Order"));
    cmNewOrder->setFixedSize(360, 160);
    cmNewOrder->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Arial Rounded MT Bold"), 36);
    cmNewOrder->setFont(f);
    layout->addWidget(cmNewOrder, 0, Qt::AlignCenter);
    connect(cmNewOrder, &QPushButton::clicked, this, &QDialog::accept);

    pnExit = new QWidget(this);
    pnExit->setObjectName(QStringLiteral("pnExit"));
    pnExit->setAccessibleName(QStringLiteral("Staff exit"));
    pnExit->setFixedSize(100, 40);
    // A plain QWidget has no click signal, so the panel's mouse events are caught in eventFilter.
    pnExit->installEventFilter(this);
}

void TfmStartNewTransaction::showEvent(QShowEvent* event)
{
    if (fDisplay)
        fDisplay->hideCustomerDisplay();
    // The dialog is a top-level window, so the area's corner is translated to screen coordinates
    // first.
    if (fParent)
        setGeometry(QRect(fParent->mapToGlobal(QPoint(0, 0)), fParent->size()));
    // Needs the width set just above: in an area 1024 wide the panel lands at x = 924.
    pnExit->move(width() - pnExit->width(), 0);
    QDialog::showEvent(event);
}

bool TfmStartNewTransaction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnExit && event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowStartNewTransaction(QWidget* area, CustomerDisplayHost* display)
{
    TfmStartNewTransaction prompt(area, display);
    if (prompt.exec() != QDialog::Accepted)
        return 2;
    if (display)
        display->showCustomerDisplay();
    return 1;
}
