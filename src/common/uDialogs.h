#pragma once

#include <QString>
#include <functional>

class QObject;

// How core code asks or tells the user. The screens install the real dialogs; tests install
// scripted answers; with nothing installed the message is logged and the default answer given.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual int dlgError(const QString& message) = 0;   // 1
    virtual int dlgWarning(const QString& message) = 0; // 1
    virtual int dlgInfo(const QString& message) = 0;    // 1
    virtual int dlgAsk(const QString& message) = 0;     // 6 yes, 7 no
    virtual void showPlainMessage(const QString& caption, const QString& message) = 0;
    // A yes/no question that closes by itself, answering 0, once `withdrawn` holds (checked
    // while it is open): for a question that an event may settle before the operator does.
    virtual int dlgAskUntil(const QString& message, const std::function<bool()>& withdrawn)
    {
        return withdrawn() ? 0 : dlgAsk(message);
    }
    // A yes/no question that answers 0 by itself once `seconds` have passed, showing the
    // seconds left where the box can.
    virtual int dlgAskCountdown(const QString& message, int seconds);
    // An error that closes by itself after `seconds`, for a screen nobody may be watching.
    virtual int dlgErrorFor(const QString& message, int seconds)
    {
        (void)seconds;
        return dlgError(message);
    }
};

void setDialogService(DialogService* service);
DialogService* dialogService();

int DlgError(const QString& message, const QString& caption = QString());
int DlgWarning(const QString& message, const QString& caption = QString());
int DlgInfo(const QString& message, const QString& caption = QString());
int DlgAsk(const QString& message, const QString& caption = QString());
// DlgAsk, withdrawn (answering 0) as soon as `withdrawn` holds.
int DlgAskUntil(const QString& message, const std::function<bool()>& withdrawn);
// DlgAsk that gives up after `seconds` without an answer (answering 0).
int DlgAskCountdown(const QString& message, int seconds);
// DlgError that closes by itself after `seconds`, counting them down.
int DlgErrorFor(const QString& message, int seconds);
void ShowPlainMessage(const QString& caption, const QString& message);
