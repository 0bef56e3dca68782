/*
 * Passes messages and questions from core code to whichever DialogService is installed, through
 * one process-wide pointer. With none installed, errors, warnings and plain messages go to the log
 * at level 0, and a question gets an answer that lets unattended code carry on: 7 for no, or 0 for
 * withdrawn or timed out. The pointer is read afresh on each call and not owned here, so clear it
 * with setDialogService before the service is destroyed.
 */
#include "common/uDialogs.h"

#include "common/uLog.h"

#include <QElapsedTimer>

namespace {
DialogService*& current()
{
    static DialogService* service = nullptr;
    return service;
}
} // namespace

void setDialogService(DialogService* service) { current() = service; }
DialogService* dialogService() { return current(); }

// Every caller passes an empty caption, which means the application title; the caption
// argument is kept for the routines' shape.
int DlgError(const QString& message, const QString&)
{
    if (auto* s = current())
        return s->dlgError(message);
    DebugOut(QStringLiteral("Error: ") + message, 0);
    return 1;
}

int DlgWarning(const QString& message, const QString&)
{
    if (auto* s = current())
        return s->dlgWarning(message);
    DebugOut(QStringLiteral("Warning: ") + message, 0);
    return 1;
}

int DlgInfo(const QString& message, const QString&)
{
    if (auto* s = current())
        return s->dlgInfo(message);
    // Unlike an error or a warning, information is dropped without a log line.
    return 1;
}

int DlgAsk(const QString& message, const QString&)
{
    if (auto* s = current())
        return s->dlgAsk(message);
    return 7;
}

int DlgAskUntil(const QString& message, const std::function<bool()>& withdrawn)
{
    if (auto* s = current())
        return s->dlgAskUntil(message, withdrawn);
    return withdrawn() ? 0 : 7;
}

int DialogService::dlgAskCountdown(const QString& message, int seconds)
{
    QElapsedTimer open;
    open.start();
    // The function borrows `open`, so an override of dlgAskUntil must not keep it after returning.
    // The limit is worked out in 64 bits.
    return dlgAskUntil(message, [&open, seconds] { return open.elapsed() >= qint64(seconds) * 1000; });
}

int DlgAskCountdown(const QString& message, int seconds)
{
    if (auto* s = current())
        return s->dlgAskCountdown(message, seconds);
    return 0;
}

int DlgErrorFor(const QString& message, int seconds)
{
    if (auto* s = current())
        return s->dlgErrorFor(message, seconds);
    DebugOut(message, 0);
    return 1;
}

void ShowPlainMessage(const QString& caption, const QString& message)
{
    if (auto* s = current())
        s->showPlainMessage(caption, message);
    else
        DebugOut(caption + QStringLiteral(": ") + message, 0);
}
