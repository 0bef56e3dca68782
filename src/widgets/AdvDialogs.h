#pragma once

#include "common/uDialogs.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

// Icon kinds of the compact message boxes (the values of the platform's message-box icons).
enum class DialogIcon { None = 0, Error = 16, Question = 32, Warning = 48, Information = 64 };

// The compact, always-on-top message box with a thin frame of its own. Built anew for each
// message; closes only through its buttons (Escape and Alt+F4 are ignored unless allowed), which
// are at least 48 px high; like every new window, it takes no tap of a hurried double tap (the
// program's tap guard).
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    TMessageForm(const QString& message, const QStringList& captions, DialogIcon icon, const QString& caption,
                 int buttonHeight, bool allowEscape, bool allowAltF4);

    QLabel* MsgLabel() const { return m_label; }
    QList<QPushButton*> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_allowEscape = false;
    bool m_allowAltF4 = false;
    bool m_closingByButton = false;
    QPoint m_dragOffset;
};

// Shows the box; returns 100 for the first caption, 101 for the second, ... and 0 when
// `withdrawn` (checked every few milliseconds while the box is open) closed it; `refresh` may
// change the message at the same moments.
int CreateAdvMsgDialog(const QString& message, const QStringList& captions, DialogIcon icon, const QString& caption,
                       int buttonHeight = 40, bool allowEscape = false, bool allowAltF4 = false,
                       const std::function<bool()>& withdrawn = {}, const std::function<void(QLabel&)>& refresh = {});

// The dialogs every screen uses: errors, warnings, information and yes/no questions.
class AdvDialogService : public DialogService {
public:
    int dlgError(const QString& message) override;
    int dlgWarning(const QString& message) override;
    int dlgInfo(const QString& message) override;
    int dlgAsk(const QString& message) override;
    int dlgAskUntil(const QString& message, const std::function<bool()>& withdrawn) override;
    int dlgAskCountdown(const QString& message, int seconds) override;
    int dlgErrorFor(const QString& message, int seconds) override;
    void showPlainMessage(const QString& caption, const QString& message) override;
};
