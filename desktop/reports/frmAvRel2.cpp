/*
 * Collects the choices for a printed endorsement report: kind, totalling, period and whose
 * documents to include. Each radio button's click handler shows, hides or enables other controls,
 * so the kinds and totals share one window and a handler often has to undo what another one did.
 * Hidden combo boxes run parallel to the visible ones and hold the keys at the same positions. On
 * printing, ReadInput copies the controls into a PrintInput, CheckPeriod judges it, and
 * PrintReport draws the report through the shared Cristal object while the caption shows progress.
 */
#include "frmAvRel2.h"

#include "Clock.h"
#include "ControlEvents.h"
#include "EndorsementReports.h"
#include "Globals.h"
#include "MsgBox.h"
#include "Paths.h"
#include "ProgramState.h"
#include "ReportLists.h"
#include "Screen.h"
#include "UserRights.h"
#include "VbEvents.h"

#include <QApplication>
#include <QStyle>

using mainwin::DataSourceName;
using mainwin::InsuredRestriction;

namespace reports {

using platform::MsgBox;
using platform::SetGeometryTwips;

namespace {

// Qt makes radio buttons with the same parent exclusive, so the frame passed as parent decides
// which options switch each other off.
QRadioButton* Option(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                     double height) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    SetGeometryTwips(o, left, top, width, height);
    return o;
}

// Font and palette set on the frame pass down to its children, which is why the constructor later
// gives the buttons and labels their own.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                 double height) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    QFont bold = f->font();
    bold.setBold(true);
    f->setFont(bold);
    QPalette blue = f->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    f->setPalette(blue);
    SetGeometryTwips(f, left, top, width, height);
    return f;
}

QComboBox* Combo(QWidget* parent, const char* name, bool fixedPitch, bool editable, double left, double top,
                 double width, double height) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (fixedPitch) {
        QFont f("Courier New", 8);
        // The hint lets Qt fall back to another fixed-pitch font where Courier New is not
        // installed.
        f.setStyleHint(QFont::Monospace);
        c->setFont(f);
    }
    SetGeometryTwips(c, left, top, width, height);
    return c;
}

platform::MaskedEdit* DateBox(QWidget* parent, const char* name) {
    platform::MaskedEdit* e = platform::NewDateBox(parent, name);
    // Ten characters hold a full date with its separators, such as 31/12/2000.
    e->setMaxLength(10);
    return e;
}

// A plain control's state in the option tables: shown or hidden, enabled or not.
void Show(QWidget* w, bool on) { w->setVisible(on); }
void Enable(QWidget* w, bool on) { w->setEnabled(on); }
// Qt ignores setChecked(false) on the checked button of an exclusive group, so clearing an option
// goes through the platform helper. A check box has no such limit.
void Clear(QRadioButton* o) { platform::SetOptionValue(o, false); }
void Clear(QCheckBox* c) { c->setChecked(false); }

// Runs a handler as the original's error trap did: a failure is shown and the rest of the
// handler skipped.
template <typename F> void Trapped(F f) {
    // Only exceptions derived from std::exception are caught. The caller carries on after the
    // message: if reading the groups fails in Form_Load, the window still opens with the parties
    // already listed.
    try {
        f();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()));
    }
}

} // namespace

