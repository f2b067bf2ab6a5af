#pragma once
// Partners' policy data (subject containing "APOINFOS"): the package is unpacked and each
// file parked in RecApolices as "<sender>_<name>"; the full edition's connection
// operation then imports every parked file (ImportPolicyFile).
//
// Nothing is lost: every target is checked before the first move, so a name already
// parked parks nothing (the package stays in INBOX, the line is kept); the package is
// deleted only once all its files are parked. A parked file is deleted only when its
// import succeeded; a refused one moves to ErrRecAv (under a free numbered name) beside
// its reject report "<name>.REJ".

#include "ReceivedStore.h"

bool StoreReceivedPolicyData(const ReceivedLine& line);
void ImportReceivedPolicies();
