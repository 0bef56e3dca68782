#include "widgets/fm_dialog.h"

#include "widgets/WidgetLook.h"
#include "widgets/dm_branding.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

TfmDialog::TfmDialog(QWidget* parentArea) : QDialog(parentArea ? parentArea->window() : nullptr), fParent(parentArea)
{
    setObjectName(QStringLiteral("fmDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(512, 315);
    setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 19));
    setAutoFillBackground(true);
    setColours(this, {{QPalette::Window, Qt::white}});

    lbMain = new QLabel(this);
    lbMain->setObjectName(QStringLiteral("lbMain"));
    lbMain->setAlignment(Qt::AlignCenter);
    lbMain->setWordWrap(true);
    lbMain->setGeometry((width() - 393) / 2, 40, 393, 67);

    auto makeButton = [this](const char* name, const QString& caption, int left) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(caption);
        button->setGeometry(left, height() - 100 - 30, 200, 100);
        setFontPointSize(button, 27);
        button->setIconSize(QSize(48, 48));
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        return button;
    };
    cmOk = makeButton("cmOk", QStringLiteral("Yes"), 40);
    cmOk->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmCancel = makeButton("cmCancel", QStringLiteral("No"), width() - 40 - 200);
    cmCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(cmOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmCancel, &QPushButton::clicked, this, [this] { done(7); });
}

void TfmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fParent) {
        const QPoint origin = fParent->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (fParent->width() - width()) / 2, origin.y() + (fParent->height() - height()) / 2);
    }
}

void TfmDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    QPen pen(Branding::current(), 2);
    p.setPen(pen);
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void ShowDialog(QWidget* parentArea, const QString& message)
{
    TfmDialog dialog(parentArea);
    dialog.lbMain->setText(message);
    dialog.cmCancel->hide();
    dialog.cmOk->setText(QStringLiteral("Ok"));
    dialog.cmOk->setAccessibleName(QStringLiteral("Ok"));
    dialog.cmOk->move((dialog.width() - dialog.cmOk->width()) / 2, dialog.cmOk->y());
    dialog.exec();
}

int AskDialog(QWidget* parentArea, const QString& message)
{
    TfmDialog dialog(parentArea);
    dialog.lbMain->setText(message);
    return dialog.exec() == QDialog::Accepted ? 6 : 7;
}
