#pragma once

#include <QApplication>

// The application object: it has the touch look (TouchStyle) and takes touches as taps
// (TouchInput), and an exception that escapes
// an event handler goes to the data module's handler, which shows it or, when the database
// connection is lost, ends the program.
class OrvantaApplication : public QApplication {
public:
    OrvantaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
