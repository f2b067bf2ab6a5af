#pragma once
// Updates sent by the service's administrator: system packages (subject "ADMINATUALIZA")
// replace files of the program folder, connection-module packages ("ADMINEXECOMUNICACAO")
// the connection programs; updater programs parked in RECEBE (and inbox/atual.exe) run at
// the end of each connection operation.
//
// Nothing received is installed or run unless a trusted publisher signed it for that name
// and version: beside each file of a package travels "<name>.sig", the signed manifest of
// SignedFiles.h (docs/signed-manifest.md), and its key must be one of TRUSTEDKEYS
// (instalacao.ini; empty: none). The manifest names the file, so bytes signed for one
// program sent under another's name are refused; its version must be newer than the one
// installed under that name (kept in atualizacoes.ini in the program folder), unless the
// manifest is a signed downgrade from exactly the installed version: otherwise "versão não
// é mais nova que a instalada". A signature of the form used before the manifest is refused
// with the way to sign again. The .sig files are never installed; ATUAL.EXE is parked with
// its .sig, and an updater is checked (and its version recorded, so it runs once) right
// before it starts. A refused file is logged by name: a system package's stays in TEMP, an
// updater is deleted with its .sig; a connection-module package with a refused module is
// reported as refused (processing and error logs, bulletin) and kept in ERRLOG.
//
// An installed file replaces the one of that name, which stays once as "<name>.OLD"; it
// gets mode 0755 when it is an executable image (ELF, "#!", "MZ"), otherwise 0644.
// Applying a package again (a pass cut short before the package left INBOX) changes
// nothing: a file whose installed copy already has the manifest's hash is left as it is,
// and the .OLD keeps the file that was there before the first application.
//
// On Linux a running program can be deleted: an updater that outlives its 30-second wait
// (or kvl_bat.exe, started without waiting) is deleted all the same and goes on running.

#include "ReceivedStore.h"

#include <QString>

// Why a file was refused; empty when its manifest is accepted for the file's own name.
QString SignatureRefusal(const QString& path);
// True when "<path>.sig" is a manifest signed by a TRUSTEDKEYS key for the file.
bool VerifyPublisherSignature(const QString& path);

// The version installed (or, for an updater, last run) under a name, letter case aside;
// empty when none is recorded.
QString InstalledVersion(const QString& name);
void RecordInstalledVersion(const QString& name, const QString& version);

bool ApplySystemUpdate(const ReceivedLine& line);
bool ApplyConnectionModuleUpdate(const ReceivedLine& line);
void RunReceivedUpdaters(bool carriersEdition);
