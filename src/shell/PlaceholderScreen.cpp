/*
 * Builds a simple full-area dialog from a title, a note and a button, which closes it as rejected,
 * so a caller sees the same result as from a cancelled dialog. Widgets are children of the dialog
 * and are deleted with it.
 */
#include "shell/PlaceholderScreen.h"

#include "widgets/CoveringScreen.h"
#include "widgets/WidgetLook.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(QWidget* area, const QString& formName, const QString& title)
    : QDialog(area ? area->window() : nullptr)
{
    setUpCoveringScreen(*this, area, formName, Qt::white);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("lbTitle"));
    caption->setAlignment(Qt::AlignCenter);
    setFontPointSize(caption, 28);
    auto* note = new QLabel(tr("This screen is not available in this version yet."), this);
    note->setAlignment(Qt::AlignCenter);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("cmBack"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setMinimumSize(200, 100);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // Equal stretches above and below centre the two texts in the space left over, which keeps
    // Back at the bottom.
    layout->addStretch();
    layout->addWidget(caption);
    layout->addWidget(note);
    layout->addStretch();
    layout->addWidget(back, 0, Qt::AlignCenter);
}