// Builds the controls, sets the start state and only then connects the handlers. That order
// matters, because checking an option after it is connected runs its click handler.
frmAvRel2::frmAvRel2(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmAvRel2");
    setWindowTitle("Selecionar por:");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window is wider than its first layout so that every caption shows whole in the
    // program's font: each option is as wide as its caption, the frames as their options.
    setFixedSize(platform::TwipsToPixels(10200), platform::TwipsToPixels(4230));

    Frame2 = Frame(this, "Frame2", "Tipo", 120, 120, 3240, 1485);
    Option4 = Option(Frame2, "Option4", QString::fromUtf8("Relatório Analítico"), 120, 250, 2700, 255);
    opt_estatistico = Option(Frame2, "opt_estatistico", QString::fromUtf8("Relatório Estatistico"), 120, 550, 2700, 255);
    chkResumo = Option(Frame2, "chkResumo", QString::fromUtf8("Relatório Resumo"), 120, 850, 2700, 255);
    optInternacional = Option(Frame2, "optInternacional", "Internacional", 120, 1150, 2700, 255);

    Frame5 = Frame(this, "Frame5", "Totalizar por:", 3480, 120, 6600, 1605);
    chkGeral = Option(Frame5, "chkGeral", "Geral", 120, 200, 2475, 250);
    chkGeralTpDocto = Option(Frame5, "chkGeralTpDocto", "Geral com Tipo Docto.", 120, 480, 2475, 250);
    chkGeralObs = Option(Frame5, "chkGeralObs", QString::fromUtf8("Geral com Observação"), 120, 760, 2475, 250);
    chkOrigem = Option(Frame5, "chkOrigem", "Por Origem /Destino", 120, 1035, 2475, 250);
    optCancelado = Option(Frame5, "optCancelado", QString::fromUtf8("Cancelados Após "), 120, 1320, 2475, 250);
    optRamo = Option(Frame5, "optRamo", "Por Ramo", 2700, 150, 1800, 250);
    opt_outras_taxas = Option(Frame5, "opt_outras_taxas", "Outras Taxas", 2700, 550, 1800, 250);
    optSerie = Option(Frame5, "optSerie", QString::fromUtf8("Por Série"), 2700, 920, 1800, 250);
    OptTranspProp = Option(Frame5, "OptTranspProp", QString::fromUtf8("Transp. Próprio"), 2700, 1300, 1800, 250);
    optCliente = Option(Frame5, "optCliente", "Por Cliente", 4620, 150, 1905, 250);
    OptTpMovto = Option(Frame5, "OptTpMovto", "Por TP. Movto", 4620, 550, 1905, 250);
    OptFilial = Option(Frame5, "OptFilial", "Por Filial", 4620, 920, 1905, 250);
    OptRepetidos = Option(Frame5, "OptRepetidos", "Dctos Repetidos", 4620, 1300, 1905, 250);

    Frame4 = Frame(this, "Frame4", QString::fromUtf8("Período:"), 150, 1920, 3210, 1410);
    optDtEmbarque = Option(Frame4, "optDtEmbarque", "Embarque", 120, 240, 1335, 255);
    optDtEmissao = Option(Frame4, "optDtEmissao", QString::fromUtf8("Emissão"), 1500, 240, 1650, 255);
    QFont labelFont("MS Sans Serif");
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(false);
    lblLabels1 = new QLabel("de :", Frame4);
    lblLabels1->setObjectName("lblLabels(1)");
    lblLabels1->setFont(labelFont);
    SetGeometryTwips(lblLabels1, 120, 600, 900, 300);
    txtDataInicial = DateBox(Frame4, "txtDataInicial");
    SetGeometryTwips(txtDataInicial, 1080, 600, 1250, 300);
    lblLabels0 = new QLabel(QString::fromUtf8("até :"), Frame4);
    lblLabels0->setObjectName("lblLabels(0)");
    lblLabels0->setFont(labelFont);
    SetGeometryTwips(lblLabels0, 120, 1000, 900, 300);
    txtDataFinal = DateBox(Frame4, "txtDataFinal");
    SetGeometryTwips(txtDataFinal, 1080, 1000, 1250, 300);

    fraSelecao = Frame(this, "fraSelecao", QString::fromUtf8("Seleção do Segurado"), 3480, 1920, 6600, 1455);
    // All six options of this frame form one exclusive group, although the national and
    // international kinds each show only some of them. Checking optTodos2 therefore unchecks
    // optTodos, optSelecionar and optGrupo.
    optTodos = Option(fraSelecao, "optTodos", "Todos", 210, 420, 975, 255);
    optSelecionar = Option(fraSelecao, "optSelecionar", "Segurados", 1560, 420, 1395, 255);
    optGrupo = Option(fraSelecao, "optGrupo", "Grupo", 3000, 420, 1275, 255);
    // Takes exactly the place of optTodos, and optInternacional_Click raises it to the top.
    optTodos2 = Option(fraSelecao, "optTodos2", "Todos", 210, 420, 975, 255);
    optDespachante = Option(fraSelecao, "optDespachante", "Despachante", 1200, 420, 1590, 255);
    optImportador = Option(fraSelecao, "optImportador", "Importador", 2880, 420, 1410, 255);
    chkDespachante = new QCheckBox("Por Despachante", fraSelecao);
    chkDespachante->setObjectName("chkDespachante");
    SetGeometryTwips(chkDespachante, 4400, 360, 1950, 375);
    chkCGC = new QCheckBox("Agrupa por CNPJ", fraSelecao);
    chkCGC->setObjectName("chkCGC");
    SetGeometryTwips(chkCGC, 240, 840, 1695, 255);
    cbxCliente = Combo(fraSelecao, "cbxCliente", true, false, 2400, 840, 2895, 330);
    cbxGrupo = Combo(fraSelecao, "cbxGrupo", true, false, 2760, 840, 2775, 330);
    cbxCliente2 = Combo(fraSelecao, "cbxCliente2", false, false, 2400, 120, 1095, 315);
    cbxDespImp = Combo(fraSelecao, "cbxDespImp", false, true, 2160, 840, 3375, 315);
    // This list and cbxCGC stay hidden. They only carry the group codes and the insured parties'
    // keys that belong to the visible entries.
    cbxCodGrupo = Combo(this, "cbxCodGrupo", false, false, 120, 3600, 1245, 315);
    cbxCGC = Combo(this, "cbxCGC", false, false, 2880, 3600, 2445, 315);

    cmdPrint = new QPushButton(this);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdPrint->setIconSize(QSize(32, 32));
    cmdPrint->setToolTip("Imprimir");
    SetGeometryTwips(cmdPrint, 8400, 3480, 765, 645);
    cmdCancela = new QPushButton(this);
    cmdCancela->setObjectName("cmdCancela");
    cmdCancela->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdCancela->setIconSize(QSize(32, 32));
    cmdCancela->setToolTip("Sair");
    SetGeometryTwips(cmdCancela, 9360, 3480, 765, 645);

    // The frames' captions are bold and blue, their options and check boxes are not.
    QFont plain = font();
    plain.setBold(false);
    QPalette black = palette();
    // The colour looks unchanged, but setting it marks the role as explicitly chosen, so it wins
    // over the blue inherited from the frame.
    black.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    for (QGroupBox* frame : {Frame2, Frame5, Frame4, fraSelecao})
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            b->setFont(plain);
            b->setPalette(black);
        }
    for (QLabel* l : {lblLabels0, lblLabels1}) l->setPalette(black);

    // Start state.
    Option4->setChecked(true);
    chkGeral->setChecked(true);
    optDtEmbarque->setChecked(true);
    // Checked while hidden, so at the start none of the national choices is selected and ReadInput
    // reports InsuredChoice::Hidden until the user picks one.
    optTodos2->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{OptTranspProp, optTodos2, optDespachante, optImportador,
                                                       chkDespachante, chkCGC, cbxCliente, cbxGrupo, cbxCliente2,
                                                       cbxDespImp, cbxCodGrupo, cbxCGC})
        w->hide();
    // These totals belong to the summary, and chkResumo_Click enables the four options. The group
    // list is enabled by optGrupo_Click.
    for (QWidget* w : std::initializer_list<QWidget*>{optCliente, OptTpMovto, OptFilial, OptRepetidos, cbxGrupo})
        w->setEnabled(false);
    // The international kind can't be chosen while IsAccess is set.
    optInternacional->setEnabled(!IsAccess);

    using platform::OnOptionClick;
    // Handlers that touch several controls or read the database are wrapped in Trapped, so a
    // failure ends in a message instead of leaving the event handler as an exception.
    OnOptionClick(Option4, this, [this] { Trapped([this] { Option4_Click(); }); });
    OnOptionClick(opt_estatistico, this, [this] { Trapped([this] { opt_estatistico_Click(); }); });
    OnOptionClick(chkResumo, this, [this] { Trapped([this] { chkResumo_Click(); }); });
    OnOptionClick(optInternacional, this, [this] { Trapped([this] { optInternacional_Click(); }); });
    OnOptionClick(chkGeral, this, [this] { chkGeral_Click(); });
    // optSerie shares the handler of chkGeral, and optRamo and OptTpMovto share that of chkOrigem,
    // because they allow the same choice of insured parties.
    OnOptionClick(optSerie, this, [this] { chkGeral_Click(); });
    OnOptionClick(chkOrigem, this, [this] { chkOrigem_Click(); });
    OnOptionClick(optRamo, this, [this] { chkOrigem_Click(); });
    OnOptionClick(OptTpMovto, this, [this] { chkOrigem_Click(); });
    OnOptionClick(optCliente, this, [this] { optCliente_Click(); });
    OnOptionClick(OptFilial, this, [this] { OptFilial_Click(); });
    OnOptionClick(OptRepetidos, this, [this] { OptRepetidos_Click(); });
    OnOptionClick(optTodos, this, [this] { Trapped([this] { optTodos_Click(); }); });
    OnOptionClick(optSelecionar, this, [this] { Trapped([this] { optSelecionar_Click(); }); });
    OnOptionClick(optGrupo, this, [this] { Trapped([this] { optGrupo_Click(); }); });
    OnOptionClick(optTodos2, this, [this] { optTodos2_Click(); });
    OnOptionClick(optDespachante, this, [this] { Trapped([this] { optDespachante_Click(); }); });
    OnOptionClick(optImportador, this, [this] { Trapped([this] { optImportador_Click(); }); });
    // Selecting the whole text on focus lets the user type a new date over the old one.
    platform::OnGotFocus(txtDataInicial, this, [this] { txtDataInicial->selectAll(); });
    platform::OnGotFocus(txtDataFinal, this, [this] { txtDataFinal->selectAll(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { cmdCancela_Click(); });
    // One index names one insured party (one group) in the parallel lists.
    connect(cbxCliente, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 is passed on as well, so clearing the visible choice also clears its
        // hidden partners.
        cbxCliente2->setCurrentIndex(i);
        cbxCGC->setCurrentIndex(i);
    });
    connect(cbxGrupo, &QComboBox::currentIndexChanged, this, [this](int i) { cbxCodGrupo->setCurrentIndex(i); });
    reports::RegisterEndorsementReports();
}

