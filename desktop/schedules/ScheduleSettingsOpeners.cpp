/*
 * Opens other windows for the schedule windows through the entry table, by key, and puts the mouse
 * pointer back to its default afterwards. For the operation browser, the computer check comes
 * first and its result is applied in order: message, access, opening.
 */
#include "ScheduleSettingsOpeners.h"

#include "Globals.h"
#include "MsgBox.h"
#include "OperationsLogic.h"
#include "ProgramState.h"
#include "Screen.h"

using mainwin::FullAccess;
using mainwin::LocalIpAddress;
using mainwin::OpenEntry;

namespace schedules {

bool OpenLinkedWindow(const QString& key, QWidget* owner) {
    const bool opened = OpenEntry(key, owner);
    platform::SetScreenMousePointer(platform::vbDefault);
    return opened;
}

void OpenOperationBrowser(CheckVariant variant, bool send, QWidget* owner) {
    CheckResult check;
    try {
        check = DecideSchedulerComputer(variant, LocalIpAddress, ReadSchedulerComputer(MainConnection));
    } catch (const std::exception& e) {
        platform::MsgBox(operations::SaveErrorMessage(e), platform::MsgButtons::OK, platform::MsgIcon::Critical,
                         QStringLiteral("Erro"));
        return;
    }
    if (!check.message.isEmpty()) platform::MsgBox(check.message);
    // Granted before the test of opens, so a check can give full access without opening the
    // browser. A check that does not grant it leaves FullAccess as it was.
    if (check.grantsFullAccess) FullAccess = true;
    if (!check.opens) return;
    platform::SetScreenMousePointer(platform::vbHourglass);
    OpenEntry(send ? mainwin::entrykey::kSendOperations : mainwin::entrykey::kReceiveOperations, owner);
    platform::SetScreenMousePointer(platform::vbDefault);
}

} // namespace schedules
