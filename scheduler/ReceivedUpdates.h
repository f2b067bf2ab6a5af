#pragma once
// Updates sent by the service's administrator: system packages (subject "ADMINATUALIZA")
// replace files of the program folder, connection-module packages ("ADMINEXECOMUNICACAO")
// the connection programs; updater programs parked in RECEBE (and inbox/atual.exe) run at
// the end of each connection operation.
//
// Nothing received is installed or run unless a trusted publisher signed it: beside each
// file of a package travels "<name>.sig", 64 bytes of Ed25519 signature over the file's
// exact bytes, and the key must be one of TRUSTEDKEYS (instalacao.ini; empty: none). The
// .sig files are never installed; ATUAL.EXE is parked with its .sig, and an updater is
// checked right before it starts. A refused file is logged by name: a package's stays in
// TEMP, an updater is deleted with its .sig. An installed file replaces the one of that
// name, which stays once as "<name>.OLD"; it gets mode 0755 when it is an executable
// image (ELF, "#!", "MZ"), otherwise 0644.
//
// On Linux a running program can be deleted: an updater that outlives its 30-second wait
// (or kvl_bat.exe, started without waiting) is deleted all the same and goes on running.

#include "ReceivedStore.h"

#include <QString>

// Why a file was refused; empty when its signature is accepted.
QString SignatureRefusal(const QString& path);
// True when "<path>.sig" is a valid signature of the file by a TRUSTEDKEYS key.
bool VerifyPublisherSignature(const QString& path);

bool ApplySystemUpdate(const ReceivedLine& line);
bool ApplyConnectionModuleUpdate(const ReceivedLine& line);
void RunReceivedUpdaters(bool carriersEdition);
