#pragma once
// Pictures of MervanWin's windows: a program folder and an Access-kind database of their
// own (mailbox beginning with "4"), a log-on through the routine, then each window of the
// screens table with fixture data, written as <folder>/<name>.png. The areas add their
// rows with AddScreens.

#include "Report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace mainwin {

// One row of the screens table: the picture's name and the routine that shows its window
// and saves it (true when written).
struct ScreenRow {
    QString name;
    std::function<bool(const QString& folder)> write;
};
// Rows an area adds to the table (after the main window's); a row of a name already in
// the table replaces it. Each runs after the log-on, on the pictures' database.
void AddScreens(const QList<ScreenRow>& rows);
// Shows the window, lets it draw, and saves it as <folder>/<name>.png.
bool SaveScreen(QWidget& window, const QString& folder, const QString& name);
// What looks at each window once it is shown and drawn, before its picture is saved (the
// screens test checks that its texts fit); returns the one set before.
using ScreenInspector = std::function<void(QWidget& window, const QString& name)>;
ScreenInspector SetScreenInspector(ScreenInspector inspector);
// Runs the report into a PDF of its own and saves its first page as <folder>/<name>.png
// (pdftoppm); the request's destination and file are set here. False, with the reason on
// the error output, when the report fails or the page cannot be written.
bool SaveReportScreen(platform::ReportRequest request, const QString& folder, const QString& name);
// Saves the first page of a PDF as <folder>/<name>.png (pdftoppm); false, with the reason
// on the error output, when it cannot be written.
bool SavePdfScreen(const QString& pdf, const QString& folder, const QString& name);
// The rows run on the pictures' database (an Access-kind file, logged on as BASE); they put
// their fixture data in through MainConnection.

// The names of the pictures, in the table's order.
QStringList ScreenNames();
// Writes every picture; 0 on success, else 1 with the reason on the error output. The
// pictures' database is made from the Access-kind script beside the program unless
// accessScript names another.
int WriteScreens(const QString& folder, const QString& accessScript = {});

} // namespace mainwin
