#pragma once

class QApplication;
class QDialog;

// How the program takes touches, for every screen.
namespace TouchInput {

// Every tap counts once. Two quick taps on a list or grid are two taps: Qt reports the second
// as a double click, which a list or grid would otherwise swallow (it reports the double click
// and no click). The double click is still reported, then the tap is pressed as usual.
void countEveryTap(QApplication& application);

// A touch dialog closes only through its buttons: Escape and a close request from the window
// system (Alt+F4) are ignored, so no screen is left half done by a key a customer cannot see.
void closeOnlyThroughButtons(QDialog& dialog);

} // namespace TouchInput
