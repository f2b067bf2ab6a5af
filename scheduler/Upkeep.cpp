/*
 * Prepares the scheduler's folders and does its periodic maintenance. CreateSchedulerWorkFolders
 * makes the folders and sets the global paths, VerificaTemp clears old files and carries out the
 * moves listed in erro.txt, and Executa_Vacuum tunes the database through MainConnection. Failures
 * are treated differently: a folder that cannot be made throws, a bad line of erro.txt is logged
 * and skipped, and a standard exception during maintenance is reported and goes no further.
 * CurrentRoutineName and LastSqlText are shared globals that describe the work in progress.
 */
#include "Upkeep.h"

#include "AppError.h"
#include "Cp1252.h"
#include "Database.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "StatusChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int RenameFailureCount = 1;

namespace {
constexpr int kPathNotFound = 76;

// Any double dot is refused, even inside a name such as "a..b".
bool IsBaseName(const QString& name) {
    return platform::IsPlainFileName(name) && !name.contains("..");
}

// Deletes the files directly in the folder, hidden ones too; subfolders stay. A missing folder is
// no error, and a file that cannot be deleted is passed over.
void EmptyFolder(const QString& name) {
    QDir dir(platform::AppPath(name));
    if (!dir.exists()) return;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
}

// Runs one maintenance statement; the text stays in LastSqlText for the report.
void Exec(const QString& sql) {
    LastSqlText = sql;
    MainConnection.ExecuteNonQuery(sql);
    LastSqlText.clear();
}
} // namespace

