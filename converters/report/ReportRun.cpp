#include "ReportRun.h"

#include "AppError.h"
#include "Clock.h"
#include "CnvConfig.h"
#include "CnvState.h"
#include "DbError.h"
#include "Cp1252.h"
#include "MsgBox.h"
#include "OldFiles.h"
#include "Paths.h"
#include "ReportDocument.h"
#include "ReportLines.h"
#include "ResultFiles.h"
#include "SafeFiles.h"
#include "StrUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QHash>
#include <QSet>

namespace cnvrpt {

using cnv::RoutineScope;
using platform::Value;

namespace {

QDate RunDate(const QString& text) {
    const QDate d = cnv::ParseCommandLineDate(text);
    if (!d.isValid()) throw AppError(13, QStringLiteral("Tipos incompatíveis: data inválida \"%1\"").arg(text));
    return d;
}

// The report file while it is written: TEMP/Relat_<stamp>.tmp, Windows-1252, CR LF.
class ReportFile {
public:
    // Creates the file under a name no other run holds: two runs in the same second take
    // the next second's name rather than one another's file.
    void Create() {
        const QString temp = cnv::DropTrailingBackslash(platform::AppPath(QStringLiteral("TEMP")));
        if (!platform::EnsureFolder(temp))
            throw AppError(76, QStringLiteral("Caminho não encontrado: ") + temp);
        // The converter's own reports left behind (a cancelled or failed delivery).
        DeleteFilesOlderThan(2, temp, QStringLiteral("Relat_*.tmp"));
        for (int attempt = 0;; ++attempt) {
            nameWithoutPath_ =
                "Relat_" + platform::Now().toString(QStringLiteral("yyyyMMdd_HHmmss")) + ".tmp";
            file_.setFileName(temp + '/' + nameWithoutPath_);
            if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
            if (!file_.exists() || attempt >= 5)
                throw AppError(75, QStringLiteral("Erro de caminho/arquivo: ") + file_.fileName() + " - " +
                                       file_.errorString());
            platform::Wait(1000 - platform::Now().time().msec());
        }
    }
    // WriteOutputLine: the text in Windows-1252 ("?" for a character it has no code for),
    // encoded once into the output buffer.
    void WriteOutputLine(QStringView text) {
        const qsizetype at = buffer_.size();
        buffer_.resize(at + text.size());
        char* out = buffer_.data() + at;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                *out++ = static_cast<char>(u);
            } else {
                const int b = platform::Cp1252Byte(c);
                *out++ = b < 0 ? '?' : static_cast<char>(b);
            }
        }
        EndLine();
    }
    // The output buffer, for a line written straight into it in Windows-1252; EndLine ends it.
    QByteArray& Buffer() { return buffer_; }
    void EndLine() {
        buffer_ += "\r\n";
        if (buffer_.size() >= (1 << 16)) Flush();
    }
    void Close() {
        Flush();
        if (!file_.flush())
            throw AppError(57, QStringLiteral("Erro de E/S do dispositivo: ") + file_.errorString());
        file_.close();
    }
    QString Path() const { return file_.fileName(); }
    const QString& NameWithoutPath() const { return nameWithoutPath_; }

private:
    void Flush() {
        if (buffer_.isEmpty()) return;
        if (file_.write(buffer_) != buffer_.size())
            throw AppError(57, QStringLiteral("Erro de E/S do dispositivo: ") + file_.errorString());
        buffer_.resize(0);  // keeps its capacity
    }
    QFile file_;
    QString nameWithoutPath_;
    QByteArray buffer_;
};

struct Selection {
    QString where;
    QList<Value> params;
};

// MontaSelectDados: the documents of the period and the selection, all but test movements.
Selection MontaSelectDados(db::Connection& cn, const cnv::ConverterCommandLine& a) {
    RoutineScope routine(QStringLiteral("MontaSelectDados"));
    const QString dateColumn = a.byEmission ? QStringLiteral("av_data_emissao") : QStringLiteral("av_dt_emb");
    Selection s{dateColumn + " >= ? AND " + dateColumn + " <= ?", {Value(RunDate(a.startDate)), Value(RunDate(a.endDate))}};
    if (a.selection.startsWith(QStringLiteral("GRUPO"))) {
        QStringList marks;
        for (db::Recordset rs = cn.Execute(
                 QStringLiteral("SELECT gi_cxpostal, gi_cgc_averba FROM grupo_item WHERE gi_cd_grupo = ?"),
                 {a.selection.mid(5).trimmed()});
             !rs.Eof(); rs.MoveNext()) {
            marks << QStringLiteral("?");
            s.params << Value(rs["gi_cxpostal"].ToString() + rs["gi_cgc_averba"].ToString());
        }
        // A group without members selects nothing.
        s.where += marks.isEmpty() ? QStringLiteral(" AND 1 = 0") : " AND av_cxpostalcgc IN (" + marks.join(", ") + ")";
    } else if (!a.selection.isEmpty()) {
        s.where += QStringLiteral(" AND av_cxpostalcgc = ?");
        s.params << Value(a.mailboxId + a.companyNumber);
    }
    s.where += QStringLiteral(" AND av_tipo_movto <> '5'");
    return s;
}

