#pragma once
// The send operation of a programme: one file that a site program left in the operation's
// folder is packed into ENVIA, gets its outbox envelope for every destination of the
// operation (Packing.h) and is recorded in selecionados directly as "EXPEDIDO", with one
// destinos_selecionados row per destination row (repeated mailboxes too); then the source
// file is deleted (afterSending "A") or moved into the operation's move folder.
//
// The reference is MakePackageName(document, position) (a position above 999 counts as 1);
// sl_dest is the de_nome of the first destination's mailbox ("NAO LOCALIZADO" when it has
// no row in destinos); sl_data_sel the database's clock on PostgreSQL ("now()") and Oracle
// ("sysdate"), the scheduler's elsewhere. A packed file above 1,000,000 bytes is refused.
//
// Refusals are logged and give false, the source file left where it is: a missing file, a
// move folder that is not there (before anything is packed, so the file is not sent again
// at every run), a failed packing, the size limit, a failed envelope. The two inserts run
// in one transaction, committed once the envelope is written. Any failure from the packing
// on (a statement, the delete or move of the source) undoes the hand-over: the packed file
// and the envelope written for it are deleted, the transaction rolled back (or the rows of
// the reference deleted once committed), the error reported through ReportDbError, and
// the result is false, so the file stays for the next run. A move whose copy did not
// arrive logs "ALERTA. ..." and leaves the file (the result stays true).
//
// filePath is the file as the runner names it: the operation's folder text, ".\" and the
// name (found through platform::ResolveDottedPath), or a path as found; the logs and
// sl_arquivo keep it as given ("/" for "\" in sl_arquivo). Values reach SQL bound; the
// processing log gets "Ssql:" and the insert with its values.

#include "Recordset.h"

#include <QString>

bool PreparaEnvioProg(double index, const QString& filePath, const QString& operationCode, const QString& document,
                      db::Recordset& destinations, const QString& afterSending, const QString& moveFolder);

// The largest packed file a send operation hands over, in bytes.
inline constexpr qint64 kProgrammeSendLimit = 1000000;
