#pragma once
// Handing a file over to the connection program: Compacta packs a file (or every file a
// name pattern matches) into a numbered zip archive in ENVIA, and CriaEnvelope writes the
// outbox envelope that names it (OutboxEnvelope.h).
//
// Packed send file: "ARQ" + the packing number in three digits (pa_sequencia,
// schema::TakePackingNumber) + "CP.KVL"; when ENVIA holds that name already the extension
// is the first free one of 001 to 999, and with all of them taken the name keeps no
// extension ("ARQ007CP."). Its entries carry bare names. The archive is made and tested in
// TEMP and leaves it for ENVIA only whole and tested, flushed to the disk, by a rename that
// never replaces a file there.
//
// Envelope: named after the first six characters of the packed name, ".OUT" ("ARQ007.OUT"),
// then with a counter ("ARQ0070.OUT", "ARQ0071.OUT", ...); TO lists each destination once,
// each followed by ",".
//
// Both log to the processing log and hand unexpected errors to ReportError.

#include "Recordset.h"

#include <QString>
#include <functional>

// Packs source (a full path whose name part may hold "*" and "?"; "\" or "/" separators)
// into ENVIA. packedName receives the packed file's name as soon as it is chosen, also
// when a later step fails. True on success.
bool Compacta(const QString& source, QString& packedName);

// Writes the envelope of the packed file for the reference. Without destinations the
// mailboxes are those of the reference in destinos_selecionados; with them, the column
// pd_CxPostal of the given rows from the current one to the end (the set is read through,
// not closed). True on success; false with "Destinos não encontrados." when there is no
// mailbox. *envelopeName (when given) receives the envelope's name.
bool CriaEnvelope(const QString& reference, const QString& packedName, db::Recordset* destinations = nullptr,
                  QString* envelopeName = nullptr);

// The bare name part of a path written with "\" or "/" separators.
QString NamePartOfPath(const QString& path);

// A hook the send routines call after each step that changes a file or a row, with the
// step's name; tests make it throw to stop a run there as a crash would. None by default.
void SetSendStepHook(std::function<void(const char* step)> hook);
void SendStep(const char* step);
