#pragma once

#include <QElapsedTimer>
#include <functional>

class QApplication;
class QDialog;
class QWidget;

// How the program takes touches, for every screen.
namespace TouchInput {

// Every tap counts once. Two quick taps on a list or grid are two taps: Qt reports the second
// as a double click, which a list or grid would otherwise swallow (it reports the double click
// and no click). The double click is still reported, then the tap is pressed as usual.
void countEveryTap(QApplication& application);

// A touch dialog closes only through its buttons: Escape and a close request from the window
// system (Alt+F4) are ignored, so no screen is left half done by a key a customer cannot see.
void closeOnlyThroughButtons(QDialog& dialog);

// How long a touch screen ignores a tap that follows the one before it: longer than the gap
// between the two taps of a quick double tap, short enough that nobody notices.
inline constexpr int kDoubleTapMs = 400;

// How long after the screen changed under the finger a tap on another control is not taken.
inline constexpr int kTapGuardMs = 350;

// One guard for every tap of the program: when a window opens or closes, or a screen shows,
// hides, adds, removes or moves controls (a tile removed, a list reloaded, a page changed), a
// press that comes within the guard time on a control other than the one the finger last
// pressed is not delivered, nor its release: the second tap of a hurried double tap never lands
// on whatever the first one uncovered. A deliberate tap after the guard time works as usual, and
// keys are never held back. Installed once, on the application.
void guardTaps(QApplication& application, int guardMs = kTapGuardMs);
// The guard time of the guard installed on the application ([Setup] TapGuardMs); 0 turns it off.
void setTapGuardMs(int guardMs);

// Milliseconds since the last touch or key anywhere in the program (the tap guard watches them).
qint64 msSinceLastInput();

// Closes `screen` (rejected) once nobody has touched the program for `idleMs` while it is the
// screen in front, after calling `beforeClosing`: a screen of staff tools left open at an
// unattended till signs off by itself.
void closeWhenIdle(QDialog& screen, qint64 idleMs, std::function<void()> beforeClosing);


// Lets one tap of a double tap act: accept() is false for a tap that follows the last accepted
// one within kDoubleTapMs.
class SingleTap {
public:
    bool accept();

private:
    QElapsedTimer m_last;
};

} // namespace TouchInput
