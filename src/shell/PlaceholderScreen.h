#pragma once

#include <QDialog>

// Stands in for a screen that is not built yet: its title, a line saying so, and "Back".
class PlaceholderScreen : public QDialog {
    Q_OBJECT
public:
    PlaceholderScreen(QWidget* area, const QString& formName, const QString& title);
};
