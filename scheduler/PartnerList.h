#pragma once
// The administrator's partner list (subject "ADMINDESTINOS"): a plain text file in INBOX,
// one partner a line in fixed columns (1-15 name, 16-23 mailbox, 24-33 flow, 34-36 and
// 37-39 numbers, 40 action, and for UpdatePartnerList 41-44 insurer code, 45-47 branch).
// Action "E" removes the partner's destinos and tabapolices rows; the first "C" of a file
// empties destinos first; any other line adds or changes the partner, adds its insured
// party (placeholder company number) when there is none, and its policy row.
//
// One transaction per file: a failure part-way rolls every change of the file back, so
// destinos is never left empty or partial; the file then stays in INBOX and the report
// line is kept for the retry. A line shorter than its columns reads as blank-padded.

#include <QString>

// The Access file database's variant (columns 1-40, flow trimmed).
bool UpdatePartnerListAccess(const QString& file);
// The server databases' variant (columns 1-47, flow with its ten columns).
bool UpdatePartnerList(const QString& file);
