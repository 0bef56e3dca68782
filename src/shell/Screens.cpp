#include "shell/Screens.h"

#include "shell/OrderingLoop.h"
#include "shell/PlaceholderScreen.h"

// Screens still to be built open as placeholders with a "Back" button, so the loops that open
// them are complete and can be walked through.

namespace {
int showPlaceholder(QWidget* area, const char* formName, const char* title)
{
    PlaceholderScreen screen(area, QLatin1String(formName), QLatin1String(title));
    return screen.exec();
}
} // namespace

void ShowEngineerScreen(QWidget* area) { showPlaceholder(area, "fmEngineer", "Engineer"); }
