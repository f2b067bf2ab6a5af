#include "frmConvZiba.h"

#include "AppError.h"
#include "CnvConfig.h"
#include "CnvState.h"
#include "EndorsementSelection.h"
#include "ExportLog.h"
#include "MsgBox.h"
#include "OldFiles.h"
#include "ResultFiles.h"
#include "ValueStream.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace cnvdoc {

using cnv::RoutineScope;

namespace {

// The converter's own temporary files: the stamp of AbreArquivoDestino and ".tmp".
const QString kOwnTempFiles = QStringLiteral("????????_??????.tmp");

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

} // namespace

frmConvZiba::frmConvZiba(const DocumentLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), layout_(layout) {
    setObjectName(QStringLiteral("frmConvZiba"));
    setFixedSize(432, 97);
    setStyleSheet(QStringLiteral("#frmConvZiba { background: black; border: 3px solid #00c000; }"));
    auto* title = new QLabel(QStringLiteral("Gerando Arquivos. Aguarde ..."), this);
    title->setStyleSheet(QStringLiteral("color: #80ff80; font: bold italic 14pt Arial;"));
    auto* version = new QLabel(QStringLiteral("10.0"), this);
    version->setStyleSheet(QStringLiteral("color: yellow;"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    lblNomeEmpr = new QLabel(this);
    lblNomeEmpr->setAlignment(Qt::AlignCenter);
    lblNomeEmpr->setStyleSheet(QStringLiteral("background: #404040; color: #80ff80;"));
    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(version, 0, Qt::AlignTop);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 6, 8, 6);
    box->addLayout(top);
    box->addWidget(ProgressBar1);
    box->addWidget(lblNomeEmpr);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    pumpClock_.start();
}

frmConvZiba::~frmConvZiba() = default;

void frmConvZiba::Show(const QString& status) { lblNomeEmpr->setText(status); }

void frmConvZiba::Pump(bool always) {
    if (!always && pumpClock_.elapsed() < 100) return;
    QCoreApplication::processEvents();
    pumpClock_.restart();
}

void frmConvZiba::GeraZiba(const cnv::ConverterCommandLine& a) {
    std::unique_ptr<EndorsementSelection> selection;
    try {
        LogDebug(QStringList{a.kind, a.startDate, a.endDate, a.selection, a.outputFolder, a.mailboxId,
                             a.companyNumber, a.silentFlag, a.byEmission ? QStringLiteral("T") : QStringLiteral("F")}
                     .join(','));
        const QString problem = cnv::RegionalDateProblem();
        if (!problem.isEmpty()) {
            if (a.silentFlag != "0") cnv::FatalExportError(problem);
            platform::MsgBox(problem, platform::MsgButtons::OK);
            return;
        }
        cnv::CurrentRoutine = QStringLiteral("Principal");
        cnv::DeleteResultFiles();
        if (cnv::OutputFolder.isEmpty())
            cnv::FatalExportError(QStringLiteral("Pasta de destino dos arquivos não informada."));
        if (!QFileInfo(cnv::OutputFolder).isDir())
            cnv::FatalExportError(QStringLiteral("Não foi possível criar a pasta de destino: ") + cnv::OutputFolder);
        Show(QStringLiteral("Abrindo Banco de dados. Aguarde..."));
        LogDebug(QStringLiteral("Abrindo banco de dados.Aguarde..."));
        if (!cnv::ConnectWithRetries()) return;

        automaticKind1_ = a.kind == "1" && cnv::AutoMarker == "AUTO";
        unmarked_.clear();
        selection = std::make_unique<EndorsementSelection>(cnv::CnvConnection(), layout_);
        selection->SetLastMarkOk(false);
        bool reselected = false;
        while (Pass(*selection, a, reselected)) {
        }
        selection.reset();

        cnv::CnvConnection().Close();
        LogDebug(QStringLiteral("Eliminando arqs tmp com mais de 2 dias..."));
        cnv::DeleteFilesOlderThan(2, cnv::OutputFolder, kOwnTempFiles);
        LogDebug(QStringLiteral("Processo encerrado."));
    } catch (const platform::NumberedError& e) {
        Cleanup(selection.get());
        cnv::FatalExportError(e.Detail());
    }
}

bool frmConvZiba::Pass(EndorsementSelection& selection, const cnv::ConverterCommandLine& a, bool& reselected) {
    LogDebug(QStringLiteral("Criando arquivo temporário. Aguarde..."));
    {
        RoutineScope routine(QStringLiteral("AbreArquivoDestino"));
        file_.Open(cnv::OutputFolder, QDateTime::currentDateTime());
    }
    Show(QStringLiteral("Selecionando dados. Aguarde..."));
    Pump();
    SelectionArgs args;
    {
        RoutineScope routine(QStringLiteral("MontaSelectDados"));
        args = {a.kind, RunDate(a.startDate), RunDate(a.endDate), a.selection, a.mailboxId, a.companyNumber,
                a.byEmission, cnv::AutoMarker == "AUTO"};
    }
    if (!reselected) selection.MontaSelectDados(args);
    db::Recordset& rows = selection.Rows();

    if (rows.Eof()) {
        Show(QStringLiteral("dados não encontrados. Aguarde..."));
        Pump();
        const QString none = QStringLiteral("Não existem registros para essa seleção.");
        if (a.silentFlag == "0")
            platform::MsgBox(none, platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("CnvZiba"));
        else
            LogDebug(none);
        // The pass's file stays open and empty until the program ends; the clean-up of
        // old temporary files removes it later.
        selection.ForgetClaims();
        return false;
    }

    const qint64 count = selection.RowCount();
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(static_cast<int>(qMin<qint64>(count, INT_MAX)));
    const QString found = QStringLiteral("Encontrados ") + QString::number(count) + " registros. Aguarde...";
    Show(found);
    LogDebug(found);
    Pump();
    ProgressBar1->setMinimum(0);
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
    for (; !rows.Eof(); rows.MoveNext(), ProgressBar1->setValue(static_cast<int>(qMin<qint64>(++progress, INT_MAX))),
                        Pump(false)) {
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
                Show(party.fantasy);
                Pump();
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

    if (written == 0) {
        // Only documents already written in this run: the passes end here.
        file_.Discard();
        selection.ForgetClaims();
        return false;
    }
    countLine(keyCount);
    {
        RoutineScope routine(QStringLiteral("FechaArquivoDestino"));
        pendingDat_ = file_.Close();
        LogExported(pendingDat_);
    }

    if (automaticKind1_) {
        LogDebug(QStringLiteral("Alterando status para S"));
        exported.ForEachFirstLast([&](const DocumentKey& k) {
            if (!selection.MarkDocumentExported(k)) unmarked_.insert(IdentityText(k));
        });
        exported.Clear();
        LogDebug(QStringLiteral("ALTERADO"));
        selection.ForgetClaims();
        pendingDat_.clear();
        if (!selection.LastMarkOk()) return false;
        selection.MontaSelectDados(args);
        reselected = true;
        return !selection.Rows().Eof();
    }
    selection.AcertaStatusMovimento();
    selection.ForgetClaims();
    pendingDat_.clear();
    return false;
}

bool frmConvZiba::VerSeDocJaExiste(const DocumentKey& document) const {
    RoutineScope routine(QStringLiteral("VerSeDocJaExiste"));
    return automaticKind1_ && unmarked_.contains(IdentityText(document));
}

void frmConvZiba::Cleanup(EndorsementSelection* selection) {
    // A failed pass leaves no file: neither its temporary file nor a finished file whose
    // documents could not be marked; its claimed documents get their earlier status back.
    file_.Discard();
    if (!pendingDat_.isEmpty()) QFile::remove(pendingDat_);
    pendingDat_.clear();
    if (selection) {
        selection->CloseRows();
        selection->RestoreClaims();
    }
}

} // namespace cnvdoc
