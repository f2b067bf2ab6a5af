#include "frmProgEnvioAtz.h"

#include "BrowserGlobals.h"
#include "EditorConnection.h"
#include "Entries.h"
#include "Globals.h"
#include "GridLoad.h"
#include "ProgramState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mainwin::FullAccess;

namespace operations {

using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

using namespace operations;

frmProgEnvioAtz::frmProgEnvioAtz(QWidget* parent) : Form(parent) {
    SetUpEditorWindow(*this, "Processos de Envio");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    chkAtivo = new QCheckBox("Ativo");
    txtDescricao = new QLineEdit;
    txtDescricao->setMaxLength(50);
    cbConv = new QComboBox;
    txtDocumento = new QLineEdit;
    txtDocumento->setMaxLength(15);
    txDest_Arq_Enviar = new QLineEdit;
    Command2 = new QPushButton("...");
    Command2->setFixedWidth(30);
    txtNome = new QLineEdit;
    txtNome->setMaxLength(40);
    txtExtensao = new QLineEdit;
    txtExtensao->setMaxLength(15);
    top->addWidget(chkAtivo, 0, 0);
    top->addWidget(new QLabel(QString::fromUtf8("Descrição")), 1, 0);
    top->addWidget(txtDescricao, 1, 1, 1, 4);
    top->addWidget(new QLabel(QString::fromUtf8("Padrão :")), 2, 0);
    top->addWidget(cbConv, 2, 1);
    top->addWidget(new QLabel("Novo    :"), 2, 2);
    top->addWidget(txtDocumento, 2, 3, 1, 2);
    top->addWidget(new QLabel("Pasta origem:"), 3, 0);
    top->addWidget(txDest_Arq_Enviar, 3, 1, 1, 3);
    top->addWidget(Command2, 3, 4);
    top->addWidget(new QLabel("Nome"), 4, 0);
    top->addWidget(txtNome, 4, 1);
    auto* dot = new QLabel(".");
    dot->setStyleSheet("font-size: 18pt; font-weight: bold;");
    top->addWidget(dot, 4, 2, Qt::AlignCenter);
    top->addWidget(new QLabel(QString::fromUtf8("Extensão")), 4, 3);
    top->addWidget(txtExtensao, 4, 4);
    top->addWidget(new QLabel(QString::fromUtf8("Utilize mascaras no nome/extensão.  Exemplo :  *.*  ,  *.TXT, "
                                                "NOTFIS???.*,... ")),
                   5, 1, 1, 4);
    layout->addLayout(top);

    auto* after = new QGroupBox(QString::fromUtf8("Após Enviar"));
    auto* a = new QGridLayout(after);
    optMoverArq = new QRadioButton("Mover arquivo para pasta=> ");
    optApagarArq = new QRadioButton("Apagar o arquivo ");
    txDest_Arq_Enviado = new QLineEdit;
    Command1 = new QPushButton("...");
    Command1->setFixedWidth(30);
    a->addWidget(optMoverArq, 0, 0);
    a->addWidget(txDest_Arq_Enviado, 0, 1);
    a->addWidget(Command1, 0, 2);
    a->addWidget(optApagarArq, 1, 0);
    layout->addWidget(after);

    partners = MakePartnerFrame(this, PickerMember::SendPartners);
    layout->addWidget(partners.frame, 1);

    layout->addLayout(SaveCloseButtons(cmdGravar, cmdFechar));
    // Esc closes the editor as Fechar does.
    SetCancelButton(cmdFechar);

    connect(Command2, &QPushButton::clicked, this, [this] { PickFolderInto(this, txDest_Arq_Enviar); });
    connect(Command1, &QPushButton::clicked, this, [this] { PickFolderInto(this, txDest_Arq_Enviado); });
    connect(cmdGravar, &QPushButton::clicked, this, &frmProgEnvioAtz::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
    resize(640, 560);
}

void frmProgEnvioAtz::Form_Load() { LoadOrRefuse(*this, [this] { LoadSteps(); }); }

void frmProgEnvioAtz::LoadSteps() {
    for (QWidget* w : std::initializer_list<QWidget*>{txDest_Arq_Enviar, txDest_Arq_Enviado, Command1, Command2})
        w->setEnabled(FullAccess);
    const bool isNew = EditMode == EditInclusao;
    if (!isNew) {
        if (SharedRecordset.Eof()) return;
        txDest_Arq_Enviar->setText(ShownFolder(FieldText("oe_arq_pasta")));
        txDest_Arq_Enviado->setText(ShownFolder(FieldText("oe_pasta_move")));
        txtDescricao->setText(FieldText("oe_ds_operacao"));
        txtNome->setText(FieldText("oe_arq_nome"));
        txtExtensao->setText(FieldText("oe_arq_extensao"));
        chkAtivo->setChecked(FieldText("oe_ativo") == "S");
        (FieldText("oe_fazer_arq_enviado") == "M" ? optMoverArq : optApagarArq)->setChecked(true);
        LoadDocument(cbConv, txtDocumento, FieldText("oe_documento"), false);
    } else {
        txDest_Arq_Enviar->setText(kNoFolder);
        txDest_Arq_Enviado->setText(kNoFolder);
        optMoverArq->setChecked(true);
        LoadDocument(cbConv, txtDocumento, QString(), true);
    }
    LoadPartners(partners, isNew, SelectedKey);
}

void frmProgEnvioAtz::cmdGravar_Click() {
    SendInput in;
    ReadFileOperation(in, chkAtivo, txtDescricao, cbConv, txtDocumento, txDest_Arq_Enviar, txtNome, txtExtensao, partners);
    in.move = optMoverArq->isChecked();
    in.moveFolder = txDest_Arq_Enviado->text();
    if (const std::optional<Notice> n = CheckSend(in)) {
        ShowNotice(*n);
        return;
    }
    txDest_Arq_Enviar->setText(StoredFolder(in.folder));
    txDest_Arq_Enviado->setText(StoredFolder(in.moveFolder));
    SaveAndFinish(*this, [&](db::Connection& cn) { return SaveSend(cn, in); });
}

} // namespace operations