// Fills the period and the lists. The parallel lists are filled in the same loop and must keep the
// same length and order, since the position is the only link between a shown name and its key.
void frmAvRel2::Form_Load() {
    Trapped([this] {
        CenterOnScreen();
        // A date set beforehand takes precedence; otherwise the system date is used.
        const reports::Period p = reports::DefaultPeriod(today_.isValid() ? today_ : QDate::currentDate());
        txtDataInicial->SetText(p.start);
        txtDataFinal->SetText(p.end);
        const bool restricted = schema::UserRestricted(InsuredRestriction, CurrentUser);
        const QList<reports::InsuredEntry> parties = reports::LoadInsuredEntries(MainConnection, restricted, CurrentUser);
        // Only a restricted user is told about an empty list, as for this user it means that no
        // party has been assigned.
        if (restricted && parties.isEmpty()) MsgBox(reports::kNoInsuredForUser);
        for (const reports::InsuredEntry& e : parties) {
            cbxCliente->addItem(e.cliente);
            cbxCliente2->addItem(e.cliente2);
            cbxCGC->addItem(e.cgc);
        }
        // Undoes the selection Qt makes with the first item added. The connected handler carries
        // the -1 on to cbxCliente2 and cbxCGC.
        cbxCliente->setCurrentIndex(-1);
        for (const reports::GroupEntry& g : reports::LoadGroupEntries(MainConnection, restricted, CurrentUser)) {
            cbxGrupo->addItem(g.name);
            cbxCodGrupo->addItem(g.code);
        }
        cbxGrupo->setCurrentIndex(-1);
    });
}

