#pragma once

#include "data/u_const.h"

class QWidget;

// The manager menu, centred on `mainWindow`.
void ShowManagerScreen(TLogonType logonType, QWidget* mainWindow);