// PegaDadosSegurado: the insured parties of the selected documents, read in one statement
// and looked up by the document's mailbox and company number. The same statement counts
// the selected documents, client by client, so the selection is read once for both.
class Parties {
public:
    Parties(db::Connection& cn, const Selection& s) {
        RoutineScope routine(QStringLiteral("MontaSelectDados"));
        QSet<QString> counted;
        for (db::Recordset rs = cn.Execute(
                 "SELECT d.av_cxpostal, d.av_cgc, d.documents, p.sg_cxpostal, p.sg_cgc_seguradora, p.sg_fantasia FROM "
                 "(SELECT av_cxpostal, av_cgc, COUNT(*) AS documents FROM averbacao WHERE " + s.where +
                     " GROUP BY av_cxpostal, av_cgc) d LEFT JOIN segurados p ON p.sg_cxpostal = d.av_cxpostal "
                     "AND p.sg_cgc_averbacao = d.av_cgc",
                 s.params);
             !rs.Eof(); rs.MoveNext()) {
            // A client with several segurados rows comes once for each: its documents count once.
            if (const QString group = Exact(rs[0]) + Exact(rs[1]); !counted.contains(group)) {
                counted.insert(group);
                count_ += rs[2].ToInt64();
            }
            if (rs[3].IsNull()) continue;  // no segurados row
            if (const QString key = Key(rs[0], rs[1]); !parties_.contains(key)) parties_.insert(key, Party{rs[4], rs[5]});
        }
    }
    // The number of selected documents.
    qint64 Count() const { return count_; }
    // The party of the document, or null when it has no segurados row.
    const Party* Find(const Value& mailbox, const Value& company) const {
        const auto it = parties_.constFind(Key(mailbox, company));
        return it == parties_.cend() ? nullptr : &it.value();
    }

private:
    static QString Key(const Value& mailbox, const Value& company) {
        return mailbox.ToString() + QChar(0x1f) + company.ToString();
    }
    // A value as its group tells it: a null apart from an empty text.
    static QString Exact(const Value& v) { return v.IsNull() ? QStringLiteral("N") : "T" + v.ToString() + QChar(0x1f); }
    QHash<QString, Party> parties_;
    qint64 count_ = 0;
};

// The silent delivery: into the output folder as ".csv", never over a file of that name.
void MoveReportToTarget(const ReportFile& report, const QString& folder) {
    const QString target = folder + report.NameWithoutPath().chopped(4) + ".csv";
    if (QFileInfo::exists(target)) throw AppError(58, QStringLiteral("O arquivo já existe: ") + target);
    QString why;
    if (!platform::MoveNoReplace(report.Path(), target, &why)) {
        if (QFileInfo::exists(target)) throw AppError(58, QStringLiteral("O arquivo já existe: ") + target);
        throw AppError(75, QStringLiteral("Erro de caminho/arquivo: ") + target + " - " + why);
    }
}

// The interactive delivery: a copy where the user says, replacing a file of that name.
// False when the dialog was cancelled (nothing copied, the report stays in TEMP).
bool SaveFile(const ReportFile& report, bool showBoxes) {
    const std::optional<QString> chosen = platform::SaveFileDialog(SaveDialogRequest());
    if (!chosen || chosen->isEmpty()) return false;
    QString why;
    QFile source(report.Path());
    QSaveFile copy(*chosen);
    if (!source.open(QIODevice::ReadOnly)) why = source.errorString();
    else if (!copy.open(QIODevice::WriteOnly)) why = copy.errorString();
    else {
        char buffer[1 << 16];
        for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;)
            if (copy.write(buffer, n) != n) break;
        if (source.error() != QFileDevice::NoError) why = source.errorString();
        else if (!copy.commit()) why = copy.errorString();
    }
    if (!why.isEmpty()) {
        const QString message = QStringLiteral("Não foi possível salvar o relatório em %1: %2").arg(*chosen, why);
        if (showBoxes) platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Critical);
        throw AppError(75, message);
    }
    source.close();
    QFile::remove(report.Path());
    return true;
}

} // namespace

