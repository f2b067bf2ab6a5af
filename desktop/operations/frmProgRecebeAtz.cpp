#include "frmProgRecebeAtz.h"

#include "BrowserGlobals.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "Globals.h"
#include "GridLoad.h"
#include "ProgramState.h"
#include "frmDuvida.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mainwin::FullAccess;
using mainwin::HelpTopic;
using mainwin::frmDuvida;

namespace operations {

using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

using namespace operations;

frmProgRecebeAtz::frmProgRecebeAtz(QWidget* parent) : Form(parent) {
    SetUpEditorWindow(*this, "Cadastro de Processos de Recebimento");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    chkAtivo = new QCheckBox("Ativo");
    txtDescricao = new QLineEdit;
    txtDescricao->setMaxLength(50);
    cbConv = new QComboBox;
    txtDocumento = new QLineEdit;
    txtDocumento->setMaxLength(15);
    top->addWidget(chkAtivo, 0, 0);
    top->addWidget(new QLabel(QString::fromUtf8("Descrição:")), 1, 0);
    top->addWidget(txtDescricao, 1, 1, 1, 3);
    top->addWidget(new QLabel("Documento"), 2, 0);
    top->addWidget(new QLabel(QString::fromUtf8("Padrão :")), 3, 0);
    top->addWidget(cbConv, 3, 1);
    top->addWidget(new QLabel("Novo    :"), 3, 2);
    top->addWidget(txtDocumento, 3, 3);
    layout->addLayout(top);

    auto* file = new QGroupBox("Arquivo");
    auto* f = new QGridLayout(file);
    txDest = new QLineEdit;
    txDest->setEnabled(false);
    Command2 = new QPushButton("...");
    Command2->setFixedWidth(30);
    txtNome = new QLineEdit;
    txtNome->setEnabled(false);
    cmdDuvidaNome = new QPushButton("?");
    cmdDuvidaNome->setFixedWidth(30);
    txtExtensao = new QLineEdit;
    txtExtensao->setEnabled(false);
    chkSeparador = new QCheckBox("Separador( _ )");
    chkDia = new QCheckBox("Dia (DD)");
    chkMes = new QCheckBox(QString::fromUtf8("Mês(MM)"));
    chkAno = new QCheckBox("Ano(YYYY)");
    chkHora = new QCheckBox("Hora(HH)");
    chkMinuto = new QCheckBox("Minuto(NN)");
    chkSegundo = new QCheckBox("Segundo(SS)");
    chkSequencial = new QCheckBox("Sequencial (999)");
    f->addWidget(new QLabel("Pasta Destino:"), 0, 0);
    f->addWidget(txDest, 0, 1, 1, 6);
    f->addWidget(Command2, 0, 7);
    f->addWidget(new QLabel("Nome"), 1, 0);
    f->addWidget(txtNome, 1, 1, 1, 6);
    f->addWidget(cmdDuvidaNome, 1, 7);
    int c = 0;
    for (QCheckBox* box : {chkSeparador, chkDia, chkMes, chkAno, chkHora, chkMinuto, chkSegundo}) f->addWidget(box, 2, c++);
    f->addWidget(new QLabel(QString::fromUtf8("Extensão")), 3, 0);
    f->addWidget(txtExtensao, 3, 1, 1, 3);
    f->addWidget(chkSequencial, 3, 4, 1, 3);
    layout->addWidget(file);

    partners = MakePartnerFrame(this, PickerMember::ReceivePartners);
    layout->addWidget(partners.frame, 1);

    layout->addLayout(SaveCloseButtons(cmdGravar, cmdFechar));
    // Esc closes the editor as Fechar does.
    SetCancelButton(cmdFechar);

    connect(Command2, &QPushButton::clicked, this, [this] { PickFolderInto(this, txDest); });
    connect(cmdDuvidaNome, &QPushButton::clicked, this, &frmProgRecebeAtz::cmdDuvidaNome_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmProgRecebeAtz::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
    resize(680, 560);
}

void frmProgRecebeAtz::Form_Load() { LoadOrRefuse(*this, [this] { LoadSteps(); }); }

void frmProgRecebeAtz::LoadSteps() {
    txDest->setEnabled(false);
    Command2->setEnabled(false);
    const bool isNew = EditMode == EditInclusao;
    if (!isNew) {
        if (SharedRecordset.Eof()) return;
        txDest->setText(ShownFolder(FieldText("oe_arq_pasta")));
        txtDescricao->setText(FieldText("oe_ds_operacao"));
        txtNome->setText(FieldText("oe_arq_nome"));
        txtExtensao->setText(FieldText("oe_arq_extensao"));
        const QList<QPair<QCheckBox*, const char*>> flags{
            {chkSeparador, "oe_arq_separador"}, {chkDia, "oe_arq_dia"}, {chkMes, "oe_arq_mes"},
            {chkAno, "oe_arq_ano"}, {chkHora, "oe_arq_hora"}, {chkMinuto, "oe_arq_min"},
            {chkSegundo, "oe_arq_seg"}, {chkSequencial, "oe_arq_ext_seq"}, {chkAtivo, "oe_ativo"}};
        for (const auto& [box, field] : flags) box->setChecked(FieldText(field) == "S");
        LoadDocument(cbConv, txtDocumento, FieldText("oe_documento"), false);
    } else {
        txDest->setText(kNoFolder);
        LoadDocument(cbConv, txtDocumento, QString(), true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{chkSeparador, chkDia, chkMes, chkAno, chkHora, chkMinuto, chkSegundo,
                                                      chkSequencial, txtNome, txtExtensao, cbConv, chkAtivo})
        w->setEnabled(true);
    txDest->setEnabled(FullAccess);
    Command2->setEnabled(FullAccess);
    LoadPartners(partners, isNew, SelectedKey);
}

void frmProgRecebeAtz::cmdDuvidaNome_Click() {
    HelpTopic = "NomeArquivo";
    frmDuvida help;
    help.ShowModal(this);
}

void frmProgRecebeAtz::cmdGravar_Click() {
    ReceiveInput in;
    ReadFileOperation(in, chkAtivo, txtDescricao, cbConv, txtDocumento, txDest, txtNome, txtExtensao, partners);
    in.separator = chkSeparador->isChecked();
    in.day = chkDia->isChecked();
    in.month = chkMes->isChecked();
    in.year = chkAno->isChecked();
    in.hour = chkHora->isChecked();
    in.minute = chkMinuto->isChecked();
    in.second = chkSegundo->isChecked();
    in.sequence = chkSequencial->isChecked();
    if (const std::optional<Notice> n = CheckReceive(in)) {
        ShowNotice(*n);
        return;
    }
    txDest->setText(StoredFolder(in.folder));
    SaveAndFinish(*this, [&](db::Connection& cn) { return SaveReceive(cn, in); });
}

} // namespace operations
