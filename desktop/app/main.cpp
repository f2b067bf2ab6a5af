// MervanWin, the main desktop program of the suite.
#include "CarrierWindows.h"
#include "EndorsementWindows.h"
#include "ExportWindows.h"
#include "MervanWin.h"
#include "OperationWindows.h"
#include "PartyWindows.h"
#include "ReportWindows.h"
#include "ScheduleWindows.h"
#include "TrafficWindows.h"
#include "frmAltApo.h"

using endorsements::PlugEndorsementWindows;

using mainwin::MervanWinMain;

using reports::PlugExportWindows;
using reports::PlugReportWindows;

using parties::PlugPartyWindows;
using parties::PlugPolicyWindows;

using operations::PlugOperationWindows;

using schedules::PlugCarrierScheduleWindows;
using schedules::PlugScheduleWindows;

using traffic::PlugTrafficWindows;

int main(int argc, char** argv)
{
    return MervanWinMain(argc, argv,
                         {PlugEndorsementWindows, PlugPartyWindows, PlugPolicyWindows, PlugOperationWindows,
                          PlugScheduleWindows, PlugCarrierScheduleWindows, PlugReportWindows, PlugTrafficWindows,
                          PlugExportWindows});
}
