/*
 * Edits the free-text note of one order line. The constructor loads the stored note into the
 * editor and points the on-screen keyboard at it; Ok writes the text back through OrderStorage,
 * and Cancel closes without writing. ShowLineNotes() runs the dialog modally and does not report
 * which button closed it.
 */
#include "ordering/fm_LineNotes.h"

#include "common/uDialogs.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchInput.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmLineNotes::TfmLineNotes(int lineKey, QWidget* parent) : QDialog(parent), fLineID(lineKey)
{
    setObjectName(QStringLiteral("fmLineNotes"));
    TouchInput::closeOnlyThroughButtons(*this);
    setWindowTitle(QStringLiteral("Line Notes"));
    // Room for the note, five rows of finger-sized keys and the buttons on a 1024x768 screen.
    setFixedSize(640, 560);
    move(placeOverMainWindow(size()));
    auto* layout = new QVBoxLayout(this);
    mmNotes = new QPlainTextEdit(this);
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    mmNotes->setAccessibleName(QStringLiteral("Line Notes"));
    // Plain text keeps characters such as < or & in a note as they were typed, and toPlainText()
    // reads them back the same way.
    mmNotes->setPlainText(OrderStorage::lineNotes(dm->conx(), lineKey));
    mmNotes->setFixedHeight(120);
    setFontPixelSize(mmNotes, 18);
    layout->addWidget(mmNotes);
    keyboard = new OnScreenKeyboard(this);
    keyboard->setTarget(mmNotes);
    layout->addWidget(keyboard, 1);
    auto* buttons = new QHBoxLayout;
    cmOk = new QPushButton(QStringLiteral("Ok"), this);
    cmOk->setObjectName(QStringLiteral("cmOk"));
    cmCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmCancel->setObjectName(QStringLiteral("cmCancel"));
    for (QPushButton* b : {cmOk, cmCancel}) {
        b->setAccessibleName(b->text());
        b->setMinimumSize(160, 56);
        // Without focus on the buttons, the caret stays in the note when one is tapped.
        b->setFocusPolicy(Qt::NoFocus);
        setFontPixelSize(b, 20);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmOk, &QPushButton::clicked, this, [this] {
        // accept() comes after the write: if that throws, the error is shown and the dialog stays
        // open with the typed text, so staff can try again or cancel.
        try {
            OrderStorage::setLineNotes(dm->conx(), fLineID, mmNotes->toPlainText());
            accept();
        } catch (const std::exception& error) {
            DlgError(QString::fromStdString(error.what()));
        }
    });
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    mmNotes->setFocus();
}

void ShowLineNotes(int lineKey)
{
    TfmLineNotes dialog(lineKey, QApplication::activeWindow());
    dialog.exec();
}
