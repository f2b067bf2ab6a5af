/*
 * Builds the manual export window and turns its controls into one command line for an external
 * converter. Form_Load fills the saved folder, the converters found, the default period and the
 * insured parties, and sets complete_ as its last step; Form_Activate closes a window whose
 * loading did not get that far. On export, ReadChoices copies the controls into an ExportChoices,
 * PlanExport checks it against lists_ and gives either a refusal or a program with arguments, and
 * RunDisabled runs that. The party and group choices travel as list indexes, so lists_ and the
 * combo boxes must be filled together and keep the same order.
 */
#include "frmAvExport2.h"

#include "ControlEvents.h"
#include "EndorsementSearch.h"
#include "ExportCommand.h"
#include "Globals.h"
#include "MsgBox.h"
#include "FolderPicker.h"
#include "NumberedError.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Regional.h"
#include "Shell.h"
#include "UserRights.h"
#include "ExportWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using mainwin::InsuredRestriction;

namespace reports {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The one opener shared by every instance of the window. Being a local static, it is constructed
// on the first call, so it can be plugged before any window exists; until then it is empty and
// ssConsulta_Click does nothing.
std::function<void(QWidget*)>& RequestQueryOpener() {
    static std::function<void(QWidget*)> opener;
    return opener;
}

} // namespace

void frmAvExport2::SetRequestQueryOpener(std::function<void(QWidget* owner)> opener) {
    RequestQueryOpener() = std::move(opener);
}

