#include "frmCadSeg.h"

#include "Globals.h"
#include "BrowserGlobals.h"
#include "ControlEvents.h"
#include "VbEvents.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Screen.h"
#include "frmCadEstipulacaoAtz.h"
#include "frmSegurados.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QEvent>
#include <QGroupBox>
#include <QVBoxLayout>

namespace parties {

using browser::SelectedKey;
using browser::SharedRecordset;

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

const char* const kInfoTitle = "Informações de Segurados";
const char* const kNotInformed = "Não Informado";
const char* const kPolicyLabels[9] = {"21-TN",   "27-MultiModal", "32-RCTRC-VI", "54-RCTRC",    "55-RCFDC",
                                      "38-RCTFC", "52-RCTAC",      "56-RCAC",     "58-INTERMOD."};

QLineEdit* Box(int width) {
    auto* b = new QLineEdit;
    b->setMaxLength(width);
    return b;
}

QString Field(const char* name) {
    try {
        const platform::Value v = SharedRecordset[name];
        return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

void AddRow(QGridLayout* g, int row, const char* label, QWidget* w, int col = 0) {
    g->addWidget(new QLabel(QString::fromUtf8(label)), row, col);
    g->addWidget(w, row, col + 1);
}

} // namespace

frmCadSeg::frmCadSeg(QWidget* parent) : Form(parent) {
    SetCaption("Cadastro do Segurado");
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(platform::TwipsToPixels(9975), platform::TwipsToPixels(7605));
    auto* layout = new QVBoxLayout(this);

    auto* system = new QGroupBox("Dados do Sistema");
    auto* gs = new QGridLayout(system);
    txtFantasiaKVL = Box(15);
    txtCxPostal = Box(15);
    txtCGCKVL = Box(15);
    lblDesde = new QLabel;
    lblDesde->setFrameShape(QFrame::Box);
    AddRow(gs, 0, "Nome Fantasia ", txtFantasiaKVL);
    AddRow(gs, 0, "Caixa Postal", txtCxPostal, 2);
    AddRow(gs, 1, "CNPJ", txtCGCKVL);
    AddRow(gs, 1, "Apto a Averbar desde de:", lblDesde, 2);
    for (QLineEdit* b : {txtFantasiaKVL, txtCxPostal, txtCGCKVL}) b->setEnabled(false);
    layout->addWidget(system);

    auto* insurer = new QGroupBox(QString::fromUtf8("Dados da Seguradora/Corretor (Para localização da Apólice)"));
    auto* gi = new QGridLayout(insurer);
    txtFantasiaSeg = Box(15);
    txtCodigo = Box(10);
    txtCGC = Box(15);
    txtCGCExt = Box(3);
    txtRazao = Box(35);
    txtCorretor = Box(35);
    AddRow(gi, 0, "Nome Fantasia ", txtFantasiaSeg);
    AddRow(gi, 0, "Código da Seguradora", txtCodigo, 2);
    auto* star1 = new QLabel("**");
    gi->addWidget(star1, 0, 4);
    AddRow(gi, 1, "CNPJ", txtCGC);
    AddRow(gi, 1, "-", txtCGCExt, 2);
    auto* star2 = new QLabel("**");
    gi->addWidget(star2, 1, 4);
    AddRow(gi, 2, "Razão Social", txtRazao);
    AddRow(gi, 2, "Corretor Resp.", txtCorretor, 2);
    optSegurado = new QRadioButton("Segurado");
    optCorretor = new QRadioButton("Corretor");
    optMervan = new QRadioButton("Cliente Mervan");
    auto* options = new QButtonGroup(this);
    options->setExclusive(false);  // a stored kind of none leaves all three unset
    for (QRadioButton* o : {optSegurado, optCorretor, optMervan}) {
        options->addButton(o);
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (!on) return;
            for (QRadioButton* other : {optSegurado, optCorretor, optMervan})
                if (other != o) other->setChecked(false);
        });
    }
    gi->addWidget(optSegurado, 3, 1);
    gi->addWidget(optCorretor, 3, 2);
    gi->addWidget(optMervan, 3, 3);
    auto* note = new QLabel(
        QString::fromUtf8("** Utilizado na operação de exportar documentos, não afeta a emissão de relatórios."));
    for (QLabel* l : {star1, star2, note}) l->setStyleSheet("color: blue");
    gi->addWidget(note, 4, 0, 1, 5);
    layout->addWidget(insurer);

