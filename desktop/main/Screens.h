#pragma once
// Pictures of MervanWin's windows: a program folder and an Access-kind database of their
// own (mailbox beginning with "4"), a log-on through the routine, then each window of the
// screens table with fixture data, written as <folder>/<name>.png. Later windows add rows
// to the table.

#include <QString>
#include <QStringList>

// The names of the pictures, in the table's order.
QStringList ScreenNames();
// Writes every picture; 0 on success, else 1 with the reason on the error output.
int WriteScreens(const QString& folder);
