/*
 * Builds a read-only window whose value labels, ticks and frames are registered by name in three
 * hashes, so that a record can be shown without the code knowing each control. Form_Load reads the
 * code texts once, then ShowEndorsementRecord takes the current row of the shared BrowseRecordset,
 * has EndorsementRecordView turn it into a state of names and values, and hands that to Apply. The
 * constructor must have registered a name before Apply can reach it. The four navigation buttons
 * leave the move to MoveAndShowRecord and pass the same display method as a callback.
 */
#include "frmVerAverbacao.h"

#include "EndorsementBrowser.h"
#include "Globals.h"
#include "MsgBox.h"
#include "RecordViewButtons.h"
#include "Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace endorsements {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Installs the horizontal layout before returning, because callers add their controls through
// layout() and would otherwise get a null pointer.
QFrame* Panel(QWidget* parent, QVBoxLayout* into) {
    auto* p = new QFrame(parent);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(4, 2, 4, 2);
    into->addWidget(p);
    return p;
}

// The caption is not registered in labels_, so no record state can change or hide it; text that
// must vary with the record needs AddLabel instead.
void PanelCaption(QWidget* panel, const QString& text) {
    panel->layout()->addWidget(new QLabel(text, panel));
}

// A value of the record: never narrower than the value it shows (the row's layout gives
// the other controls less, or the window grows), and at least 40 px when empty.
class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Layouts respect this minimum, so a text needing 130 px gets at least 130, while one needing
    // 6 px still gets 40. The height is left as QLabel computes it.
    QSize minimumSizeHint() const override {
        const QSize hint = QLabel::minimumSizeHint();
        return {std::max(hint.width(), 40), hint.height()};
    }
};

} // namespace

