#pragma once
// Opening a received package: from INBOX, deciphered first when its name holds "CR" (any
// letter case), tested, unpacked flat into TEMP, its endorsement data files (avc*, avt*,
// AVI*) moved into RecAv under their RecAv names. The package stays in INBOX; its caller
// decides what becomes of it.
//
// TEMP is emptied before each unpacking. Before extracting, the sender and the subject
// are written to a hidden marker in TEMP, removed when the caller is done with TEMP
// (EndUnpacking); data files that a crash left in TEMP are moved into RecAv at the next
// unpacking under the sender the marker names (no marker: an empty sender and a log
// line). An unpacking that fails leaves nothing it extracted in TEMP. The marker also
// carries the storing's steps (MarkStoring, MarkStored).
//
// The package is damaged (the first test fails) when it is no zip archive, is truncated,
// an entry fails its CRC, or its names or size are not safe to unpack (ZipExtract.h; the
// cap is the MAXUNPACKMB setting): the messages "ERRO. FORMATO DE COMPACTAÇÃO COM ERRO..."
// go to the processing log and the bulletin and nothing is unpacked.

#include <QString>
#include <QStringList>

enum class UnpackOutcome {
    Unpacked,  // the package's other files are in TEMP
    Damaged,   // the first test failed; TEMP is empty
    Failed,    // deciphering, the second test, the extraction or an unexpected error
    Stopped,   // a move into RecAv ended in the emergency stop
    Settled,   // an earlier storing of this package, cut short, was finished: it is stored
               // and out of INBOX, nothing to do
};

struct UnpackResult {
    UnpackOutcome outcome = UnpackOutcome::Failed;
    QStringList recAvFiles;  // paths of the data files this call moved into RecAv
};

UnpackResult UnpackReceivedPackage(const QString& file, const QString& sentName, const QString& sender,
                                   const QString& subject = QString());

// The Boolean form: true when unpacked, when the first test failed (the callers go on
// with an empty TEMP) and when the package was settled; false on the other failures.
bool UnpackReceivedFiles(const QString& file, const QString& sentName, const QString& sender,
                         const QString& subject = QString());

// Removes the marker of the last unpacking from TEMP.
void EndUnpacking();

// Whether the marker says that the package of that name was stored (a pass that a crash
// cut short after its storing): its line has nothing left to do.
bool PackageSettled(const QString& name);

// The storing's steps in the marker, so that the next unpacking finishes or undoes a
// storing that a crash cut short: the files placed (in RecAv and RECEBE) before their rows
// are committed, which it removes again; and the rows committed, after which it deletes
// the package from INBOX if it is still there.
void MarkStoring(const QStringList& placed);
void MarkStored();
