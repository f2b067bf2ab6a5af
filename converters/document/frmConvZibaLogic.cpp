#include "frmConvZibaLogic.h"

#include "AppError.h"
#include "ClaimJournal.h"
#include "CnvConfig.h"
#include "CnvState.h"
#include "EndorsementSelection.h"
#include "ExclusiveFile.h"
#include "ExportLog.h"
#include "FaultPoint.h"
#include "MsgBox.h"
#include "OldFiles.h"
#include "ResultFiles.h"
#include "ValueStream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <memory>

namespace cnvdoc {

using cnv::RoutineScope;

namespace {

// The converter's own temporary files: the stamp of AbreArquivoDestino, with the process
// that wrote it (and the older form without it), and ".tmp".
const QStringList kOwnTempFiles{QStringLiteral("????????_??????_*.tmp"), QStringLiteral("????????_??????.tmp")};

QString IdentityText(const DocumentKey& k) {
    QStringList parts;
    for (const platform::Value* v : {&k.cxpostal, &k.cgc, &k.serie, &k.numero, &k.filial, &k.dataEmissao, &k.tipoDocto})
        parts << (v->IsNull() ? QStringLiteral("\x01") : v->ToString());
    return parts.join(QChar(0x1f));
}

QDate RunDate(const QString& text) {
    const QDate d = cnv::ParseCommandLineDate(text);
    if (!d.isValid()) throw AppError(13, QStringLiteral("Tipos incompatíveis: data inválida \"%1\"").arg(text));
    return d;
}

// The run's connection closed and opened again: a fresh session, whatever became of the
// old one (an open transaction is rolled back by the server).
void ReopenRunConnection() {
    db::Connection& cn = cnv::CnvConnection();
    const QString connection = cn.ConnectionString();
    cn.Close();
    cn.Open(connection);
}

class DocumentExportRun {
public:
    DocumentExportRun(const cnv::ConverterCommandLine& a, const DocumentLayout& layout, platform::Progress& progress)
        : a_(a), layout_(layout), progress_(progress) {}

    void Run();

private:
    bool Pass(bool& reselected);
    void MarkWritten(ExportedDocuments& exported);
    void CommitMarks(ExportedDocuments& exported);
    void SettleAtStart();
    // After a failure: the pass is settled on a fresh connection. Returns a text when its
    // claims could not be given back (the journal then stays for the next run).
    QString SettleAfterFailure();
    [[noreturn]] void Fail(QString detail);
    bool VerSeDocJaExiste(const DocumentKey& document) const;
    SelectionArgs Args() const;

