#pragma once
// Received files that must come from a trusted publisher (programs, update files, SQL
// files): beside the file travels "<name>.sig", the signed manifest of
// platform/SignedManifest.h, and its signature must verify with one of the TRUSTEDKEYS
// keys (instalacao.ini; empty: none). The manifest must name the file and hold its hash;
// what its version allows is the caller's to decide.

#include "SignedManifest.h"

#include <QString>
#include <optional>

// The manifest file beside a file, whatever its letter case ("<path>.sig" when none).
QString SignatureFileOf(const QString& path);

struct SignedFileCheck {
    std::optional<platform::Manifest> manifest;  // set when the file is accepted
    QString refusal;                             // why it is not, for the logs
    QByteArray bytes;                            // the file's bytes as checked
};

// Checks the file against its manifest: signed by a trusted key, naming `name` (the
// file's own name when empty), holding the hash of the file's bytes. A caller that runs
// the file's text runs `bytes`, the bytes the hash was checked over, never the file read
// again.
SignedFileCheck CheckSignedFile(const QString& path, const QString& name = {});
