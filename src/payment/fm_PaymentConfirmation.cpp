/*
 * Builds and runs a small modal dialog that shows a payment's total, tendered sum and change, and
 * turns the operator's choice into a bool. ShowPaymentConfirmation fills the labels that the
 * constructor laid out, then blocks in exec(). The change button accepts, which gives true; the
 * cancel button, or closing the dialog, rejects, which gives false.
 */
#include "payment/fm_PaymentConfirmation.h"

#include "common/uUtils.h"
#include "payment/PaymentLook.h"
#include "payment/TenderRules.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

TfmPaymentConfirmation::TfmPaymentConfirmation(QWidget* parent) : QDialog(parent)
{
    using namespace PaymentLook;
    setUpWindow(*this, QStringLiteral("fmPaymentConfirmation"), 463, 290);
    setWindowTitle(QStringLiteral("Payment Confirmation"));
    label(this, QStringLiteral("Label1"), QStringLiteral("Total:"), 30, 24, 180, 36);
    label(this, QStringLiteral("Label2"), QStringLiteral("Tendered:"), 30, 70, 180, 36);
    lbTotal = label(this, QStringLiteral("lbTotal"), QStringLiteral("0.00"), 220, 24, 210, 36,
                    Qt::AlignRight | Qt::AlignVCenter, true);
    lbTendered = label(this, QStringLiteral("lbTendered"), QStringLiteral("0.00"), 220, 70, 210, 36,
                       Qt::AlignRight | Qt::AlignVCenter, true);
    cmChange = button(this, QStringLiteral("cmChange"), QStringLiteral("Change\n0.00"), 22, 166, 200, 100);
    cmCancel = button(this, QStringLiteral("cmCancel"), QStringLiteral("Cancel"), 241, 166, 200, 100);
    connect(cmChange, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmPaymentConfirmation::paintEvent(QPaintEvent*) { PaymentLook::paintFrame(*this); }

bool ShowPaymentConfirmation(Currency total, Currency tendered, Currency change, bool noPrompt)
{
    // Answered before a dialog is built, so this path shows nothing and needs no window.
    if (noPrompt)
        return true;
    TfmPaymentConfirmation dialog(QApplication::activeWindow());
    dialog.lbTotal->setText(TenderRules::shownAmount(total));
    dialog.lbTendered->setText(TenderRules::shownAmount(tendered));
    // A zero change gets its own wording instead of an amount; the button accepts either way.
    dialog.cmChange->setText(change != Currency() ? QStringLiteral("Change\n") + TenderRules::shownAmount(change)
                                                  : QStringLiteral("No Change\nAllowed"));
    dialog.cmCancel->setEnabled(!noPrompt);
    return dialog.exec() == QDialog::Accepted;
}
