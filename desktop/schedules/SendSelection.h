#pragma once
// The send selection's rules and its save: files (a folder and a name, the name possibly a
// mask) and destination names become rows of selecionados with status "PRONTOS" and rows of
// destinos_selecionados under each file's reference, which the scheduler's send
// preparation packs and addresses at its next connection. A programme-mode save records
// them under the programme's code instead (not sent; the schedule overview reads them).

#include "Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace schedules {

struct SelectedFile {
    QString name;    // bare name or mask
    QString folder;  // "/" separators, no trailing "/"
    bool operator==(const SelectedFile& o) const = default;
};

// sl_Arquivo of a file: the folder, "/" and the name.
QString FullPathOf(const SelectedFile& file);
// The name part of a stored path: the text after the last "/" or "\", at any depth.
QString NameOfStoredPath(const QString& path);
// A typed path split into folder and name at its last "/" or "\"; nothing when the folder
// would be empty ("Formato inválido da informação !").
std::optional<SelectedFile> SplitTypedPath(const QString& text);

// One row of the folder listing: the name, the size in bytes, the date of the last change
// ("dd/mm/yyyy") and its time ("hh:mm"); a value that cannot be read stays empty.
struct ListedFile {
    QString name, size, date, time;
};
// The files of a folder (the names GetDirList gives for folder + "/*.*", in its order).
QList<ListedFile> ListFolderFiles(const QString& folder);

// The document type used: the preset box when not blank, else the established one, in
// upper case, blanks kept.
QString DocumentTypeOf(const QString& preset, const QString& established);
// The send editor's rule on document names: letters, digits, blank, "_" and "-".
bool IsDocumentTypeAllowed(const QString& type);

// The size a stored row gets: the file's bytes, read through the case-insensitive lookup;
// nothing for a mask or a missing file (NULL).
std::optional<qint64> SizeOfFile(const SelectedFile& file);

inline const QString kModeSend = QStringLiteral("Selecionar - Preparar Arquivos Para Envio");
inline const QString kModeProgramme = QStringLiteral("Automatizado - Consulta/Alteração das programações");
inline const QString kTooManyFiles =
    QStringLiteral("Selecione no máximo 999 arquivos por vez.");
inline const QString kBadDocumentType = QStringLiteral(
    "Tipo de documento inválido. Use apenas letras, números, espaço, \"_\" ou \"-\".");
inline const QString kSaveFailedPrefix = QStringLiteral("Erro na gravação das tabelas! Erro : ");

// The checks of a save, in order, before anything is written: the message (and its
// title) of the first that fails, or nothing. `type` is the document type used,
// `established` the text of the established box (which must not be blank), `programme`
// the programme flag.
struct SelectionRefusal {
    QString message;
    QString title = {};
    bool question = false;  // the empty-programme question (Yes: delete the programme's rows)
};
std::optional<SelectionRefusal> CheckSelection(int files, int destinations, const QString& type,
                                               const QString& established, bool programme);

// The whole save in one transaction on cn: in programme mode the programme's rows (and the
// destination rows of their references) deleted first; then per file its selecionados row
// (reference MakePackageName(type, i) at `now`) and one destinos_selecionados row per
// destination name (its de_CxPostal). A destination name that destinos lacks, or any
// database error, rolls everything back and raises db::Error.
void SaveSelection(db::Connection& cn, const QList<SelectedFile>& files, const QStringList& destinations,
                   const QString& type, const QString& programmeCode, const QDateTime& now);
// The programme mode's save without files: its rows (with their destination rows) deleted.
void DeleteProgrammeSelection(db::Connection& cn, const QString& programmeCode);

// The partners a selection can go to (de_Fluxo "AMBOS" or "ENVIA", also blank-padded), by
// name.
QStringList SendPartners(db::Connection& cn);
// A programme's recorded files and destination names (the overview's hand-over).
QList<SelectedFile> ProgrammeFiles(db::Connection& cn, const QString& programmeCode);
QStringList ProgrammeDestinations(db::Connection& cn, const QString& programmeCode);

} // namespace schedules
