#pragma once
// The pictures of the schedule windows of both editions, on the pictures' database: an
// overview on May 2024 with the times of Monday the 6th listed, and an editor over a
// stored schedule.

#include "Clock.h"
#include "ProgramState.h"
#include "Screens.h"

#include <QDateTime>

namespace schedules {

template <typename Overview>
bool SaveOverviewPicture(const QString& folder, const QString& name) {
    mainwin::UserRights = "CSTLAMUI";
    const auto clock = platform::SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(9, 0)); });
    Overview w;
    w.LoadForm();
    w.tabs->todos->CellDoubleClicked(2, 2);  // Monday 6 May 2024
    const bool ok = mainwin::SaveScreen(w, folder, name);
    w.Unload();
    platform::SetClock(clock);
    return ok;
}

template <typename Editor>
bool SaveEditorPicture(const QString& folder, const QString& name, const QString& code) {
    mainwin::UserRights = "CSTLAMUI";
    mainwin::CurrentScheduleCode = code;
    Editor w;
    w.ShowForm();  // its activation fills the operations offered
    const bool ok = mainwin::SaveScreen(w, folder, name);
    w.Unload();
    mainwin::CurrentScheduleCode.clear();
    return ok;
}

} // namespace schedules