platform::SaveFileRequest SaveDialogRequest() {
    return {QStringLiteral("Salvar Arquivo Html do Relatório"), QStringLiteral("Relatório Analitico.csv"),
            QStringLiteral("*.csv"), QStringLiteral(".csv"), QString()};
}

void GeraRelat(const cnv::ConverterCommandLine& a, Build build, platform::Progress& progress) {
    const QString problem = cnv::RegionalDateProblem();
    if (!problem.isEmpty()) {
        if (a.silentFlag != "0") cnv::FatalExportError(problem);
        platform::MsgBox(problem, platform::MsgButtons::OK);
        return;
    }
    cnv::CurrentRoutine = QStringLiteral("Principal");
    try {
        cnv::DeleteResultFiles();
        progress.Status(QStringLiteral("Abrindo Banco de dados. Aguarde..."));
        if (!cnv::ConnectWithRetries()) return;
        db::Connection& cn = cnv::CnvConnection();
        const QString dataInicial = RunDate(a.startDate).toString(QStringLiteral("dd/MM/yyyy"));
        const QString dataFinal = RunDate(a.endDate).toString(QStringLiteral("dd/MM/yyyy"));

        ReportFile report;
        report.Create();
        const Selection selection = MontaSelectDados(cn, a);
        const Parties parties(cn, selection);
        const qint64 count = parties.Count();
        if (count == 0) {
            progress.Status(QStringLiteral("dados não encontrados. Aguarde..."));
            if (a.silentFlag == "0")
                platform::MsgBox(QStringLiteral("Não existem registros para essa seleção."), platform::MsgButtons::OK,
                                 platform::MsgIcon::None, QStringLiteral("CnvZiba"));
            else
                cnv::AppendOkLine(QStringLiteral("Não encontrados registros para exportar ."));
            report.Close();
        } else {
            db::Recordset rows;
            {
                RoutineScope routine(QStringLiteral("MontaSelectDados"));
                rows = cn.Execute("SELECT * FROM averbacao WHERE " + selection.where +
                                      " ORDER BY av_cxpostalcgc, av_serie, av_numero",
                                  selection.params);
            }
            progress.Step(0, count);
            progress.Status("Encontrados " + QString::number(count) + " registros. Aguarde...");
            ReportTotals totals(build);
            DocumentReader reader(rows);
            QString previousKey;
            qint64 done = 0;
            for (; !rows.Eof(); rows.MoveNext()) {
                const ReportDocument* document = nullptr;
                {
                    RoutineScope routine(QStringLiteral("CarregaCampos"));
                    document = &reader.Load(build, cnv::DocNumberWidth);
                }
                const QString& key = reader.ClientKey();
                if (!key.isSharedWith(previousKey) && key != previousKey) {
                    const Value mailbox = rows["av_cxpostal"], company = rows["av_cgc"];
                    const Party* party = parties.Find(mailbox, company);
                    if (!previousKey.isEmpty()) report.WriteOutputLine(totals.WriteReportTotals());
                    ReportClient client;
                    {
                        // A party without its segurados row fails here, as its first read would.
                        RoutineScope routine(QStringLiteral("CarregaCamposBasicos"));
                        if (!party) throw db::Error(db::kErrEof, QStringLiteral("Não há registro atual (EOF)."));
                        client = LoadClient(*party, company);
                    }
                    previousKey = key;
                    progress.Status(client.sNomeFantasia);
                    cnv::AppendOkLine("Exportando dados para : " + client.sNomeFantasia + " .");
                    totals.InicializaTotais();
                    report.WriteOutputLine(ReportHeader(build, dataInicial, dataFinal, client, platform::Now()));
                }
                AppendDetailLine(report.Buffer(), build, *document);  // encoded once, into the file's buffer
                report.EndLine();
                totals.AtualizaTotais(*document);
                progress.Step(++done, count);
            }
            report.WriteOutputLine(totals.WriteReportTotals());
            rows.Close();
            report.Close();
            if (a.silentFlag == "1") {
                QString folder = a.outputFolder;
                QString why;
                if (!cnv::CreateFolderPath(folder, &why))
                    throw AppError(76, QStringLiteral("Caminho não encontrado: ") + why);
                MoveReportToTarget(report, folder);
            } else if (!SaveFile(report, a.silentFlag == "0")) {
                // Cancelled: the report stays in TEMP and the run is not reported as exported.
                cn.Close();
                return;
            }
        }
        cn.Close();
        cnv::AppendOkLine("Encontrados " + QString::number(count) + " registros para exportar. Exportados sem erro");
    } catch (const platform::NumberedError& e) {
        cnv::FatalExportError(e.Detail());
    }
}

} // namespace cnvrpt