void CreateSchedulerWorkFolders() {
    const QString home = platform::AppFolder();
    for (const char* name : {"ENVIA", "TEMP", "LOG", "OUTBOX", "INBOX", "RECEBE", "OUTLOG", "ERRLOG", "CMP", "AVERBA",
                             "RecAV", "ErrRecAV", "APOINFOS", "RecApolices", "DADOS"}) {
        const QString n = QString::fromLatin1(name);
        bool present = false;
        // Names are compared without regard to case, so that an existing "RECAV" is not joined by
        // a second folder "RecAV" on a case-sensitive file system.
        for (const QString& e : QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            present = present || e.toUpper() == n.toUpper();
        if (!present && !QDir().mkpath(home + '/' + n))
            throw AppError(kPathNotFound, QString::fromUtf8("Não foi possível criar a pasta ") + home + '/' + n);
    }
    // The paths as the folders stand, in whatever letter case they were made.
    RecebePath = platform::AppPath(QStringLiteral("Recebe"));
    RecAvPath = platform::AppPath(QStringLiteral("RecAv"));
    ErrRecAvPath = platform::AppPath(QStringLiteral("ErrRecAv"));
    TempPath = platform::AppPath(QStringLiteral("Temp"));
    RecApolicesPath = platform::AppPath(QStringLiteral("RecApolices"));
}

void VerificaTemp() {
    EmptyFolder(QStringLiteral("RecApo"));
    EmptyFolder(QStringLiteral("RecApolices"));
    RenameFailureCount = 1;
    const QString list = platform::AppPath(QStringLiteral("erro.txt"));
    if (!QFileInfo(list).isFile()) return;
    QString text;
    // An unreadable list is not deleted, so the next call tries it again.
    if (!platform::ReadCp1252File(list, &text)) return;
    const QString temp = platform::AppPath(QStringLiteral("TEMP"));
    const QString recav = platform::AppPath(QStringLiteral("RecAv"));
    for (const QString& line : platform::SplitLines(text)) {
        if (!line.startsWith('0')) continue;
        // Fixed columns: "0", then "A.TXT" padded with blanks to 30 characters, then "B.TXT" gives
        // the source A.TXT and the target B.TXT.
        const QString source = line.mid(1, 30).trimmed();
        const QString target = line.mid(31, 30).trimmed();
        if (!IsBaseName(source) || !IsBaseName(target)) {
            WriteErrorLog(QString::fromUtf8("erro.txt: linha ignorada, nomes inválidos: ") + line.trimmed());
            continue;
        }
        const QString from = temp + '/' + source;
        if (!QFileInfo::exists(from)) {
            WriteErrorLog(QString::fromUtf8("erro.txt: arquivo não encontrado em TEMP: ") + source);
            continue;
        }
        QDir().mkpath(recav);
        QString to = recav + '/' + target;
        QString error;
        bool moved = platform::MoveNoReplace(from, to, &error);
        // Tries another name only while the failure is due to a taken target; any other failure
        // ends the loop at once. The number goes after the extension: B.TXT, B.TXT1, B.TXT2, up to
        // B.TXT9999.
        for (int n = 1; !moved && QFileInfo::exists(to) && n < 10000; ++n) {
            to = recav + '/' + target + QString::number(n);
            moved = platform::MoveNoReplace(from, to, &error);
        }
        if (!moved) WriteErrorLog("erro.txt: " + source + " -> " + target + ": " + error);
    }
    // The list goes even when a line failed; the error log then holds the record of it.
    QFile::remove(list);
}

void SetDefaultInstruction() {
    InstructionText = QString::fromUtf8("Instrução padrão.Contate o Administrador do Sistema no seu CPD.");
}

void Executa_Vacuum(bool& vacuumDone) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("Executa_Vacuum");
    try {
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog(QString());
        SetSchedulerState(SchedulerStatus::Processing);
        // Without its log the maintenance does not run: the state goes back to waiting and
        // vacuumDone is left as it was.
        if (!SchedulerLog.open) {
            SetSchedulerState(SchedulerStatus::Waiting);
            CurrentRoutineName = previous;
            return;
        }
        // The first index is the one the table is clustered on below, so this loop has to come
        // before the cluster statement.
        for (const char* index : {"create index idx_averba_dtemiss_cxpcgc on averbacao (av_data_emissao,av_cxpostalcgc)",
                                  "create index idx_averba_cxpostal_cgc on averbacao (av_cgc,av_cxpostal)",
                                  "create index idx_averba_cxpostalcgc on averbacao (av_cxpostalcgc)",
                                  "create index idx_averba_cgc on averbacao (av_cgc)",
                                  "create index idx_averba_serie on averbacao (av_serie)",
                                  "create index idx_averba_numero on averbacao (av_numero)",
                                  "create index idx_averba_dtemiss on averbacao (av_data_emissao)"}) {
            try {
                Exec(QString::fromLatin1(index));
            } catch (const db::Error& e) {
                LastSqlText.clear();
                // 42P07 is PostgreSQL's code for a relation that already exists, the usual case
                // after the first run. Any other error goes to the outer catch and ends the
                // maintenance.
                if (e.SqlState() != QLatin1String("42P07") && !e.Text().contains(QLatin1String("already exists"))) throw;
            }
        }
        WriteProcessLog(QStringLiteral("Ordenando tabela fisicamente. Aguarde"));
        try {
            // A database error in this form leads to the second form; an error in that one reaches
            // the outer catch.
            Exec(QStringLiteral("cluster idx_averba_dtemiss_cxpcgc on averbacao"));
        } catch (const db::Error&) {
            Exec(QStringLiteral("CLUSTER averbacao USING idx_averba_dtemiss_cxpcgc"));
        }
        WriteProcessLog(QStringLiteral("Otimizando a base de dados. Aguarde"));
        // PostgreSQL refuses VACUUM inside a transaction block, so MainConnection must have no
        // transaction open here.
        Exec(QStringLiteral("vacuum"));
        Exec(QStringLiteral("vacuum analyze "));
        WriteProcessLog(QStringLiteral("Base de dados otimizada.      "));
        SchedulerLog.open = !LogClose(SchedulerLog);
        // Set before the date is stored: if that update fails, the vacuum itself still counts as
        // done and is not repeated for it.
        vacuumDone = true;
        Exec("update parametros set pa_vacuum=" + SqlNowFunction());
        SetSchedulerState(SchedulerStatus::Waiting);
    } catch (const std::exception& e) {
        ReportError(platform::ErrorText(e));
        // The log may be closed already when the error came from the pa_vacuum update, hence the
        // test.
        if (SchedulerLog.open) SchedulerLog.open = !LogClose(SchedulerLog);
        SetSchedulerState(SchedulerStatus::Waiting);
    }
    CurrentRoutineName = previous;
}
