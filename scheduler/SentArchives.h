#pragma once
// What the connection program delivered: the archives it wrote into OUTLOG, one per
// envelope sent (TO, SUBJECT, a rule of dashes, "DD/MM/YY HH:MM:SS HOST RECEBEU ARQ.    "
// and the FILE path from character 40). A selection's rows become "ENVIADOS" with the
// archive's date and time, or "COM ERRO" when the TO line holds "?" (the service did not
// know a destination); sent policy data updates tabapolices; a sent administrator bulletin
// or policy file is deleted, but only when it lies inside the program folder and no
// envelope in OUTBOX names it (a new bulletin queued under the same name). An archive
// handled without error is deleted; one whose handling failed stays for the next time.
//
// The two-digit year is read as the year nearest today. Values from the archive reach SQL
// as bound parameters, the dates as typed values.

#include <QString>

void ProcessSentArchives();
// True unless an unexpected error stopped the handling.
bool ProcessSentArchiveFile(const QString& path);
