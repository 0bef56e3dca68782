/*
 * Turns taps on buttons into key events for one target widget. Each key calls press(), which sends
 * a key-down and a key-up straight to the target. Shift is a checkable button whose state is read
 * when a character key is tapped; its toggled signal drives showLetters, so the captions follow
 * it. The keys take no focus, which leaves the target's cursor and selection alone.
 */
#include "widgets/OnScreenKeyboard.h"

#include "widgets/TouchStyle.h"
#include "widgets/WidgetLook.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {
// Four rows of ten keys. The loop below counts to 4 and the row with Shift sits at grid row 4, so
// another row here needs both changed.
const char* const kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL'", "ZXCVBNM,.-"};
} // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OnScreenKeyboard"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(0, 0, 0, 0);
    auto makeKey = [this](const QString& name, const QString& caption) {
        auto* key = new QPushButton(caption, this);
        key->setObjectName(QStringLiteral("key") + name);
        key->setAccessibleName(caption);
        key->setFocusPolicy(Qt::NoFocus); // the target keeps the focus
        key->setMinimumSize(TouchStyle::kFingerPixels, TouchStyle::kFingerPixels);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setFontPointSize(key, 16);
        return key;
    };
    for (int row = 0; row < 4; ++row) {
        const QString keys = QLatin1String(kRows[row]);
        for (int col = 0; col < keys.size(); ++col) {
            const QChar c = keys.at(col);
            // Punctuation is named by its character code, so the comma key is "key44".
            QPushButton* key =
                makeKey(c.isLetterOrNumber() ? QString(c) : QStringLiteral("%1").arg(c.unicode()), QString(c));
            if (c.isLetter())
                m_letters.append(key);
            connect(key, &QPushButton::clicked, this, [this, c] {
                const QChar typed = m_shift->isChecked() || !c.isLetter() ? c : c.toLower();
                // The key code is that of the capital in either case, as Qt expects; only the text
                // tells "a" from "A".
                press(c.toUpper().unicode(), QString(typed));
                // Any character key releases Shift, digits included, and the toggled signal turns
                // the captions back to small letters.
                m_shift->setChecked(false);
            });
            // Each key spans two columns, so the lower rows can shift by half a key. They end at
            // column 20, which the last row fills with 4 + 10 + 3 + 4 columns.
            grid->addWidget(key, row, col * 2 + (row >= 2 ? 1 : 0), 1, 2);
        }
    }
    // Shift stays down for the next letter; the letters show what they type.
    QPushButton* shift = makeKey(QStringLiteral("Shift"), QStringLiteral("Shift"));
    shift->setCheckable(true);
    m_shift = shift;
    connect(shift, &QPushButton::toggled, this, &OnScreenKeyboard::showLetters);
    // Needed once by hand: the keys are made with capitals, and Shift starts unchecked without a
    // signal.
    showLetters(false);
    QPushButton* space = makeKey(QStringLiteral("Space"), QStringLiteral("Space"));
    connect(space, &QPushButton::clicked, this, [this] { press(Qt::Key_Space, QStringLiteral(" ")); });
    QPushButton* back = makeKey(QStringLiteral("Backspace"), QStringLiteral("Delete"));
    connect(back, &QPushButton::clicked, this, [this] { press(Qt::Key_Backspace, QString()); });
    QPushButton* enter = makeKey(QStringLiteral("Enter"), QStringLiteral("Enter"));
    connect(enter, &QPushButton::clicked, this, [this] { press(Qt::Key_Return, QStringLiteral("\r")); });
    m_enter = enter;
    grid->addWidget(shift, 4, 0, 1, 4);
    grid->addWidget(space, 4, 4, 1, 10);
    grid->addWidget(back, 4, 14, 1, 3);
    grid->addWidget(enter, 4, 17, 1, 4);
}

void OnScreenKeyboard::setEnterKey(bool shown) { m_enter->setVisible(shown); }

void OnScreenKeyboard::showLetters(bool capitals)
{
    for (QPushButton* key : m_letters) {
        // The letter comes from the object name, so a different prefix length would break the
        // captions.
        const QString letter = key->objectName().mid(3); // "keyA"
        key->setText(capitals ? letter.toUpper() : letter.toLower());
        key->setAccessibleName(key->text());
    }
}

// Does nothing without a target or once it has been destroyed. sendEvent delivers before it
// returns, so the events can live on the stack.
void OnScreenKeyboard::press(int key, const QString& text)
{
    if (!m_target)
        return;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_target, &up);
}
