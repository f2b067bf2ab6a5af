#pragma once
// What the send-folder clean-up settings window reads and writes: pa_LimpEnvia_Ativo and
// pa_LimpEnvia_tempo of the parameters row (the scheduler, when the first is "S", deletes
// the send and receive folders' files and the selected and received rows older than 30
// days a month), and the line that tells how much the send folder ENVIA holds.

#include "Connection.h"

#include <QString>
#include <optional>

namespace schedules {

// The ordinary files directly in a folder: hidden files (dotfiles), subfolders and links
// are not counted. A missing folder counts nothing (found false).
struct FolderUsage {
    double bytes = 0;
    qint64 files = 0;
    bool found = false;
};
FolderUsage UsageOf(const QString& folder);
// The program folder's ENVIA, found without regard to letter case.
QString SendFolderPath();

// "Exitem <value> KBytes|MB Bytes|GB Bytes utilizados neste diretório. No total de <n>
// Arquivos." for totals from 1024 bytes up to but not including 2^40, the value with two
// decimals and the regional decimal separator; empty below and above.
QString SizeLine(double bytes, qint64 files);

struct SendCleanupSetting {
    bool active = false;  // pa_LimpEnvia_Ativo exactly "S"
    QString months;       // pa_LimpEnvia_tempo as stored (null as empty)
};
// Nothing when the table has no row.
std::optional<SendCleanupSetting> LoadCleanup(db::Connection& cn);

// The month list's items, "1" to "12".
QStringList CleanupMonths();
// A refusal, or nothing: ticked, only a month of the list passes (a "0" or any other text
// would make the scheduler delete everything older than today or a wrong span).
std::optional<QString> CheckCleanup(bool active, const QString& months);
// One update: "S" or "N", and the month text as the box shows it, whatever it holds.
void SaveCleanup(db::Connection& cn, bool active, const QString& months);

inline const QString kCleanupPeriodMissing = QStringLiteral("Informe o período desejado para manter os arquivos");
inline const QString kCleanupSaved = QStringLiteral("Configuração gravada com sucesso.");

} // namespace schedules
