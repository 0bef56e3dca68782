#pragma once

#include <QPointer>
#include <QWidget>

// A touch keyboard with the standard layout that types into one target edit (a line edit or a
// text memo), the way a physical keyboard would. Keys are named "key" + their caption
// ("keyA", "key7"), and "keySpace", "keyBackspace", "keyEnter", "keyShift".
class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);

    void setTarget(QWidget* target) { m_target = target; }
    // Whether the Enter key is offered (a memo takes line breaks; a search box does not).
    void setEnterKey(bool shown);

private:
    void press(int key, const QString& text);

    QPointer<QWidget> m_target;
    QWidget* m_enter = nullptr;
    bool m_shift = false;
};
