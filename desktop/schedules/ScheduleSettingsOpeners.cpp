#include "ScheduleSettingsOpeners.h"

#include "Screen.h"

namespace schedules {

bool OpenLinkedWindow(const QString& key, QWidget* owner) {
    const bool opened = OpenEntry(key, owner);
    platform::SetScreenMousePointer(platform::vbDefault);
    return opened;
}

} // namespace schedules
