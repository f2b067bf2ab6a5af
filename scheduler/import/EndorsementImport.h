#pragma once
// The endorsement import's services that the received-files handlers call: registering
// an insured party named by the service, and importing a partner's policy file parked in
// RecApolices; and the import of the received endorsement files of RecAv.
//
// Values from received files reach the database only as statement parameters; each
// routine works in one transaction on the scheduler's main connection (or in the
// caller's, when one is open), rolled back on a failure, and errors reach the caller (ImportPolicyFile reports a refused file itself).
//
// Policy file (docs/received-policy-file.md): Windows-1252 lines, each EncodeText of
// "key=value"; keys are the tabapolices columns apo_rctrc .. apo_rctrc_vi_limite, compared
// in lower case; dates dd/mm/yyyy, limits with "." as decimal point, an empty value is
// null, an unknown key is logged and ignored. The mailbox is the name's text before its
// first "_", 1 to 8 letters or digits.

#include "EndorsementFile.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Creates the insured party of the mailbox and company number when there is none: the
// mailbox's placeholder row (company number "111111111111111") becomes the real one, or a
// new row is inserted; a destinos row ("AMBOS", 50, 50) and a tabapolices row
// (apo_dest_tipo "S") are added when missing. The trade name is stored by
// schema::StoredTradeName; the company number is taken as given (padded by the caller).
void RegisterInsuredParty(const QString& mailbox, const QString& companyNumber, const QString& tradeName);

// The keys of a policy file, in the table's column order.
const QStringList& PolicyFileKeys();

// A policy file's bytes for the given key=value pairs (for the sending side and tests).
QByteArray WritePolicyFile(const QList<QPair<QString, QString>>& values);

// Imports RecApolices/<name> into the mailbox's tabapolices row (inserted with
// apo_dest_tipo "S" when missing), setting apo_data_ult_atz and apo_user_ult_atz
// "SCHEDULER". False when the file is refused; *reject then holds the reject report
// (naming the line and the key). A database error is raised.
bool ImportPolicyFile(const QString& name, QString* reject = nullptr);

// The shared state of one import run: ImportaAVCNX sets it up, SendToTable works on it.
struct ImportRunState {
    bool stop = false;     // set when the run must stop (the database cannot be reached)
    bool success = true;   // cleared when a file fails
    int fileCounter = 0;   // one added per file taken
    int total = 0;         // files in RecAv when the run began
    QString folder;        // RecAv
};
extern ImportRunState ImportRun;

// Imports every file of the run's folder that matches the pattern (avt*.*, avc*.*,
// AVI*.*): each is imported and deleted, or moved to ErrRecAv.
void SendToTable(const QString& pattern);

// How one file's import ended: imported (the caller deletes it), refused for its content
// (the caller moves it to ErrRecAv with the refusals beside it), or stopped because the
// database cannot be reached (the file stays where it is).
enum class ImportOutcome { Imported, Refused, Unreachable };
struct FileImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    QList<avfile::Refusal> refusals;  // Refused: every refusal, in line order
    QString summary;                  // Imported: the counts
    QString error;                    // Unreachable: the database's error
    bool readAsUtf8 = false;          // the file was valid UTF-8 with multi-byte sequences
};

// Imports one received endorsement file of RecAv in one transaction: all its rows or
// none. The sender and kind come from the RecAv name (ReadRecAvName); national files
// (avc*, avt*) go to averbacao and averbacao2 with their insured parties registered,
// international files (AVI*) to the five avi_ tables. The text is Windows-1252, unless the
// bytes are valid UTF-8 holding multi-byte sequences (which Windows-1252 text almost never
// forms): then it is read as UTF-8. A file that cannot be read raises.
FileImportResult ImportEndorsementFile(const QString& file);

// The text of a refusal report: one line per refusal, the first 1,000, then a count.
QString RefusalReport(const QList<avfile::Refusal>& refusals);