    auto* contact = new QGroupBox("Contato");
    auto* gc = new QGridLayout(contact);
    txtContato = Box(35);
    txtTelefone = Box(15);
    txtEmail = Box(50);
    // The contact name's box has no size in the design: it is kept, loaded and saved, unseen.
    txtContato->setVisible(false);
    gc->addWidget(new QLabel("Nome :"), 0, 0);
    gc->addWidget(txtContato, 0, 1);
    AddRow(gc, 0, "Telef.:", txtTelefone, 2);
    AddRow(gc, 0, "Email:", txtEmail, 4);
    layout->addWidget(contact);

    auto* policies = new QGroupBox(QString::fromUtf8("Apólices"));
    auto* gp = new QGridLayout(policies);
    cmbSeguradora = new QComboBox;  // a list: no typing, so only a listed name is saved
    cmbSeguradora->setEditable(false);
    txtSeguradora = Box(15);
    txtSeguradora->setVisible(false);
    AddRow(gp, 0, "Seguradora:", cmbSeguradora);
    gp->addWidget(txtSeguradora, 0, 2);
    for (int i = 0; i < 9; ++i) {
        txtApo[i] = Box(20);
        AddRow(gp, 1 + i / 3, kPolicyLabels[i], txtApo[i], 2 * (i % 3));
    }
    layout->addWidget(policies);

    auto* buttons = new QHBoxLayout;
    cmdGravar = new QPushButton("Gravar");
    cmdGravar->setToolTip("Gravar");
    cmdVoltar = new QPushButton("Voltar");
    cmdVoltar->setToolTip("Voltar");
    // Shown: without it the party's authorised stipulations are out of reach.
    cmdEstipulacao = new QPushButton(QString::fromUtf8("Estipulação Autorizada"));
    buttons->addWidget(cmdEstipulacao);
    buttons->addStretch();
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdVoltar);
    layout->addLayout(buttons);
    connect(cmdGravar, &QPushButton::clicked, this, &frmCadSeg::cmdGravar_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmCadSeg::cmdVoltar_Click);
    connect(cmdEstipulacao, &QPushButton::clicked, this, &frmCadSeg::cmdEstipulacao_Click);

    // Typed letters become capitals before they reach the box; pasted text stays as it is.
    for (QLineEdit* b : {txtFantasiaSeg, txtRazao, txtCorretor, txtContato})
        platform::OnKeyPress(b, this, [](int& KeyAscii) {
            if (KeyAscii > 0) KeyAscii = QChar(KeyAscii).toUpper().unicode();
        });
    platform::OnTextChange(txtCGCExt, this, [this] {
        const QString kept = ExtensionTyped(txtCGCExt->text());
        if (kept != txtCGCExt->text()) txtCGCExt->setText(kept);
    });
    txtCGCExt->installEventFilter(this);
}

bool frmCadSeg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCGCExt && event->type() == QEvent::FocusOut)
        txtCGCExt->setText(ExtensionLeft(txtCGCExt->text()));
    return Form::eventFilter(watched, event);
}

