#pragma once

#include "exchange/UpdateCheck.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

// The progress window of an update check: a title, the log lines of the batch and a progress
// bar, in a borderless window centred on the screen.
class TfmCheckForUpdates : public QWidget, public UpdateProgress {
    Q_OBJECT
public:
    TfmCheckForUpdates();

    void open(bool visible) override;
    void setTitle(const QString& title) override;
    void addLine(const QString& line) override;
    void setPosition(int percent) override;
    void close() override;
    void pause(int ms) override;

    QLabel* lb1 = nullptr;
    QPlainTextEdit* mem1 = nullptr;
    QProgressBar* pb1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Runs the site's update check with its progress window: head office's and the till's files
// waiting in IMPORT/, button pictures, paid notices. The window stays hidden during imports
// for a customer or preparation-display logon. A check started while one runs does nothing.
void CheckForUpdates();
