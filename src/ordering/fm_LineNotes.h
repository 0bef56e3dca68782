#pragma once

#include <QDialog>

class OnScreenKeyboard;
class QPlainTextEdit;
class QPushButton;

// Staff type a free-text note for one order line.
class TfmLineNotes : public QDialog {
    Q_OBJECT
public:
    TfmLineNotes(int lineKey, QWidget* parent = nullptr);

    QPlainTextEdit* mmNotes = nullptr;
    OnScreenKeyboard* keyboard = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* cmCancel = nullptr;

private:
    int fLineID = 0;
};

// Edits the note of one line. The update runs in whatever transaction the caller has open.
void ShowLineNotes(int lineKey);
