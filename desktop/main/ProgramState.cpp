#include "ProgramState.h"

namespace mainwin {

QString UserRights;
bool AdminUserFlag = false;
QString InsuredRestriction;
QString AverbaFlag;
bool RiskExportsPresent = false;
QString LocalIpAddress;
QString LocalComputerName;
QString DataSourceName;
QString ReceivedFolderPath;
bool FullAccess = false;
QString CurrentScheduleCode;
QString HelpTopic;

void ResetProgramState()
{
    UserRights.clear();
    AdminUserFlag = false;
    InsuredRestriction.clear();
    AverbaFlag.clear();
    RiskExportsPresent = false;
    LocalIpAddress.clear();
    LocalComputerName.clear();
    DataSourceName.clear();
    ReceivedFolderPath.clear();
    FullAccess = false;
    CurrentScheduleCode.clear();
    HelpTopic.clear();
    ResetGlobals();
}

} // namespace mainwin