void frmAvRel2::Form_Activate() {
    // Focus on the start date also selects its text through the focus handler, ready to be
    // overwritten.
    Trapped([this] { txtDataInicial->setFocus(); });
}

// What the three national kinds set alike.
void frmAvRel2::ShowNationalChoice() {
    // Reverses what optInternacional_Click changed: the totals come back, the captions return to
    // shipment and issue, and the broker and importer controls disappear. optGrupo is left to the
    // callers, because the statistic hides it and the other two show it.
    Show(Frame5, true);
    Enable(Frame5, true);
    fraSelecao->setTitle(QString::fromUtf8("Seleção do Segurado"));
    optDtEmbarque->setText("Embarque");
    optDtEmissao->setText(QString::fromUtf8("Emissão"));
    Show(optSelecionar, true);
    for (QWidget* w : {optDespachante, optImportador, optTodos2}) Show(w, false);
    Show(cbxDespImp, false);
    Show(chkDespachante, false);
}

// The analytic kind offers the general totals and shuts off the four that only the summary uses.
void frmAvRel2::Option4_Click() {
    ShowNationalChoice();
    Show(optGrupo, true);
    Enable(optGrupo, true);
    Enable(optTodos, true);
    Show(OptTranspProp, false);
    for (QRadioButton* o : {chkGeral, chkGeralObs, chkGeralTpDocto, chkOrigem, optRamo, optSerie, opt_outras_taxas, optCancelado})
        Enable(o, true);
    // Replaces whatever total another kind left behind. Coming from the summary with OptRepetidos
    // selected, this change also runs chkGeral_Click, which enables optSelecionar again.
    chkGeral->setChecked(true);
    for (QRadioButton* o : {optCliente, OptTpMovto, OptFilial, OptRepetidos}) Enable(o, false);
}

