#pragma once
// The start of MervanWin: the regional date check (exit 1 on a wrong format), the work
// folders, a short splash, then the main window, whose first activation shows the log-on.
// "--screens <folder>" instead writes pictures of the windows (Screens.h).

// The program's whole run; its exit code.
int MervanWinMain(int argc, char** argv);
