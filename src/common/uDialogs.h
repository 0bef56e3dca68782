#pragma once

#include <QString>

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
};

void setDialogService(DialogService* service);
DialogService* dialogService();

int DlgError(const QString& message, const QString& caption = QString());
int DlgWarning(const QString& message, const QString& caption = QString());
int DlgInfo(const QString& message, const QString& caption = QString());
int DlgAsk(const QString& message, const QString& caption = QString());
void ShowPlainMessage(const QString& caption, const QString& message);