// The statistic has no choice of totals, so the options are both disabled and cleared. With none
// of them checked, ReadInput reports Totalling::None.
void frmAvRel2::opt_estatistico_Click() {
    ShowNationalChoice();
    Show(optGrupo, false);
    Show(chkCGC, false);
    Show(OptTranspProp, false);
    for (QRadioButton* o : {chkGeral, chkGeralObs, chkGeralTpDocto, chkOrigem, optRamo, optSerie, opt_outras_taxas,
                            optCliente, OptTpMovto, OptFilial, OptRepetidos}) {
        Enable(o, false);
        Clear(o);
    }
    // "Cancelados Após " keeps its selection.
    Enable(optCancelado, false);
}

// The summary swaps the sets: the general totals are disabled, and those by line, client, movement
// type, branch and repeated documents are enabled.
void frmAvRel2::chkResumo_Click() {
    ShowNationalChoice();
    Show(optGrupo, true);
    Show(OptTranspProp, true);
    for (QRadioButton* o : {chkGeral, chkGeralObs, chkGeralTpDocto, optSerie, opt_outras_taxas, optCancelado})
        Enable(o, false);
    for (QRadioButton* o : {optRamo, optCliente, OptTpMovto, OptFilial, OptRepetidos}) Enable(o, true);
    // Has to come before setFocus, since Qt gives no focus to a disabled widget.
    Enable(chkOrigem, true);
    // The focus selects "Por Origem /Destino", with its Click.
    chkOrigem->setFocus();
    // An option that is already checked sends no signal when checked again, so its handler is
    // called directly; otherwise the change of state runs it. The same pattern appears wherever
    // one handler selects another option.
    if (chkOrigem->isChecked()) chkOrigem_Click();
    else chkOrigem->setChecked(true);
}