    const cnv::ConverterCommandLine& a_;
    const DocumentLayout& layout_;
    platform::Progress& progress_;
    std::unique_ptr<EndorsementSelection> selection_;
    InterchangeFile file_;
    ClaimJournal journal_;
    // Documents written in this run whose mark found no row: they are selected again and
    // are not written a second time.
    QSet<QString> unmarked_;
    bool automaticKind1_ = false;
    QString unsettled_;  // why a pass could not be settled after its marks failed
};

SelectionArgs DocumentExportRun::Args() const {
    RoutineScope routine(QStringLiteral("MontaSelectDados"));
    return {a_.kind, RunDate(a_.startDate), RunDate(a_.endDate), a_.selection, a_.mailboxId, a_.companyNumber,
            a_.byEmission, cnv::AutoMarker == "AUTO"};
}

void DocumentExportRun::Run() {
    try {
        LogDebug(QStringList{a_.kind, a_.startDate, a_.endDate, a_.selection, a_.outputFolder, a_.mailboxId,
                             a_.companyNumber, a_.silentFlag, a_.byEmission ? QStringLiteral("T") : QStringLiteral("F")}
                     .join(','));
        const QString problem = cnv::RegionalDateProblem();
        if (!problem.isEmpty()) {
            if (a_.silentFlag != "0") cnv::FatalExportError(problem);
            platform::MsgBox(problem, platform::MsgButtons::OK);
            return;
        }
        cnv::CurrentRoutine = QStringLiteral("Principal");
        cnv::DeleteResultFiles();
        if (!a_.outputFolderIsText)
            cnv::FatalExportError(QStringLiteral("Nome de pasta de destino inválido: ") + a_.outputFolder);
        if (cnv::OutputFolder.isEmpty())
            cnv::FatalExportError(QStringLiteral("Pasta de destino dos arquivos não informada."));
        if (!QFileInfo(cnv::OutputFolder).isDir())
            cnv::FatalExportError(QStringLiteral("Não foi possível criar a pasta de destino: ") + cnv::OutputFolder);
        progress_.Status(QStringLiteral("Abrindo Banco de dados. Aguarde..."));
        LogDebug(QStringLiteral("Abrindo banco de dados.Aguarde..."));
        if (!cnv::ConnectWithRetries()) return;
        SettleAtStart();

        automaticKind1_ = a_.kind == "1" && cnv::AutoMarker == "AUTO";
        selection_ = std::make_unique<EndorsementSelection>(cnv::CnvConnection(), layout_);
        selection_->SetLastMarkOk(false);
        bool reselected = false;
        while (Pass(reselected)) {
        }
        selection_.reset();

        cnv::CnvConnection().Close();
        LogDebug(QStringLiteral("Eliminando arqs tmp com mais de 2 dias..."));
        for (const QString& pattern : kOwnTempFiles)
            DeleteFilesOlderThan(2, QFileInfo(cnv::OutputFolder).absoluteFilePath(), pattern, cnv::HeldByLiveRun);
        LogDebug(QStringLiteral("Processo encerrado."));
    } catch (const platform::NumberedError& e) {
        Fail(e.Detail());
    } catch (const cnv::ExportEnded&) {
        // err_exp.txt is written; what the pass left is settled all the same.
        SettleAfterFailure();
        throw;
    }
}

void DocumentExportRun::SettleAtStart() {
    // A pass that another run left unsettled is settled before anything is claimed, so
    // that its documents are either in its file or claimable again.
    QList<Settlement> done;
    const QStringList problems = SettleAbandonedJournals(cnv::CnvConnection(), &done);
    for (const Settlement& s : done) {
        if (!s.finalName.isEmpty()) LogExported(s.finalName);
        if (!s.removedTemp.isEmpty()) LogDebug(QStringLiteral("Removido arquivo incompleto: ") + s.removedTemp);
    }
    if (!problems.isEmpty())
        cnv::FatalExportError(QStringLiteral("Exportação interrompida não resolvida: ") + problems.join("; "));
}

QString DocumentExportRun::SettleAfterFailure() {
    if (selection_) {
        selection_->CloseRows();
        // A claim still running ends first: what it claimed is given back with the rest.
        selection_->AbandonClaim();
    }
    if (!journal_.IsOpen()) {
        // Nothing claimed yet: the temporary file is only a file.
        file_.Discard();
        return {};
    }
    file_.Abandon();
    const QString path = journal_.Release();
    try {
        ReopenRunConnection();
        const Settlement s = SettleJournal(path, cnv::CnvConnection());
        if (!s.finalName.isEmpty()) LogExported(s.finalName);
        return {};
    } catch (const platform::NumberedError& e) {
        return e.Detail();
    }
}

void DocumentExportRun::Fail(QString detail) {
    QString notGivenBack = SettleAfterFailure();
    if (notGivenBack.isEmpty()) notGivenBack = unsettled_;
    if (!notGivenBack.isEmpty())
        detail += QStringLiteral(" (os documentos reservados não foram liberados: ") + notGivenBack + ")";
    cnv::FatalExportError(detail);
}

bool DocumentExportRun::Pass(bool& reselected) {
    EndorsementSelection& selection = *selection_;
    LogDebug(QStringLiteral("Criando arquivo temporário. Aguarde..."));
    if (!reselected) journal_.Begin(cnv::AutoMarker == "AUTO");
    {
        RoutineScope routine(QStringLiteral("AbreArquivoDestino"));
        const QString temp = TempFileName(cnv::OutputFolder, QDateTime::currentDateTime(), QCoreApplication::applicationPid());
        journal_.NoteFile(temp);
        file_.Open(temp);
    }
    progress_.Status(QStringLiteral("Selecionando dados. Aguarde..."));
    const SelectionArgs args = Args();
    if (!reselected) selection.MontaSelectDados(args, journal_);
    cnv::FaultPoint("claimed");
    db::Recordset& rows = selection.Rows();

    if (selection.RowCount() == 0) {
        selection.CloseRows();
        progress_.Status(QStringLiteral("dados não encontrados. Aguarde..."));
        const QString none = QStringLiteral("Não existem registros para essa seleção.");
        if (a_.silentFlag == "0")
            platform::MsgBox(none, platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("CnvZiba"));
        else
            LogDebug(none);
        // The pass's file stays, empty, for the clean-up of old temporary files; it
        // claimed nothing.
        file_.Abandon();
        journal_.Drop();
        return false;
    }

    const qint64 count = selection.RowCount();
    progress_.Step(0, count);
    const QString found = QStringLiteral("Encontrados ") + QString::number(count) + " registros. Aguarde...";
    progress_.Status(found);
    LogDebug(found);
    {
        RoutineScope routine(QStringLiteral("GeraSegmentoUNB"));
        file_.WriteOutputLine(Record000(QDateTime::currentDateTime()));
    }
    cnv::CurrentRoutine = QStringLiteral("Principal");

    auto countLine = [](qint64 n) {
        LogDebug(QStringLiteral("Exportados:  ") + QString::number(n) + QStringLiteral(", com sucesso."));
    };
    QString previousKey;
    qint64 keyCount = 0, written = 0, progress = 0;
    ExportedDocuments exported;
    const DocumentReader reader(rows, layout_);
    for (; !rows.Eof(); rows.MoveNext(), progress_.Step(++progress, count)) {
        if (!selection.OwnsCurrentRow()) continue;  // another run's claim
        DocumentFields d;
        {
            RoutineScope routine(QStringLiteral("CarregaCampos"));
            d = reader.Load(cnv::DocNumberWidth);
        }
        if (VerSeDocJaExiste(d.id)) continue;
        if (written == 0 || d.key != previousKey) {
            if (written > 0) countLine(keyCount);
            keyCount = 1;
            previousKey = d.key;
            if (selection.PegaDadosSegurado()) {
                PartyFields party;
                {
                    RoutineScope routine(QStringLiteral("CarregaCamposBasicos"));
                    party = LoadPartyFields(selection.Party(), rows);
                }
                progress_.Status(party.fantasy);
                LogInsuredParty(party.fantasy);
                RoutineScope routine(QStringLiteral("GeraSegmento037"));
                file_.WriteOutputLine(Record037(party, d, cnv::DocNumberWidth));
            }
        } else {
            ++keyCount;
        }
        {
            RoutineScope routine(QStringLiteral("GeraSegmento038"));
            file_.WriteOutputLine(Record038(d, layout_, cnv::DocNumberWidth));
        }
        if (automaticKind1_) exported.Add(d.id);
        ++written;
    }
    selection.CloseRows();
    // The claim is in the database before the pass goes on to its file's end and marks.
    selection.FinishClaim();

    if (written == 0) {
        // Only documents already written in this run: the passes end here, and what the
        // pass claimed (nothing new) is given back.
        file_.Discard();
        SettleJournal(journal_.Release(), cnv::CnvConnection());
        return false;
    }
    countLine(keyCount);
    {
        RoutineScope routine(QStringLiteral("FechaArquivoDestino"));
        file_.Complete();
        journal_.NoteComplete();
    }
    cnv::FaultPoint("written");

    CommitMarks(exported);

    if (automaticKind1_) {
        exported.Clear();
        if (!selection.LastMarkOk()) return false;
        journal_.Begin(true);
        selection.MontaSelectDados(args, journal_);
        reselected = true;
        if (selection.RowCount() == 0) {
            journal_.Drop();
            return false;
        }
        return true;
    }
    return false;
}

void DocumentExportRun::CommitMarks(ExportedDocuments& exported) {
    db::Connection& cn = cnv::CnvConnection();
    QString final;
    try {
        cn.BeginWriteTrans();
        if (automaticKind1_) {
            LogDebug(QStringLiteral("Alterando status para S"));
            {
                RoutineScope routine(QStringLiteral("MarkDocumentExported"));
                MarkWritten(exported);
            }
            LogDebug(QStringLiteral("ALTERADO"));
        } else {
            selection_->AcertaStatusMovimento();
        }
        cnv::FaultPoint("marking");
        cn.CommitTrans();
    } catch (const db::Error& e) {
        // Whether the marks are in the database is not known here (the answer to the
        // commit may be what was lost): a fresh session looks.
        const QString path = journal_.Release();
        file_.Abandon();
        Settlement s;
        try {
            ReopenRunConnection();
            s = SettleJournal(path, cn);
        } catch (const platform::NumberedError& settling) {
            unsettled_ = settling.Detail();
            throw e;
        }
        if (!s.committed) throw;
        // The marks were committed: the pass is complete, its file has its final name.
        LogDebug(QStringLiteral("A conexão foi perdida depois da confirmação das marcas: ") + e.Detail());
        if (!s.finalName.isEmpty()) LogExported(s.finalName);
        return;
    }
    cnv::FaultPoint("committed");
    journal_.NoteCommitted();
    {
        RoutineScope routine(QStringLiteral("FechaArquivoDestino"));
        final = file_.Finish();
        LogExported(final);
    }
    cnv::FaultPoint("renamed");
    journal_.Drop();
}

void DocumentExportRun::MarkWritten(ExportedDocuments& exported) {
    EndorsementSelection& selection = *selection_;
    db::Connection& cn = cnv::CnvConnection();
    const bool batches = selection.MarksInBatches();
    QList<DocumentKey> batch;
    auto noteMark = [&](const DocumentKey& k, bool changed) {
        if (!changed) unmarked_.insert(IdentityText(k));
    };
    auto markFirst = [&](const DocumentKey& k) {
        // Marked alone and last: its mark decides whether the run selects again.
        const bool changed = selection.MarkDocumentExported(k);
        noteMark(k, changed);
        selection.SetLastMarkOk(changed);
    };
    QList<DocumentKey> unmarked;
    qint64 nullKeyed = 0;
    if (const DocumentKey* first = exported.First();
        first && selection.MarkClaimsExported(exported.Count(), *first, &unmarked, &nullKeyed)) {
        for (const DocumentKey& k : unmarked) noteMark(k, false);
        if (nullKeyed > 0)
            exported.ForEachFirstLast([&](const DocumentKey& k, bool firstWritten) {
                if (!firstWritten && EndorsementSelection::HasNullKeyColumn(k))
                    noteMark(k, selection.MarkDocumentExported(k));
            });
        markFirst(*first);
        return;
    }
    auto flush = [&] {
        if (batch.isEmpty()) return;
        QList<bool> changed;
        try {
            changed = selection.MarkDocumentsExported(batch);
        } catch (const db::Error&) {
            // The batch again, one document at a time: the one that fails fails the run.
            // (A failing statement leaves the transaction as it was: the db layer keeps
            // each statement of a transaction to a savepoint of its own.)
            if (!cn.IsOpen()) throw;
            changed.clear();
            for (const DocumentKey& k : batch) changed << selection.MarkDocumentExported(k);
        }
        for (qsizetype i = 0; i < batch.size(); ++i) noteMark(batch[i], changed[i]);
        batch.clear();
    };
    exported.ForEachFirstLast([&](const DocumentKey& k, bool firstWritten) {
        if (firstWritten) {
            flush();
            markFirst(k);
        } else if (!batches || EndorsementSelection::HasNullKeyColumn(k)) {
            noteMark(k, selection.MarkDocumentExported(k));
        } else {
            batch << k;
            if (batch.size() >= kMarkBatchSize) flush();
        }
    });
    flush();
}

bool DocumentExportRun::VerSeDocJaExiste(const DocumentKey& document) const {
    RoutineScope routine(QStringLiteral("VerSeDocJaExiste"));
    return automaticKind1_ && unmarked_.contains(IdentityText(document));
}

} // namespace

void GeraZiba(const cnv::ConverterCommandLine& args, const DocumentLayout& layout, platform::Progress& progress) {
    DocumentExportRun(args, layout, progress).Run();
}

} // namespace cnvdoc
