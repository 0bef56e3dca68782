#pragma once

#include <QObject>

class QTimer;

// Closes the open screens one by one, as if each were cancelled: screens are modal dialogs, each
// with its own loop, so the top one is closed, then the one below it once control is back
// there, until stopped.
class ScreenCloser : public QObject {
public:
    explicit ScreenCloser(QObject* parent = nullptr);
    void start();
    void stop();

private:
    QTimer* m_timer = nullptr;
};