// Creates and wires the controls without touching the database, which waits for Form_Load. today_
// is set here so that SetToday can still replace it between construction and loading.
frmAvExport2::frmAvExport2(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmAvExport2");
    SetCaption(QString::fromUtf8("Exportação"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    today_ = QDate::currentDate();

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* periodo = new QGroupBox(QString::fromUtf8("Período"), this);
    auto* pl = new QGridLayout(periodo);
    // Qt makes radio buttons exclusive among those with the same parent. Each set of options
    // therefore gets its own group box as parent; moving two sets into one box would let a date
    // criterion uncheck a document option.
    optDtEmb = MakeOption(periodo, "optDtEmb", "Embarque");
    optDtEmissao = MakeOption(periodo, "optDtEmissao", QString::fromUtf8("Emissão"));
    optDtInclusao = MakeOption(periodo, "optDtInclusao", QString::fromUtf8("Inclusãoão"));
    pl->addWidget(optDtEmb, 0, 0);
    pl->addWidget(optDtEmissao, 0, 1);
    pl->addWidget(optDtInclusao, 0, 2);
    txDtIni = MakeDateBox(periodo, "txDtIni");
    txDtFin = MakeDateBox(periodo, "txDtFin");
    pl->addWidget(new QLabel("Data Inicial:", periodo), 1, 0);
    pl->addWidget(txDtIni, 1, 1, 1, 2);
    pl->addWidget(new QLabel("Data Final:", periodo), 2, 0);
    pl->addWidget(txDtFin, 2, 1, 1, 2);
    top->addWidget(periodo);

    auto* docs = new QGroupBox("Documentos:", this);
    auto* dl = new QVBoxLayout(docs);
    optNExp = MakeOption(docs, "optNExp", QString::fromUtf8("Não Exportados"));
    Option2 = MakeOption(docs, "Option2", "Todos");
    dl->addWidget(optNExp);
    dl->addWidget(Option2);
    top->addWidget(docs);
    root->addLayout(top);

    auto* dest = new QGroupBox(this);
    auto* gl = new QGridLayout(dest);
    gl->addWidget(new QLabel("Pasta destino:", dest), 0, 0);
    txDest = new QLineEdit(dest);
    txDest->setObjectName("txDest");
    txDest->setMinimumWidth(320);
    gl->addWidget(txDest, 0, 1, 1, 3);
    Command1 = new QPushButton("...", dest);
    Command1->setObjectName("Command1");
    Command1->setFixedWidth(30);
    gl->addWidget(Command1, 0, 4);
    gl->addWidget(new QLabel("Conversor:", dest), 1, 0);
    cbConv = new QComboBox(dest);
    cbConv->setObjectName("cbConv");
    gl->addWidget(cbConv, 1, 1, 1, 3);
    gl->addWidget(new QLabel("Configura Acesso a Banco:", dest), 2, 0, 1, 3, Qt::AlignRight);
    cmdCnfBanco = new QPushButton("...", dest);
    cmdCnfBanco->setObjectName("cmdCnfBanco");
    cmdCnfBanco->setFixedWidth(30);
    gl->addWidget(cmdCnfBanco, 2, 4);
    options_ = MakePartyOptions(dest);
    // These members point to the same widgets that options_ holds, so a change through either is
    // seen by both.
    optTodos = options_.all;
    optSelecionar = options_.one;
    optGrupo = options_.group;
    cbCli = options_.parties;
    cbxGrupo = options_.groups;
    gl->addWidget(optTodos, 3, 1);
    gl->addWidget(optSelecionar, 3, 2);
    gl->addWidget(optGrupo, 3, 3);
    gl->addWidget(cbCli, 4, 1, 1, 3);
    gl->addWidget(cbxGrupo, 5, 1, 1, 3);
    cbxGrupo->setEnabled(false);
    // Hidden lists kept parallel to cbCli and cbxGrupo: an entry added to or removed from a combo
    // box needs the same change here.
    cbxCGC = new QListWidget(this);
    cbxCGC->setObjectName("cbxCGC");
    cbxCGC->hide();
    cbxCodGrupo = new QListWidget(this);
    cbxCodGrupo->setObjectName("cbxCodGrupo");
    cbxCodGrupo->hide();
    root->addWidget(dest);

    fraNumero = new QGroupBox(QString::fromUtf8("Campo Número"), this);
    auto* nl = new QVBoxLayout(fraNumero);
    opt9pos = MakeOption(fraNumero, "opt9pos", QString::fromUtf8("Gerar arquivo com 9 posições"));
    opt6pos = MakeOption(fraNumero, "opt6pos", QString::fromUtf8("Gerar arquivo com 6 posições"));
    nl->addWidget(opt9pos);
    nl->addWidget(opt6pos);
    opt9pos->setChecked(true);
    // A hidden radio button keeps its checked state, so this pair still carries the number width:
    // cbConv_FocusChanged and cLimpar_Click set it and ReadChoices reads opt6pos.
    fraNumero->hide();

    auto* buttons = new QHBoxLayout;
    ssConsulta = new QPushButton("Consulta", this);
    ssConsulta->setObjectName("ssConsulta");
    ssConsulta->setToolTip("Consulta");
    ssConsulta->hide();
    cLimpar = new QPushButton("Exportar", this);
    cLimpar->setObjectName("cLimpar");
    cLimpar->setToolTip("Exportar");
    cFechar = new QPushButton("Fechar", this);
    cFechar->setObjectName("cFechar");
    cFechar->setToolTip("Fechar");
    buttons->addStretch();
    buttons->addWidget(ssConsulta);
    buttons->addWidget(cLimpar);
    buttons->addWidget(cFechar);
    root->addLayout(buttons);

    pnlAguarde = MakeWaitPanel(this, QString::fromUtf8("Aguarde. Exportando..."));

    // setChecked does not emit clicked, so these defaults run none of the handlers connected
    // below.
    optDtEmb->setChecked(true);
    optTodos->setChecked(true);
    Option2->setChecked(true);

    connect(optSelecionar, &QRadioButton::clicked, this, &frmAvExport2::optSelecionar_Click);
    connect(optGrupo, &QRadioButton::clicked, this, &frmAvExport2::optGrupo_Click);
    connect(cLimpar, &QPushButton::clicked, this, &frmAvExport2::cLimpar_Click);
    connect(cmdCnfBanco, &QPushButton::clicked, this, &frmAvExport2::cmdCnfBanco_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAvExport2::Command1_Click);
    connect(ssConsulta, &QPushButton::clicked, this, &frmAvExport2::ssConsulta_Click);
    connect(cFechar, &QPushButton::clicked, this, [this] { Unload(); });
    // QComboBox has no signal for gaining or losing the focus, so eventFilter watches for it.
    cbConv->installEventFilter(this);
}

// The event is only observed: it goes on to the base class in every case, so the combo box still
// handles its own focus change.
bool frmAvExport2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbConv && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        cbConv_FocusChanged();
    return platform::Form::eventFilter(watched, event);
}

void frmAvExport2::Form_Load() {
    adjustSize();
    setFixedSize(sizeHint());
    // The panel is placed by hand, so this must follow the fixing of the window size. In a window
    // of 600 by 400 it starts at 100, 133 and measures 400 by 100.
    pnlAguarde->setGeometry(width() / 6, height() / 3, width() * 2 / 3, height() / 4);
    CenterOnScreen();
    try {
        const ExportSettings saved = LoadExportSettings(MainConnection);
        txDest->setText(saved.folder);  // kept with "/", the separator of the paths here
        Option2->setChecked(true);
        opt9pos->setChecked(true);
        const QStringList programs = exportcmd::ExportPrograms();
        cbConv->clear();
        if (programs.isEmpty()) {
            // Leaving here keeps complete_ false, so after the message Form_Activate closes the
            // window.
            MsgBox(QString::fromUtf8(kNoConverterMessage));
            return;
        }
        for (const QString& p : programs) cbConv->addItem(p);
        // The first addItem made entry 0 current by itself. When the saved converter is not among
        // the programs, indexOf gives -1, which clears that selection, and the user must choose
        // rather than run whichever program came first.
        cbConv->setCurrentIndex(static_cast<int>(programs.indexOf(saved.converter.trimmed())));
        // The window opens on the month before today's, as the endorsement search does.
        const endorsements::Period period = endorsements::DefaultPeriod(today_);
        txDtIni->SetText(period.first.toString("dd/MM/yyyy"));
        txDtFin->SetText(period.last.toString("dd/MM/yyyy"));
        // This call reports its own errors and returns normally, so a failure to load the parties
        // still leaves the window open, with the message shown.
        RefreshListaDeTransp();
        options_.OfferOwnPartiesOnly(schema::UserRestricted(InsuredRestriction, CurrentUser));
        complete_ = true;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8("Erro no processo de exportação. ") + platform::ErrorText(e));
    }
}

