#pragma once
// The carriers' edition's check after each run of the connection program: when envelopes
// are left in OUTBOX, the network log jexnet.log tells why. An envelope whose data file
// was missing ("Erro:18") is dropped and its selections marked "COM ERRO"; one that a
// proxy refused ("Erro:15" followed by a line holding "Forbidden") is moved into ERROENVIO
// (made when missing) and its selections marked too; other error lines are copied into
// JexCnx.Log. Then every envelope still in OUTBOX whose data file is gone is dropped.
// Everything found is written to JexCnx.Log (the program folder, appended, Windows-1252,
// CR LF) and to the processing and error logs.
//
// An envelope name read from the network log is taken only as a bare name of OUTBOX.

#include <QString>

// True when OUTBOX held no envelope (or an error came before any was found).
bool VerifySentFiles();

// Acts on one envelope of OUTBOX named by the network log; code "18" or "15"; logPath the
// connection error log.
void HandleFailedEnvelope(const QString& envelope, const QString& code, const QString& logPath);

// The document number of a reference: its text before the first "@" (empty without one).
QString DocumentNumber(const QString& reference);
