#pragma once
// This computer's name and network address, as the programs write them into the
// parameters row and show them.

#include <QString>

namespace platform {

// The computer's name as the system reports it, NUL characters removed and trimmed.
QString ComputerName();
// The first non-loopback IPv4 address of the computer's host name in dotted form; when
// the name has none, the first non-loopback IPv4 address of the computer's interfaces;
// empty when there is none at all. The main program's address and the one the scheduler
// records in pa_ip_sched both come from here.
QString GetLocalIpAddress();

} // namespace platform
