#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

// A touch keyboard with the standard layout that types into one target edit (a line edit or a
// text memo), the way a physical keyboard would. Letter keys show what they type: small
// letters, capitals while Shift is down (for one letter). Keys are named "key" + their
// capital caption ("keyA", "key7"), and "keySpace", "keyBackspace", "keyEnter", "keyShift".
class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);

    void setTarget(QWidget* target) { m_target = target; }
    // Whether the Enter key is offered (a memo takes line breaks; a search box does not).
    void setEnterKey(bool shown);

private:
    void press(int key, const QString& text);
    void showLetters(bool capitals);

    QPointer<QWidget> m_target;
    QWidget* m_enter = nullptr;
    QPushButton* m_shift = nullptr;
    QList<QPushButton*> m_letters;
};
