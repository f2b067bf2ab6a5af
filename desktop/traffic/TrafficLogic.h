#pragma once
// What the traffic window decides apart from its controls: its four lists (statement,
// columns, the texts of a row), the destinations of a "Diversos" row, and its actions:
// delete, re-send, view a received administrator file, copy a received file.
//
// Names that come from the database (the received file's names, the envelope's) are used
// only as bare names inside their folder (RECEBE, OUTBOX, the chosen folder): a name
// holding a separator, or resolving outside the folder, is never deleted, opened or
// written. Every value reaches the statements as a parameter.

#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; class Recordset; }

namespace traffic {

enum class TrafficList { None, Prontos, Enviados, Recebidos, LogDel };

struct TrafficColumn {
    QString title;
    int width = 10;
    QString field;
};

// The list's name as the window keeps it ("Prontos", "Enviados", "Recebidos", "Log.Del."),
// its statement and its columns.
QString TrafficListName(TrafficList list);
QString TrafficListSql(TrafficList list);
QList<TrafficColumn> TrafficColumns(TrafficList list);

// The cell texts of a row of the list, one per column: dates and numbers as the
// regional settings write them, the destination "Diversos" when more than one, a null or
// missing field an empty cell.
class TrafficRowReader {
public:
    // The list and the names of its statement's fields, as the recordset gives them.
    TrafficRowReader(TrafficList list, const QStringList& fieldNames);
    QStringList Cells(const db::Recordset& rs) const;

private:
    TrafficList list_;
    QList<int> fields_;
    int destCount_ = -1;
};
// A value as the regional settings write it: a date dd/mm/yyyy (with hh:mm:ss when it
// has a time of day), a number without grouping, a text as it is.
QString RegionalText(const platform::Value& value);

// Which buttons the list shows: delete, copy, re-send.
struct TrafficButtons {
    bool eliminar = false, copiar = false, reenvia = false;
};
TrafficButtons TrafficButtonsFor(TrafficList list);

// The columns the actions read (1-based): the reference, the destination, and for
// "Recebidos" the received name, the name in RECEBE and the produced file's path.
int ReferenceColumn(TrafficList list);
int DestinationColumn(TrafficList list);
inline constexpr int kReceivedNameColumn = 1, kReceivedFileColumn = 7, kProducedPathColumn = 8;
inline constexpr int kEnvelopeColumn = 7;

// The destination names of a selection's reference ("Prontos" and "Enviados"), in the
// database's order.
QStringList DestinationNames(db::Connection& cn, TrafficList list, const QString& reference);

// The file of a bare name inside a folder, or nothing when the name is not a plain file
// name or the path resolves outside the folder (a link).
std::optional<QString> FileInsideFolder(const QString& folder, const QString& name);

// One grid row of a delete: what its columns hold.
struct TrafficRow {
    QString reference;
    QString fileName;  // "Recebidos": the name in RECEBE; "Prontos": the envelope name
};
struct DeleteOutcome {
    int processed = 0;  // rows handled from the first; all of them when ok
    bool ok = true;
    QString message;    // the failure's text ("Erro ao tentar eliminar um registro! ...")
};
// Deletes the rows of the list: "Prontos" the selection's rows (and the envelope in
// OUTBOX, when there is one of that name); "Enviados" the selection's rows and a log line;
// "Recebidos" the received rows and a log line, then the file in RECEBE. Each row's
// statements are one transaction; its file goes after the commit. The first failure
// stops ("Prontos": a refused delete goes on with the next row).
DeleteOutcome DeleteTrafficRows(db::Connection& cn, TrafficList list, const QList<TrafficRow>& rows,
                                const QString& user, const QString& receivedFolder, const QString& outboxFolder);

struct ResendOutcome {
    int queued = 0;
    QString message;  // "Arquivo redisponibilizado para envio." or "Nenhum registro encontrado.", or the error
    bool failed = false;
};
// Queues each reference again: a new "PRONTOS" row from its row of the highest re-send
// count, counted on by NextResendNumber; a reference without rows is not queued.
ResendOutcome ResendTrafficRows(db::Connection& cn, const QStringList& references);

// The view of a received administrator file: the file to show, or the message to show.
struct ViewOutcome {
    QString path;      // the file to load into the log viewer
    QString message;
    QString title;
};
ViewOutcome ViewReceivedFile(db::Connection& cn, TrafficList list, const QString& fileName, const QString& reference,
                             const QString& receivedFolder);

// The copy of a received file into a folder: what the copy window does after OK.
enum class CopyStep { Missing, Copy, AskOverwrite, Refused };
struct CopyPlan {
    CopyStep step = CopyStep::Missing;
    QString source, target;
};
CopyPlan PlanCopy(const QString& sourcePath, const QString& folder, const QString& receivedName);
// Copies to a temporary name in the target's folder, then renames it over the target: a
// failed copy leaves the old file whole. The failure's text, empty on success.
QString CopyOver(const QString& source, const QString& target);

} // namespace traffic