frmVerAverbacao::frmVerAverbacao(QWidget* parent) : Form(parent) {
    setObjectName("frmVerAverbacao");
    SetCaption(QString::fromUtf8("Consulta Averbação"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    SetWidth(10995);
    SetHeight(8190);
    auto* top = new QVBoxLayout(this);
    top->setSpacing(1);
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    // Puts the named value labels in a titled box and registers the box itself in frames_, so a
    // record can hide the whole group or replace its title with one name.
    auto group = [&](QWidget* panel, const QString& name, const QString& caption, const QStringList& values) {
        auto* g = new QGroupBox(caption, panel);
        g->setObjectName(name);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(2, 0, 2, 0);
        for (const QString& v : values) l->addWidget(AddLabel(g, v));
        panel->layout()->addWidget(g);
        frames_[name] = g;
        return g;
    };
    // 1
    QFrame* p = Panel(this, top);
    PanelCaption(p, "Segurado   :");
    p->layout()->addWidget(AddLabel(p, "lblSegurado"));
    PanelCaption(p, "C.N.P.J.  :");
    p->layout()->addWidget(AddLabel(p, "lblCGC"));
    // These lookups must follow the AddLabel calls: operator[] on a QHash inserts a null pointer
    // for an unknown name, and the call on it would crash. The new style sheet replaces the one
    // AddLabel set, which is why the border is repeated.
    labels_["lblSegurado"]->setStyleSheet("color: red; font-weight: bold; border: 1px solid gray;");
    labels_["lblCGC"]->setStyleSheet("color: red; font-weight: bold; border: 1px solid gray;");
    p->layout()->addWidget(AddTick(new QRadioButton("Exportado", p), "Option1"));
    ticks_["Option1"]->setStyleSheet("color: #3399ff; font-weight: bold;");
    // 2
    p = Panel(this, top);
    PanelCaption(p, "Documento :");
    p->layout()->addWidget(AddLabel(p, "lblDocumento"));
    PanelCaption(p, "Transporte :");
    p->layout()->addWidget(AddLabel(p, "lblTransporte"));
    // With false the label gets neither border nor minimum width and looks like a caption, but it
    // is still registered, so its text and visibility can follow the record.
    p->layout()->addWidget(AddLabel(p, "lblNomeDan", false));
    p->layout()->addWidget(AddLabel(p, "lblDAN"));
    p->layout()->addWidget(AddTick(new QCheckBox("WEB", p), "Check1"));
    ticks_["Check1"]->setStyleSheet("color: orange; font-weight: bold;");
    // 3
    p = Panel(this, top);
    // Each pair gives a fixed caption and the name of its value label. The name is the key that
    // Apply searches, so it must match the one used in the record state exactly, including case.
    for (const auto& [cap, name] : {std::pair{"Filial:", "lblFilial"}, std::pair{"Série :", "lblSerie"},
                                    std::pair{"Número :", "lblNumero"}}) {
        PanelCaption(p, u(cap));
        p->layout()->addWidget(AddLabel(p, name));
    }
    PanelCaption(p, "Averba antes do Embarque");
    p->layout()->addWidget(AddTick(new QCheckBox(p), "chkVerbaAntes"));
    PanelCaption(p, "Horas  para averbar:");
    p->layout()->addWidget(AddLabel(p, "lblHorasAverba"));
    // 4
    p = Panel(this, top);
    group(p, "Frame1", u("Emissão:"), {"lblDtEmissao"});
    group(p, "Frame2", "Embarque:", {"lblDtEmbarque", "lblHoraEmb"});
    group(p, "fraRamo", "Ramo:", {"lblRamo"});
    group(p, "fraCliDDR", "CNPJ do  Cliente DDR:", {"lblCliDDR"});
    group(p, "fraTipoDDR", "Tipo do DDR", {"lblTpDDR"});
    group(p, "SSFrame1", "Chancela:", {"lblDataChancela", "lblHoraChancela"});
    // 5
    p = Panel(this, top);
    for (const auto& [cap, name] : {std::pair{"Origem: ", "lblOrigem"}, std::pair{"Destino: ", "lblDestino"},
                                    std::pair{"Urbano:", "lblUrbano"}, std::pair{"Próprio:", "lblProprio"}}) {
        PanelCaption(p, u(cap));
        p->layout()->addWidget(AddLabel(p, name));
    }
    // 6
    p = Panel(this, top);
    // Ticks are registered under their control name, not their text, so the wording can change
    // without breaking the link to the record state.
    p->layout()->addWidget(AddTick(new QCheckBox("Perc. Complementar", p), "sscPercComp"));
    group(p, "FraTransporte", "Transporte:", {"lblTpTranspCompl"});
    group(p, "FraOrigComp", "Origem:", {"lblOrigemPC"});
    group(p, "FraDestComp", "Destino:", {"lblDestinoPC"});
    group(p, "fraTpViagem", "Tipo de Viagem:", {"lblTPviagem"});
    p->layout()->addWidget(AddTick(new QRadioButton("Tx-RCFDC", p), "optTxRCFDC"));
    ticks_["optTxRCFDC"]->setStyleSheet("font-weight: bold;");
    // 7, 8
    for (const auto& row : {QList<std::pair<const char*, const char*>>{{"Placa :", "lblPlaca"}, {"Valor :", "lblValor"},
                                                                       {"Container :", "lblContainer"},
                                                                       {"Acessórios :", "lblGenset"}},
                            QList<std::pair<const char*, const char*>>{{"Valor do Frete:", "lblFrete"},
                                                                       {"Despesas:", "lblDespesas"},
                                                                       {"Impostos:", "lblImpostos"},
                                                                       {"Lucros  Esperados:", "lblLucros"}}}) {
        p = Panel(this, top);
        for (const auto& [cap, name] : row) {
            PanelCaption(p, u(cap));
            p->layout()->addWidget(AddLabel(p, name));
        }
    }
    // 9
    p = Panel(this, top);
    PanelCaption(p, "Tipo Mov. :");
    p->layout()->addWidget(AddLabel(p, "lblTpMov"));
    PanelCaption(p, "Tipo Merc.:");
    p->layout()->addWidget(AddLabel(p, "lblTpMerc"));
    // This tick has no text of its own; the wording sits in a separate registered label, so the
    // two can be shown or hidden independently.
    p->layout()->addWidget(AddTick(new QCheckBox(p), "chkMercNova"));
    p->layout()->addWidget(AddLabel(p, "lblMercNova", false));
    // AddLabel creates labels empty, so a fixed wording has to be set here.
    labels_["lblMercNova"]->setText("Mercadoria Nova");
    PanelCaption(p, u("Código da Mercadoria:"));
    p->layout()->addWidget(AddLabel(p, "lblCdMerc"));
    // 10
    p = Panel(this, top);
    for (const auto& [cap, name] : {std::pair{"RG:", "lblRG"}, std::pair{"CPF:", "lblcpf"},
                                    std::pair{"Código :", "lblCodigo"}}) {
        PanelCaption(p, u(cap));
        p->layout()->addWidget(AddLabel(p, name));
    }
    // 11, 12
    p = Panel(this, top);
    for (const auto& [cap, name] : {std::pair{"RI - Remoção Interna", "chkRI"},
                                    std::pair{"OCD - Operação de Carga e Descarga", "chkOCD"},
                                    std::pair{"IC - Içamento de Carga", "ChkIc"}}) {
        // The tick is registered by AddTick before the next line looks it up to style it; the
        // order matters for the same reason as with the red labels of the first panel.
        p->layout()->addWidget(AddTick(new QCheckBox(u(cap), p), name));
        ticks_[name]->setStyleSheet("color: red; font-weight: bold;");
    }
    p = Panel(this, top);
    for (const auto& [cap, name] : {std::pair{"Veic. Meios Proprios", "ChkVeicMp"}, std::pair{"Rastreado", "ChkRast"},
                                    std::pair{"Escolta", "ChkEsc"}}) {
        p->layout()->addWidget(AddTick(new QCheckBox(u(cap), p), name));
        ticks_[name]->setStyleSheet("font-weight: bold;");
    }
    // 13: the observation is shown, never edited (nothing typed there would be kept).
    p = Panel(this, top);
    PanelCaption(p, u("Observação:"));
    txtOBS = new QTextEdit(p);
    txtOBS->setObjectName("txtOBS");
    txtOBS->setReadOnly(true);
    // A text editor grows to fill spare height by default; the cap keeps it a few lines tall and
    // lets a longer observation scroll.
    txtOBS->setMaximumHeight(60);
    p->layout()->addWidget(txtOBS);
    // 14
    p = Panel(this, top);
    p->layout()->addWidget(AddTick(new QCheckBox("Cancelado", p), "chkCancelado"));
    PanelCaption(p, "Dt Canc. KV&L");
    p->layout()->addWidget(AddLabel(p, "lblDtCanKvl"));
    PanelCaption(p, "Dt Canc. Sefaz");
    p->layout()->addWidget(AddLabel(p, "lblDtCanSefaz"));
    // The shared helper creates the buttons and returns their pointers. They are copied to members
    // before the connections below, which need valid senders.
    const RecordViewButtons buttons = AddRecordViewButtons(this, top);
    Command2 = buttons.Command2;
    Command1 = buttons.Command1;
    cmdAnterior = buttons.cmdAnterior;
    cmdProximo = buttons.cmdProximo;
    cmdVoltar = buttons.cmdVoltar;
    connect(Command2, &QPushButton::clicked, this, &frmVerAverbacao::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmVerAverbacao::Command1_Click);
    connect(cmdAnterior, &QPushButton::clicked, this, &frmVerAverbacao::cmdAnterior_Click);
    connect(cmdProximo, &QPushButton::clicked, this, &frmVerAverbacao::cmdProximo_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmVerAverbacao::cmdVoltar_Click);
}

// The parent owns the label and labels_ only points to it. Names must be unique within the form: a
// second label with the same name would take over the entry, and the first would no longer receive
// values.
QLabel* frmVerAverbacao::AddLabel(QWidget* parent, const QString& name, bool value) {
    QLabel* l = value ? new ValueLabel(parent) : new QLabel(parent);
    l->setObjectName(name);
    // Record text is shown literally: a value containing something like <b> must not be
    // interpreted as markup.
    l->setTextFormat(Qt::PlainText);
    if (value) l->setStyleSheet("border: 1px solid gray; color: black;");
    labels_[name] = l;
    return l;
}

// Registers a button the caller has just created and returns it, so creation, registration and
// placement fit in one expression. The button stays clickable until Apply disables it.
QAbstractButton* frmVerAverbacao::AddTick(QAbstractButton* tick, const QString& name) {
    tick->setObjectName(name);
    // Auto-exclusive radio buttons under one parent clear each other when one is checked. Here
    // each radio shows a flag of its own, so that grouping is switched off.
    if (auto* radio = qobject_cast<QRadioButton*>(tick)) radio->setAutoExclusive(false);
    ticks_[name] = tick;
    return tick;
}

// Searches labels, then ticks, then frames, so a name used in two of them resolves to the earlier
// one. value() yields null for an unknown name without inserting it, and callers must test for
// that.
QWidget* frmVerAverbacao::Control(const QString& name) const {
    if (QWidget* w = labels_.value(name)) return w;
    if (QWidget* w = ticks_.value(name)) return w;
    return frames_.value(name);
}

void frmVerAverbacao::Form_Load() {
    CenterOnScreen();
    try {
        // Must come before the first display, which passes codes_ to EndorsementRecordView. The
        // texts are then reused for every record while the window is open.
        codes_ = CodeTableTexts::Read(MainConnection);
    } catch (const std::exception&) {
        // Failing to read the code tables does not stop the window: it continues with an empty set
        // of texts.
        codes_ = {};
    }
    platform::HourglassScope hourglass;
    // The result is ignored on purpose of display only: after a failed read the message has been
    // shown and the window stays open.
    ShowEndorsementRecord();
}

// Changes only the controls named in the state; a control left out keeps what the previous record
// gave it. A value that can differ between records must therefore be present in every state, even
// when empty. Names with no matching control are skipped.
void frmVerAverbacao::Apply(const EndorsementRecordState& s) {
    for (auto it = s.labels.cbegin(); it != s.labels.cend(); ++it)
        if (QLabel* l = labels_.value(it.key())) l->setText(it.value());
    for (auto it = s.checks.cbegin(); it != s.checks.cend(); ++it)
        if (QAbstractButton* b = ticks_.value(it.key())) {
            b->setChecked(it.value());
            // Disabling blocks the user's clicks but not setChecked, so later records can still
            // change the tick.
            b->setEnabled(false);
        }
    // Visibility is applied in both directions: a control hidden for one record returns only when
    // a later state names it with true. Hiding a frame also hides the labels inside it.
    for (auto it = s.visible.cbegin(); it != s.visible.cend(); ++it)
        if (QWidget* w = Control(it.key())) w->setVisible(it.value());
    for (auto it = s.captions.cbegin(); it != s.captions.cend(); ++it) {
        // The control's type decides where the caption goes: the title of a group box, or the text
        // of a button or label. For an unknown name Control returns null, every cast then gives
        // null, and nothing happens.
        if (auto* g = qobject_cast<QGroupBox*>(Control(it.key()))) g->setTitle(it.value());
        else if (auto* b = qobject_cast<QAbstractButton*>(Control(it.key()))) b->setText(it.value());
        else if (auto* l = qobject_cast<QLabel*>(Control(it.key()))) l->setText(it.value());
    }
    txtOBS->setPlainText(s.observation);
}

bool frmVerAverbacao::ShowEndorsementRecord() {
    try {
        // A missing recordset is raised as an end-of-data error, so it is reported through the
        // same path as a failed read.
        if (!BrowseRecordset) throw db::Error(db::kErrEof, QString::fromUtf8("Não há registro atual."));
        const db::ValueRow row = BrowseRecordset->CurrentRow();
        // The whole state is computed before Apply touches a control, so an error while converting
        // the row leaves the previous record on screen intact.
        Apply(EndorsementRecordView(row, BrowseRecordset->Rows().ColumnNames(), codes_));
        return true;
    } catch (const platform::NumberedError& e) {
        MsgBox(QueryErrorMessage(e.Number(), e.Text()));
        return false;
    }
}

// The helper does the move and calls back to display the record; the callback's result tells it
// whether the display succeeded. The lambda captures this, so it must not outlive the form.
void frmVerAverbacao::Command2_Click() {
    MoveAndShowRecord(RecordMove::First, [this] { return ShowEndorsementRecord(); });
}

// Command1 is the last record and Command2 the first; the numbers do not follow the direction of
// movement.
void frmVerAverbacao::Command1_Click() {
    MoveAndShowRecord(RecordMove::Last, [this] { return ShowEndorsementRecord(); });
}

void frmVerAverbacao::cmdAnterior_Click() {
    MoveAndShowRecord(RecordMove::Previous, [this] { return ShowEndorsementRecord(); });
}

void frmVerAverbacao::cmdProximo_Click() {
    MoveAndShowRecord(RecordMove::Next, [this] { return ShowEndorsementRecord(); });
}

void frmVerAverbacao::cmdVoltar_Click() { Unload(); }

// The form lives on the stack, so ShowModal has to block until the window closes; a non-blocking
// show would destroy the form at once.
void ShowNationalRecordView(QWidget* owner) {
    frmVerAverbacao view;
    view.ShowModal(owner);
}

} // namespace endorsements
