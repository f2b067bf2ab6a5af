#pragma once
// What the operation windows decide apart from their controls: the checks of the three
// editors with their messages, the rows their saves write into taboperacao and
// progdestino, the lists of their pickers, the converters they offer and the delete of
// the browsers. Every typed value reaches SQL as a bound parameter.

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace operations {

// The no-folder placeholder of a new operation's folder boxes: one double quote.
inline const QString kNoFolder = QStringLiteral("\"");

// The document standards of the send and receive editors, in their order.
QStringList DocumentStandards();

// Folders are stored with "/" and shown in the platform's form.
QString StoredFolder(const QString& shown);
QString ShownFolder(const QString& stored);
// The path as it exists on this computer, looked up without regard to letter case (a
// relative path under the program folder); the path itself when nothing matches.
QString LookedUp(const QString& path);
bool FolderExists(const QString& path);
// A folder, or a file that the path or its pattern finds.
bool SomethingExistsAt(const QString& path);

// The entry checks the saves add: each true when the text may be stored.
// A program of the site: a bare file name (no "/", "\", ":", "..", quotes), not empty.
bool IsBareProgramName(const QString& name);
// Send masks: "*" and "?" pass; "/", "\", ":" and ".." are refused.
bool IsSendMaskAllowed(const QString& mask);
// Receive name and extension, which become a delivered file's name: none of
// / \ : * ? " < > | and no "..".
bool IsReceiveNamePartAllowed(const QString& part);
// A send document: letters, digits, blank, "_" and "-" only.
bool IsSendDocumentAllowed(const QString& document);
// A regular executable file of that name in the folder (letter case ignored).
bool ProgramFileFound(const QString& folder, const QString& name);

// The messages of those checks.
QString SendMaskRefusal();
QString ReceiveNameRefusal();
QString SendDocumentRefusal();
inline const QString kProgramNotFound = QStringLiteral("Programa não localizado.");

// The converters of the folder, in the listing's order: files "P_Cnv*.exe", or executable
// files "P_Cnv*" without extension, letter case ignored; the names as listed.
QStringList ConverterList(const QString& folder);
// "6" when the converter's name, in upper case, holds "MERVAN-01" or "MERVAN01" (the
// editor then asks before it saves), else "9".
QString NumberWidthFor(const QString& converter);

// A message box of a check or an outcome.
struct Notice {
    QString text;
    QString title;  // empty: the program's own
    bool operator==(const Notice&) const = default;
};

// The outcome of a save.
struct SaveOutcome {
    enum Kind { Saved, Limit, Failed };
    Kind kind = Failed;
    QString code;     // the operation's code when saved
    QString message;  // "Erro: <number> - <text>" when failed
};

// "Erro: <number> - <text>", the saves' and the deletes' database error.
QString SaveErrorMessage(const std::exception& error);

// --- Export operations and programs of the site ---------------------------------------
struct ExportInput {
    bool isNew = true;
    QString key;            // the code of an existing operation
    QString description;    // txtDescricao
    QString folder;         // txDest as shown
    QString converter;      // the chosen item of cbConv (empty: none)
    bool allDocuments = true;  // "Todos " (else "Não Exportados")
    bool allInsured = true;    // "Todos os segurados" (else "Por Grupo de Segurados")
    QStringList groups;     // column 1 of the chosen-groups grid, in order
    bool unlocked = false;  // the service access code was accepted
    QString programName;    // txtNomeProg
    QString user;           // LoggedOnUser
};
// Checks 1 to 4 of the save, the first failing one.
std::optional<Notice> CheckExport(const ExportInput& in);
// The unlocked checks (program name, and the program in the stored folder txDest).
std::optional<Notice> CheckProgram(const ExportInput& in);
// Writes the rows in one transaction on cn: a program row while unlocked, else one row per
// group, or one "TODOS" row while no group is chosen. A new operation takes its code inside
// the transaction.
SaveOutcome SaveExport(db::Connection& cn, const ExportInput& in);

// What the send and receive editors both hold.
struct FileOperationInput {
    bool isNew = true;
    QString key;
    bool active = false;
    QString description;
    QString standard;       // the selected list item (empty: none)
    QString newDocument;    // txtDocumento
    QString folder;         // the operation's folder as shown
    QString name, extension;
    QStringList partners;   // column 1 of the chosen grid
    QString user;
};

// --- Send operations -------------------------------------------------------------------
struct SendInput : FileOperationInput {
    bool move = true;       // "Mover arquivo" (else "Apagar o arquivo ")
    QString moveFolder;     // txDest_Arq_Enviado as shown
};
std::optional<Notice> CheckSend(const SendInput& in);
SaveOutcome SaveSend(db::Connection& cn, const SendInput& in);

// --- Receive operations ----------------------------------------------------------------
struct ReceiveInput : FileOperationInput {
    bool separator = false, day = false, month = false, year = false;
    bool hour = false, minute = false, second = false, sequence = false;
};
std::optional<Notice> CheckReceive(const ReceiveInput& in);
SaveOutcome SaveReceive(db::Connection& cn, const ReceiveInput& in);

// --- The pickers' lists ----------------------------------------------------------------
// Rows of two cells (code, name).
using PickerRows = QList<QStringList>;
// Groups offered: every group for a new operation, else those not among the operation's
// rows (SQL "not in": a row without a group offers none); by name.
PickerRows GroupsOffered(db::Connection& cn, const QString& code);  // empty code: new
PickerRows GroupsChosen(db::Connection& cn, const QString& code);
// Destinations offered and the partners chosen of a send or receive operation.
PickerRows DestinationsOffered(db::Connection& cn, const QString& code);
PickerRows PartnersChosen(db::Connection& cn, const QString& code);

// --- The browsers ----------------------------------------------------------------------
enum class OperationKind { Export, Send, Receive };
// Deletes one operation in one transaction: its taboperacao rows, its progdestino rows (send
// and receive) and the tabprogramacao rows that name it, so no schedule runs a later
// operation that takes the same code.
void DeleteOperation(db::Connection& cn, OperationKind kind, const QString& code);

} // namespace operations