// Turns the window over to brokers and importers. The national totals are hidden but keep their
// selection, so ReadInput may still report a totalling for this kind.
void frmAvRel2::optInternacional_Click() {
    Show(Frame5, false);
    fraSelecao->setTitle(QString::fromUtf8("Seleção Despachante/Importador"));
    optDtEmbarque->setText(QString::fromUtf8("Saída"));
    optDtEmissao->setText(QString::fromUtf8("Desembaraço"));
    Show(optSelecionar, false);
    Show(optGrupo, false);
    for (QWidget* w : {optDespachante, optImportador, optTodos2}) Show(w, true);
    // optTodos is not hidden and lies at the same position, so optTodos2 has to be on top to be
    // seen and clicked.
    optTodos2->raise();
    // Besides running its handler, this unchecks any national choice, as the options share one
    // group.
    if (optTodos2->isChecked()) optTodos2_Click();
    else optTodos2->setChecked(true);
    Show(cbxDespImp, false);
    for (QWidget* w : {cbxCliente, cbxGrupo, cbxCliente2, cbxCodGrupo}) Show(w, false);
    Show(chkCGC, false);
    // Hidden again after the Click of optTodos2 showed it.
    Show(chkDespachante, false);
    Show(OptTranspProp, false);
}

// Gives back optSelecionar, which OptRepetidos_Click disables. The other insured options are left
// as they are.
void frmAvRel2::chkGeral_Click() { Enable(optSelecionar, true); }

// These totals work with all parties, one party or a group, so this lifts the limits set by
// optCliente, OptFilial and OptRepetidos.
void frmAvRel2::chkOrigem_Click() {
    for (QWidget* w : {optSelecionar, optGrupo, optTodos}) Enable(w, true);
}

// A total by client works for all parties or one, but not for a group.
void frmAvRel2::optCliente_Click() {
    Enable(optSelecionar, true);
    Enable(optTodos, true);
    Enable(optGrupo, false);
}

// A total by branch needs exactly one insured party, so the other two choices are disabled and
// optSelecionar is selected for the user. Its handler then shows the party list.
void frmAvRel2::OptFilial_Click() {
    Enable(optGrupo, false);
    Enable(optTodos, false);
    Enable(optSelecionar, true);
    if (optSelecionar->isChecked()) Trapped([this] { optSelecionar_Click(); });
    else optSelecionar->setChecked(true);
}

// The opposite of OptFilial_Click: repeated documents are looked up over all parties, so only
// optTodos stays available and is selected.
void frmAvRel2::OptRepetidos_Click() {
    Show(chkCGC, false);
    Enable(optTodos, true);
    Enable(optSelecionar, false);
    Enable(optGrupo, false);
    if (optTodos->isChecked()) Trapped([this] { optTodos_Click(); });
    else optTodos->setChecked(true);
}

void frmAvRel2::optTodos_Click() {
    Enable(cbxCliente, false);
    Clear(chkCGC);
    Show(chkCGC, true);
    // Grouping by company is not offered for repeated documents or for the statistic. It was
    // cleared above, so a hidden tick can't reach the report.
    if (OptRepetidos->isChecked() || opt_estatistico->isChecked()) Show(chkCGC, false);
    Show(chkDespachante, false);
}

void frmAvRel2::optSelecionar_Click() {
    Show(cbxCliente, true);
    Enable(cbxCliente, true);
    Show(cbxGrupo, false);
    Enable(cbxGrupo, false);
    Show(chkCGC, false);
    Clear(chkCGC);
    // Makes sure a party is chosen as soon as the list is in use. Moving from -1 to 0 also sets
    // the hidden key lists, and an earlier choice is kept.
    if (cbxCliente->currentIndex() < 0 && cbxCliente->count() > 0) cbxCliente->setCurrentIndex(0);
}

// Switches from the party list to the group list. Unlike the party list, it starts again at the
// first group each time.
void frmAvRel2::optGrupo_Click() {
    if (cbxGrupo->count() > 0) {
        cbxGrupo->setCurrentIndex(0);
        // chkCGC runs from 240 to 1935 twips on the same row, so a list starting at 2640 leaves it
        // visible.
        SetGeometryTwips(cbxGrupo, 2640, 840, 2775, 330);
        Show(cbxGrupo, true);
        Enable(cbxGrupo, true);
        Enable(cbxCliente, false);
        Show(cbxCliente, false);
        Show(chkCGC, true);
        return;
    }
    // Without groups the choice can't stand, so after the message the window falls back to all
    // parties.
    MsgBox(reports::kNoGroups);
    if (optTodos->isChecked()) optTodos_Click();
    else optTodos->setChecked(true);
}