void frmAvExport2::Form_Activate() {
    if (!complete_) {
        // Unload is put off until control is back in the event loop, so the window is not closed
        // from within its own activation.
        QTimer::singleShot(0, this, [this] { Unload(); });
        return;
    }
    optNExp->setChecked(true);
}

void frmAvExport2::RefreshListaDeTransp() {
    // Emptied first, so a failing query cannot leave entries of an earlier load in lists_. Groups
    // are asked for only when at least one party is visible.
    lists_ = {};
    try {
        lists_.parties = VisibleParties(MainConnection, CurrentUser, InsuredRestriction);
        if (!lists_.parties.isEmpty()) lists_.groups = VisibleGroups(MainConnection, CurrentUser, InsuredRestriction);
        FillPartyLists(lists_, cbCli, cbxCGC, cbxGrupo, cbxCodGrupo, true);
    } catch (const std::exception& e) {
        MsgBox("Erro ao carregar nomes das transportadoras. " + platform::ErrorText(e));
    }
}



void frmAvExport2::cbConv_FocusChanged() {
    (SixDigitConverter(cbConv->currentText()) ? opt6pos : opt9pos)->setChecked(true);
}

// Takes the controls as they stand, with the dates still as typed text; judging them is left to
// PlanExport. Inclusion is the criterion when neither of the other two options is checked. An
// unselected converter becomes an empty string, and an unselected party or group stays -1.
ExportChoices frmAvExport2::ReadChoices() const {
    ExportChoices c;
    c.criterion = optDtEmb->isChecked()       ? DateCriterion::Shipment
                  : optDtEmissao->isChecked() ? DateCriterion::Emission
                                              : DateCriterion::Inclusion;
    c.start = txDtIni->Text();
    c.end = txDtFin->Text();
    c.notExported = optNExp->isChecked();
    c.folder = txDest->text();
    c.converter = cbConv->currentIndex() >= 0 ? cbConv->currentText() : QString();
    c.choice = options_.Choice();
    c.party = cbCli->currentIndex();
    c.group = cbxGrupo->currentIndex();
    c.restricted = schema::UserRestricted(InsuredRestriction, CurrentUser);
    c.widthSix = opt6pos->isChecked();
    return c;
}

