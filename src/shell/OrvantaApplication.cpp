/*
 * Wraps Qt's event delivery so that a standard exception thrown in a handler is reported instead
 * of unwinding through the event loop, which Qt does not support.
 */
#include "shell/OrvantaApplication.h"

#include "common/uDialogs.h"
#include "data/dm_main.h"
#include "widgets/TouchInput.h"
#include "widgets/TouchStyle.h"

OrvantaApplication::OrvantaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new TouchStyle);
    TouchInput::countEveryTap(*this);
    TouchInput::guardTaps(*this);
}

bool OrvantaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        const QString message = QString::fromStdString(error.what());
        // Without a data module the text goes straight to a dialog.
        if (dm)
            dm->AppException(message);
        else
            DlgError(message);
    }
    return false;
}