void frmAvRel2::optTodos2_Click() {
    Enable(cbxDespImp, false);
    Show(cbxDespImp, false);
    // Cleared before it is shown, so grouping by broker starts switched off.
    Clear(chkDespachante);
    Show(chkDespachante, true);
}

void frmAvRel2::optDespachante_Click() {
    Enable(cbxDespImp, true);
    // The list now starts at 120 twips and covers the place of chkCGC, which is therefore hidden
    // below.
    SetGeometryTwips(cbxDespImp, 120, 840, 5415, 315);
    Show(cbxDespImp, true);
    Show(chkCGC, false);
    Show(chkDespachante, false);
    // With one broker chosen, grouping by broker is neither offered nor passed on to the report.
    Clear(chkDespachante);
    carregaCombo();
}

// Differs from optDespachante_Click in that grouping by broker stays available and keeps its tick.
// The shared list is filled with importers instead of brokers.
void frmAvRel2::optImportador_Click() {
    Show(chkDespachante, true);
    Enable(cbxDespImp, true);
    SetGeometryTwips(cbxDespImp, 120, 840, 5415, 315);
    Show(cbxDespImp, true);
    carregaCombo();
}

void frmAvRel2::carregaCombo() {
    Trapped([this] {
        if (!optDespachante->isChecked() && !optImportador->isChecked()) return;
        // The flag selects brokers when true and importers when false. Reading before the clear
        // means that a failed query leaves the old entries in place.
        const QStringList items = reports::LoadBrokersOrImporters(MainConnection, optDespachante->isChecked());
        cbxDespImp->clear();
        cbxDespImp->addItems(items);
        cbxDespImp->setCurrentIndex(-1);
        // The box is editable, so its text exists apart from the index and is emptied on its own.
        // ReadInput takes this text, which may be typed rather than picked.
        cbxDespImp->setEditText(QString());
    });
}

// Copies the state of the controls into plain values, so that checking and printing don't depend
// on the window. Hidden and disabled controls are read too, and the kind and the choices tell
// which values count.
reports::PrintInput frmAvRel2::ReadInput() const {
    using reports::Totalling;
    reports::PrintInput in;
    in.kind = opt_estatistico->isChecked() ? reports::ReportKind::Statistic
        : chkResumo->isChecked()           ? reports::ReportKind::Summary
        : optInternacional->isChecked()    ? reports::ReportKind::International
                                           : reports::ReportKind::Analytic;
    const QList<QPair<QRadioButton*, Totalling>> totalling = {
        {chkGeral, Totalling::Geral},           {optCancelado, Totalling::Cancelado},
        {chkGeralObs, Totalling::GeralObs},     {chkGeralTpDocto, Totalling::GeralTpDocto},
        {chkOrigem, Totalling::Origem},         {optRamo, Totalling::Ramo},
        {optSerie, Totalling::Serie},           {opt_outras_taxas, Totalling::OutrasTaxas},
        {optCliente, Totalling::Cliente},       {OptTpMovto, Totalling::TpMovto},
        {OptTranspProp, Totalling::TranspProp}, {OptFilial, Totalling::Filial},
        {OptRepetidos, Totalling::Repetidos}};
    // None stays when no total is checked, as after opt_estatistico_Click has cleared them. The
    // options exclude each other, so the order of the table doesn't affect the result.
    in.totalling = Totalling::None;
    for (const auto& [option, value] : totalling)
        if (option->isChecked()) {
            in.totalling = value;
            break;
        }
    in.byShipment = optDtEmbarque->isChecked();
    in.startText = txtDataInicial->Text();
    in.endText = txtDataFinal->Text();
    // Hidden is the result when the checked option of the frame is one of the international ones,
    // including optTodos2 from the start state.
    in.insured = optTodos->isChecked()         ? reports::InsuredChoice::Todos
        : optSelecionar->isChecked()           ? reports::InsuredChoice::Segurados
        : optGrupo->isChecked()                ? reports::InsuredChoice::Grupo
                                               : reports::InsuredChoice::Hidden;
    const int party = cbxCliente->currentIndex();
    // The visible position is looked up in the parallel lists: entry 3 of cbxCliente takes its key
    // from entry 3 of cbxCGC. No choice gives empty strings.
    in.chosenCgc = party >= 0 ? cbxCGC->itemText(party) : QString();
    in.chosenName = party >= 0 ? cbxCliente2->itemText(party).trimmed() : QString();
    const int group = cbxGrupo->currentIndex();
    in.groupCode = group >= 0 ? cbxCodGrupo->itemText(group) : QString();
    in.groupByCompany = chkCGC->isChecked();
    in.intl = optDespachante->isChecked() ? reports::IntlChoice::Despachante
        : optImportador->isChecked()      ? reports::IntlChoice::Importador
                                          : reports::IntlChoice::Todos;
    in.brokerOrImporter = cbxDespImp->currentText();
    in.byBroker = chkDespachante->isChecked();
    // Holds the keys of all listed parties, whatever is chosen. For a restricted user these are
    // the parties loaded for that user.
    for (int i = 0; i < cbxCGC->count(); ++i) in.insuredKeys << cbxCGC->itemText(i);
    return in;
}