void frmCadSeg::Form_Load() {
    txtFantasiaKVL->setText(SelectedKey);
    txtCGCKVL->setText(Field("sg_cgc_averbacao"));
    txtCxPostal->setText(Field("sg_cxpostal"));
    const struct { QLineEdit* box; const char* field; } boxes[] = {
        {txtFantasiaSeg, "sg_fantasia"}, {txtCodigo, "sg_codigo"},   {txtCGC, "sg_cgc_seguradora"},
        {txtCGCExt, "sg_cgc_seguradora_ext"}, {txtRazao, "sg_razao"}, {txtCorretor, "sg_corretor"},
        {txtContato, "sg_contato"},      {txtTelefone, "sg_fone"},   {txtEmail, "sg_email"},
        {txtSeguradora, "sg_seguradora"}};
    for (const auto& b : boxes) b.box->setText(Field(b.field));
    const QStringList policies = PolicyColumns();
    for (int i = 0; i < 9; ++i) txtApo[i]->setText(Field(qPrintable(policies[i])));
    lblDesde->setText(Field("sg_averba_desde"));
    const QString kind = Field("sg_dest_tipo");
    optCorretor->setChecked(kind == "C");
    optMervan->setChecked(kind == "P");
    optSegurado->setChecked(kind == "S");

    cmbSeguradora->clear();
    cmbSeguradora->addItem(QString::fromUtf8(kNotInformed));
    try {
        for (db::Recordset rs = MainConnection.Execute("select seg_fantasia from TabSeguradora order by seg_fantasia");
             !rs.Eof(); rs.MoveNext())
            cmbSeguradora->addItem(rs[0].ToString());
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
    // The last entry equal to the stored name; "Não Informado" when none is.
    int chosen = 0;
    for (int i = 1; i < cmbSeguradora->count(); ++i)
        if (cmbSeguradora->itemText(i) == txtSeguradora->text().trimmed()) chosen = i;
    cmbSeguradora->setCurrentIndex(chosen);
}

InsuredEdit frmCadSeg::ReadEdit() const {
    InsuredEdit e;
    e.mailbox = txtCxPostal->text();
    e.company = txtCGCKVL->text();
    e.fantasia = txtFantasiaSeg->text();
    e.codigo = txtCodigo->text();
    e.cgc = txtCGC->text();
    e.cgcExt = txtCGCExt->text();
    e.razao = txtRazao->text();
    e.corretor = txtCorretor->text();
    e.contato = txtContato->text();
    e.fone = txtTelefone->text();
    e.email = txtEmail->text();
    e.destTipo = optCorretor->isChecked() ? "C" : optMervan->isChecked() ? "P" : "S";
    e.seguradora = cmbSeguradora->currentIndex() <= 0 ? QString("") : cmbSeguradora->currentText();
    for (int i = 0; i < 9; ++i) e.apo[i] = txtApo[i]->text();
    return e;
}

bool frmCadSeg::CheckInsuredPartyEdit() {
    const QStringList refusals = InsuredEditRefusals(MainConnection, ReadEdit());
    for (const QString& r : refusals) MsgBox(r, MsgButtons::OK, MsgIcon::None, "Erro");
    return refusals.isEmpty();
}

void frmCadSeg::cmdGravar_Click() {
    try {
        if (!CheckInsuredPartyEdit()) return;
        const InsuredEdit e = ReadEdit();
        if (!InsuredPartyExists(MainConnection, e.mailbox, e.company)) {
            MsgBox(QString::fromUtf8("Segurado não localizado."), MsgButtons::OK, MsgIcon::Critical,
                   QString::fromUtf8(kInfoTitle));
            return;
        }
        // Looked at again under the name's lock, for another workstation saving meanwhile.
        const InsuredSave saved = SaveInsuredEdit(MainConnection, e);
        if (saved == InsuredSave::NameInUse) {
            MsgBox(QString::fromUtf8(kInsuredNameInUse),
                   MsgButtons::OK, MsgIcon::None, "Erro");
            return;
        }
        if (saved == InsuredSave::NotFound) {
            MsgBox(QString::fromUtf8("Segurado não localizado."), MsgButtons::OK, MsgIcon::Critical,
                   QString::fromUtf8(kInfoTitle));
            return;
        }
        MsgBox("Dados gravados.", MsgButtons::OK, MsgIcon::None, QString::fromUtf8(kInfoTitle));
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
}

void frmCadSeg::cmdEstipulacao_Click() {
    // SharedRecordset stands on the party's row and SelectedKey holds its listed name.
    frmCadEstipulacaoAtz w;
    w.ShowModal(this);
}

void frmCadSeg::cmdVoltar_Click() {
    try {
        SharedRecordset = MainConnection.Execute("select * from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?",
                                                 {txtCxPostal->text(), txtCGCKVL->text()});
        if (browser) browser->ExibeUmaLinha();
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
    }
    Unload();
}

} // namespace parties