void frmAvExport2::RunDisabled(const QString& program, const QStringList& arguments) {
    RunUnderWaitPanel(this, pnlAguarde, program, arguments);
}

void frmAvExport2::cLimpar_Click() {
    // One snapshot serves both plans, so the answer to the question is applied to exactly the
    // choices that raised it. The first plan may ask about six digits; "no" ends the export with
    // nothing run, "yes" plans again with the answer passed in, and that second plan can still be
    // refused below.
    const ExportChoices choices = ReadChoices();
    ExportPlan plan = PlanExport(choices, lists_);
    if (plan.askSixDigits) {
        if (MsgBox(QString::fromUtf8(kSixDigitQuestion), MsgButtons::YesNo, MsgIcon::None,
                   QString::fromUtf8(kSixDigitTitle)) != platform::vbYes)
            return;
        plan = PlanExport(choices, lists_, true);
    }
    if (!plan.refusal.isEmpty()) {
        ShowRefusal(plan.refusal, plan.focus, txDtIni, txDtFin);
        return;
    }
    (plan.widthSix ? opt6pos : opt9pos)->setChecked(true);
    try {
        RunDisabled(plan.program, plan.arguments);
        // Reached only when the run raised nothing, so a failed export leaves the saved folder and
        // converter as they were. An empty folder is not saved over the earlier one. A failure of
        // the saving itself is also reported by the handlers below.
        if (!choices.folder.isEmpty()) SaveExportSettings(MainConnection, choices.folder, &choices.converter);
    } catch (const ShellError& e) {
        MsgBox(QString::fromUtf8("Erro ao exportar. Erro número: ") + QString::number(e.Number()) + " ." + e.Text());
    } catch (const platform::NumberedError& e) {
        MsgBox(QString::fromUtf8("Erro ao exportar. Erro número: ") + QString::number(e.Number()) + " ." + e.Text());
    } catch (const std::exception& e) {
        // A plain exception carries no number, so the message shows a fixed 0 in the same form as
        // the two above.
        MsgBox(QString::fromUtf8("Erro ao exportar. Erro número: 0 .") + platform::ErrorText(e));
    }
}

void frmAvExport2::cmdCnfBanco_Click() {
    const QString name = DbSetupProgram(cbConv->currentIndex() >= 0 ? cbConv->currentText() : QString());
    try {
        // Raised here so that a converter with no setup program ends in the same handler, and the
        // same DbSetupFailure text, as a program that fails to start.
        if (name.isEmpty()) throw ShellError(QString::fromUtf8("Arquivo não encontrado"));
        RunDisabled(platform::AppFolder() + "/" + name, {"CFG"});
    } catch (const ShellError& e) {
        MsgBox(DbSetupFailure(name, e.Number(), e.Text()));
    }
}

void frmAvExport2::Command1_Click() {
    // Without a chosen path the folder already typed is kept.
    if (const auto path = platform::PickFolder(this, QString(), txDest->text())) txDest->setText(*path);
}

void frmAvExport2::ssConsulta_Click() {
    if (RequestQueryOpener()) RequestQueryOpener()(this);
}

} // namespace reports
