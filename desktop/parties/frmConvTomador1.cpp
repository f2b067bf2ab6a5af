#include "frmConvTomador1.h"

#include "BrowserGlobals.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Parties.h"
#include "ProgramState.h"
#include "RightsLogic.h"
#include "frmSegurados.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace parties {

using browser::EditInclusao;
using browser::EditMode;
using browser::SharedRecordset;

using platform::MsgBox;

frmConvTomador1::frmConvTomador1(QWidget* parent) : Form(parent) {
    // No border and no entry of its own in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    auto* help = new QLabel(QString::fromUtf8(
        "Uso deste cadastro: \nQuando o conversor identificar o CNPJ do Embarcador igual ao informado vai alterar o "
        "campo informado pelo novo valor cadastrado.\nExemplo: Campo da Averbação=Serie , novo valor=PT. Com estes "
        "dados o conversor vai fixar a série como PT quando for o Embarcador informado no CNPJ."));
    help->setWordWrap(true);
    layout->addWidget(help);
    auto* frame = new QGroupBox("Dados do Sistema", this);
    auto* form = new QFormLayout(frame);
    txtFantasia = new QLineEdit(frame);
    txtFantasia->setMaxLength(15);
    txtCGC = new QLineEdit(frame);
    txtCGC->setMaxLength(15);
    cmbCampo = new QComboBox(frame);
    cmbCampo->addItems({"Serie", "Filial"});
    cmbCampo->setCurrentIndex(-1);
    txtValor = new QLineEdit(frame);
    txtValor->setMaxLength(15);
    form->addRow("Nome Fantasia ", txtFantasia);
    form->addRow("CNPJ", txtCGC);
    form->addRow(QString::fromUtf8("Campo da Averbação"), cmbCampo);
    form->addRow("Novo Valor", txtValor);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdGravar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    cmdGravar->setToolTip("Gravar");
    cmdVoltar = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
    cmdVoltar->setToolTip("Voltar");
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdVoltar);
    layout->addLayout(buttons);
    resize(520, 300);
    connect(cmdGravar, &QPushButton::clicked, this, &frmConvTomador1::cmdGravar_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &frmConvTomador1::cmdVoltar_Click);
}

void frmConvTomador1::Form_Load() {
    // Centred on the browser.
    if (browser != nullptr) move(browser->geometry().center() - rect().center());
    if (EditMode == EditInclusao) return;
    if (!SharedRecordset.IsOpen() || SharedRecordset.Eof()) {
        MsgBox("Nenhum registro encontrado.", platform::MsgButtons::OK, platform::MsgIcon::None, "Aviso");
        Unload();
        return;
    }
    auto text = [](const platform::Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); };
    txtFantasia->setText(text(SharedRecordset["tom_fantasia"]));
    txtCGC->setText(text(SharedRecordset["tom_cnpj_cpf"]));
    txtValor->setText(text(SharedRecordset["tom_valor"]));
    const QString field = text(SharedRecordset["tom_campo"]);
    if (field == "AV_SERIE") {
        cmbCampo->setCurrentIndex(0);
    } else if (field == "AV_FILIAL") {
        cmbCampo->setCurrentIndex(1);
    } else {
        MsgBox(QString::fromUtf8("Erro ao carregar valor: Campo Averbação. Alteração recusada."),
               platform::MsgButtons::OK, platform::MsgIcon::None, "Erro");
        Unload();
        return;
    }
    txtFantasia->setEnabled(false);
    txtCGC->setEnabled(false);
    cmbCampo->setEnabled(false);
}

bool frmConvTomador1::ValidaDados() {
    TomadorCheck c;
    try {
        c = CheckTomadorRule(MainConnection, EditMode == EditInclusao, cmbCampo->currentText(), txtCGC->text());
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
        return false;
    }
    for (const QString& refusal : c.refusals) MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::None, "Erro");
    field_ = c.field;
    return c.Ok();
}

void frmConvTomador1::cmdGravar_Click() {
    if (!ValidaDados()) return;
    try {
        schema::SaveTomadorRule(MainConnection, {txtFantasia->text(), txtCGC->text(), field_, txtValor->text()},
                                CurrentUser);
    } catch (const std::exception& e) {
        MsgBox(platform::ErrorText(e));
        return;
    }
    MsgBox("Dados gravados.", platform::MsgButtons::OK, platform::MsgIcon::None, QString::fromUtf8("Informações de Segurados"));
}

void frmConvTomador1::cmdVoltar_Click() {
    if (browser != nullptr) browser->bAlimComp = true;
    Unload();
}

} // namespace parties
