// The areas of MervanWin in the order the program plugs them into the main window's tables.
// The program and the screens test plug this one list, so a window an area adds is walked
// by the test as soon as the program shows it.
#pragma once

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

#include <QList>

inline QList<mainwin::AreaPlug> EveryArea()
{
    return {endorsements::PlugEndorsementWindows, parties::PlugPartyWindows, parties::PlugPolicyWindows,
            operations::PlugOperationWindows, schedules::PlugScheduleWindows,
            schedules::PlugCarrierScheduleWindows, reports::PlugReportWindows, traffic::PlugTrafficWindows,
            reports::PlugExportWindows};
}