// Checks the period, gathers the surroundings of the run and prints. Nothing is sent to the report
// unless CheckPeriod returns an empty message.
void frmAvRel2::cmdPrint_Click() {
    const reports::PrintInput in = ReadInput();
    const reports::PeriodCheck check = reports::CheckPeriod(in);
    if (!check.message.isEmpty()) {
        // The focus moves before the message box opens, and only for messages without an
        // exclamation. The selection afterwards covers the ten characters of the date, ready for
        // retyping.
        if (!check.exclamation) txtDataInicial->setFocus();
        MsgBox(check.message, platform::MsgButtons::OK,
               check.exclamation ? platform::MsgIcon::Exclamation : platform::MsgIcon::Information, check.title);
        txtDataInicial->setSelection(0, 10);
        return;
    }
    reports::PrintContext cx;
    cx.cn = &MainConnection;
    cx.kind = CurrentDbKind();
    // Together with the user name, this tells the report whether it has to keep to the user's own
    // parties.
    cx.limited = schema::UserRestricted(InsuredRestriction, CurrentUser);
    cx.user = CurrentUser;
    cx.now = platform::Now();
    cx.programFolder = platform::AppFolder();
    cx.dataSource = DataSourceName;
    cx.dbUser = DbUser;
    cx.owner = this;
    // While the report is drawn the caption counts its pages and rows.
    struct CaptionProgress : platform::Progress {
        frmAvRel2& w;
        QString page;
        explicit CaptionProgress(frmAvRel2& window) : w(window) {}
        void Status(const QString& text) override { page = text; }
        void Step(long long done, long long) override {
            // Updates on multiples of 500 only, to keep the drawing fast: at 1500 rows the caption
            // ends in "1500 registro(s)", and at 1501 it stays.
            if (done % 500 != 0) return;
            w.SetCaption(QString("Selecionar por: %1 - %2 registro(s)").arg(page).arg(done));
            // The report runs on the window's own thread, so pending events have to be processed
            // here for the new caption to appear.
            QCoreApplication::processEvents();
        }
    } progress(*this);
    Cristal.SetProgress(&progress);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reports::PrintReport(Cristal, in, cx);
    QApplication::restoreOverrideCursor();
    // progress lives on this function's stack while Cristal outlives it, so the pointer has to be
    // withdrawn before returning.
    Cristal.SetProgress(nullptr);
    // Removes the page and row count left by the last progress step.
    SetCaption("Selecionar por:");
}

void frmAvRel2::cmdCancela_Click() {
    Trapped([this] { Unload(); });
}

} // namespace reports
