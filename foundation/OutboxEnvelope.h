#pragma once
// The outbox envelope: the file in OUTBOX that hands a file over to the connection
// program. Three lines in Windows-1252, each ended by CR LF:
//
//   "TO      " + the destination mailbox ids (as the writer forms them: "12345678,87654321,")
//   "FILE    " + the file to send, relative to the program folder (".\ENVIA\ARQ007CP.KVL")
//   "SUBJECT " + the subject (the selection's reference, "LOGADMIN12345678", ...)
//
// Every writer of an envelope (packed send files, administrator bulletins, diagnostics)
// goes through WriteEnvelopeFile, so an envelope is never seen half-written: it is written
// under a hidden temporary name that no listing shows, flushed to the disk and only then
// renamed to its name.

#include <QString>

struct OutboxEnvelope {
    QString to;       // the text after "TO      "
    QString file;     // the text after "FILE    "
    QString subject;  // the text after "SUBJECT "
};

// The envelope's bytes.
QByteArray EnvelopeBytes(const OutboxEnvelope& envelope);

// Writes the envelope to path (durably; see above). replace false: fails when a file of
// that name exists (letter case ignored), leaving it as it was. False with the reason in
// *error.
bool WriteEnvelopeFile(const QString& path, const OutboxEnvelope& envelope, bool replace,
                       QString* error = nullptr);

// Writes the envelope into the folder under the first free name of stem: stem + ".OUT",
// then stem + "0.OUT", stem + "1.OUT", ... (a name is taken whatever its letter case).
// The name used, or an empty text with the reason in *error.
QString WriteNumberedEnvelope(const QString& folder, const QString& stem, const OutboxEnvelope& envelope,
                              QString* error = nullptr);

// Reads an envelope back: the line beginning "TO" gives the text from its third character,
// "FILE" from its fifth, "SUBJECT" from its eighth, each trimmed; letter case exact; a
// later line of a kind replaces an earlier one; other lines are ignored. False with the
// reason in *error when the file cannot be read. (A FILE path is resolved with
// platform::ResolveAppPath: relative to the program folder, letter case ignored.)
bool ReadEnvelopeFile(const QString& path, OutboxEnvelope* envelope, QString* error = nullptr);
