#pragma once

#include <QWidget>

// A grey, mostly opaque veil laid over the main window behind a dialog.
class TfmTranslucent : public QWidget {
    Q_OBJECT
public:
    explicit TfmTranslucent(QWidget* parent = nullptr);
};
