#pragma once

#include "data/u_const.h"

class QWidget;

// The screens the logon loop and the ordering loop open. Each covers the screen area it is
// given (the main window's client panel) and returns the screen's answer.
void ShowEngineerScreen(QWidget* area);
// The manager menu, centred on `mainWindow`.
void ShowManagerScreen(TLogonType logonType, QWidget* mainWindow);
