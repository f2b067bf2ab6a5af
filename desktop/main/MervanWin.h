#pragma once
// The start of MervanWin: the regional date check (exit 1 on a wrong format), the work
// folders, a short splash, then the main window, whose first activation shows the log-on.
// "--screens <folder>" instead writes pictures of the windows (Screens.h).

#include <QList>

namespace mainwin {

// The routines that plug the areas' windows into the main window's entries (and add their
// rows to the screens table); the program passes them in, since the areas build on this
// library.
using AreaPlug = void (*)();

// The program's whole run; its exit code.
int MervanWinMain(int argc, char** argv, const QList<AreaPlug>& areas = {});

} // namespace mainwin
