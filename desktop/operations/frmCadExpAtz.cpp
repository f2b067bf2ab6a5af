#include "frmCadExpAtz.h"

#include "BrowserGlobals.h"
#include "Counters.h"
#include "EditorConnection.h"
#include "EditorParts.h"
#include "Entries.h"
#include "FolderPicker.h"
#include "Globals.h"
#include "GridLoad.h"
#include "MsgBox.h"
#include "Paths.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace operations {

using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

using namespace operations;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;


frmCadExpAtz::frmCadExpAtz(QString& sSenhaKVL, QWidget* parent) : Form(parent), sSenhaKVL_(sSenhaKVL) {
    SetUpEditorWindow(*this, QString::fromUtf8("Cadastro de Operações de Exportação"));
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(this);
    auto* f1 = new QGridLayout(Frame1);
    txtDescricao = new QLineEdit;
    txtDescricao->setMaxLength(50);
    txDest = new QLineEdit;
    Command1 = new QPushButton("...");
    Command1->setFixedWidth(30);
    cbConv = new QComboBox;
    f1->addWidget(new QLabel(QString::fromUtf8("Descrição da Operação:")), 0, 0);
    f1->addWidget(txtDescricao, 0, 1, 1, 2);
    f1->addWidget(new QLabel("Exemplo : EXP. SEGURADORA  ABC"), 1, 1, 1, 2);
    f1->addWidget(new QLabel("Pasta destino:"), 2, 0);
    f1->addWidget(txDest, 2, 1);
    f1->addWidget(Command1, 2, 2);
    f1->addWidget(new QLabel("Conversor:"), 3, 0);
    f1->addWidget(cbConv, 3, 1, 1, 2);
    layout->addWidget(Frame1);
    Frame1->installEventFilter(this);

    auto* options = new QHBoxLayout;
    Frame2 = new QGroupBox("Documentos");
    auto* f2 = new QVBoxLayout(Frame2);
    optTodos = new QRadioButton("Todos ");
    optExp = new QRadioButton(QString::fromUtf8("Não Exportados"));
    f2->addWidget(optTodos);
    f2->addWidget(optExp);
    options->addWidget(Frame2);
    Frame4 = new QGroupBox(QString::fromUtf8("Campo número"));
    auto* f4 = new QVBoxLayout(Frame4);
    opt9pos = new QRadioButton(QString::fromUtf8("Gerar arquivo com 9 posições"));
    opt6pos = new QRadioButton(QString::fromUtf8("Gerar arquivo com 6 posições"));
    f4->addWidget(opt9pos);
    f4->addWidget(opt6pos);
    options->addWidget(Frame4);
    layout->addLayout(options);

    Frame3 = new QGroupBox("Segurados");
    auto* f3 = new QGridLayout(Frame3);
    optTodosSeg = new QRadioButton("Todos os segurados");
    optGrupoSeg = new QRadioButton("Por Grupo de Segurados");
    vsDestinatariosToSelect = new platform::Grid;
    vsDestinatariosSelecionados = new platform::Grid;
    cmdAddDests = new QPushButton(">>");
    cmdDelDests = new QPushButton("<<");
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAddDests);
    moves->addWidget(cmdDelDests);
    moves->addStretch();
    f3->addWidget(optTodosSeg, 0, 0);
    f3->addWidget(optGrupoSeg, 0, 2);
    f3->addWidget(vsDestinatariosToSelect, 1, 0);
    f3->addLayout(moves, 1, 1);
    f3->addWidget(vsDestinatariosSelecionados, 1, 2);
    layout->addWidget(Frame3, 1);
    picker = new TwoGridPicker(PickerMember::ExportGroups, *vsDestinatariosToSelect, *vsDestinatariosSelecionados, this);

    Frame5 = new QGroupBox("Progamas Externos");
    auto* f5 = new QGridLayout(Frame5);
    txtSenha = new QLineEdit;
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setStyleSheet("lineedit-password-character: 42");  // "*"
    txtSenha->installEventFilter(this);
    cmdOkSenha = new QPushButton("ok");
    txtNomeProg = new QLineEdit;
    txtDirProgExt = new QLineEdit;
    txtDirProgExt->setReadOnly(true);
    Command2 = new QPushButton("...");
    Command2->setFixedWidth(30);
    f5->addWidget(txtSenha, 0, 0);
    f5->addWidget(cmdOkSenha, 0, 1);
    f5->addWidget(txtNomeProg, 1, 0, 1, 2);
    f5->addWidget(txtDirProgExt, 2, 0);
    f5->addWidget(Command2, 2, 1);
    layout->addWidget(Frame5);

    layout->addLayout(SaveCloseButtons(cmdGravar, cmdFechar));
    // Esc closes the editor as Fechar does.
    SetCancelButton(cmdFechar);

    connect(cmdOkSenha, &QPushButton::clicked, this, &frmCadExpAtz::cmdOkSenha_Click);
    connect(Command1, &QPushButton::clicked, this, &frmCadExpAtz::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCadExpAtz::Command1_Click);
    connect(optGrupoSeg, &QRadioButton::clicked, this, &frmCadExpAtz::optGrupoSeg_Click);
    connect(cmdAddDests, &QPushButton::clicked, picker, &TwoGridPicker::Add);
    connect(cmdDelDests, &QPushButton::clicked, picker, &TwoGridPicker::Remove);
    connect(cmdGravar, &QPushButton::clicked, this, &frmCadExpAtz::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
    resize(640, 560);
}

bool frmCadExpAtz::Unlocked() const { return sSenha_.Accepted() || sSenhaKVL_ == "TRUE"; }

bool frmCadExpAtz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonDblClick) Frame1_DblClick();
    if (watched == txtSenha && event->type() == QEvent::KeyPress) {
        if (const int key = AccessCodeKeyOf(*static_cast<QKeyEvent*>(event))) txtSenha_KeyPress(key);
    }
    return Form::eventFilter(watched, event);
}

void frmCadExpAtz::Frame1_DblClick() { Frame5->show(); }

void frmCadExpAtz::txtSenha_KeyPress(int KeyAscii) { sSenha_.Key(KeyAscii); }

void frmCadExpAtz::cmdOkSenha_Click() {
    const bool ok = sSenha_.Check();
    txtNomeProg->setVisible(ok);
    txtDirProgExt->setVisible(ok);
    Command2->setVisible(ok);
    if (ok) sSenhaKVL_ = "TRUE";
}

void frmCadExpAtz::Command1_Click() {
    const QString start = FolderExists(txDest->text()) ? LookedUp(txDest->text()) : QString();
    if (const std::optional<QString> folder = platform::PickFolder(this, "Pasta", start)) {
        txDest->setText(ShownFolder(*folder));
        txtDirProgExt->setText(ShownFolder(*folder));
    }
}

void frmCadExpAtz::EnableGroups(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{vsDestinatariosToSelect, vsDestinatariosSelecionados, cmdAddDests,
                                                      cmdDelDests})
        w->setEnabled(on);
}

void frmCadExpAtz::optGrupoSeg_Click() {
    if (optGrupoSeg->isChecked()) EnableGroups(true);
}

void frmCadExpAtz::Form_Load() { LoadOrRefuse(*this, [this] { LoadSteps(); }); }

void frmCadExpAtz::LoadSteps() {
    Frame5->hide();
    Frame4->hide();
    txtNomeProg->hide();
    txtDirProgExt->hide();
    Command2->hide();
    sSenha_.Clear();
    for (QWidget* w : std::initializer_list<QWidget*>{txDest, cbConv, Command1, optTodos, optExp, optTodosSeg, optGrupoSeg})
        w->setEnabled(false);
    EnableGroups(false);
    const bool isNew = EditMode == EditInclusao;
    QString converter, kind;
    if (!isNew) {
        if (SharedRecordset.Eof()) return;
        txDest->setText(ShownFolder(FieldText("oe_exp_dir_destino")));
        txtDescricao->setText(FieldText("oe_ds_operacao"));
        (FieldText("oe_exp_todos") == "S" ? optTodos : optExp)->setChecked(true);
        (FieldText("oe_exp_cd_grupo_cli") == "TODOS" ? optTodosSeg : optGrupoSeg)->setChecked(true);
        const QString width = FieldText("oe_qte_pos_numero");
        if (width == "9") opt9pos->setChecked(true);
        if (width == "6") opt6pos->setChecked(true);
        converter = FieldText("oe_exp_conversor").trimmed();
        kind = FieldText("oe_tipo");
    }
    cbConv->clear();
    cbConv->addItems(ConverterList(platform::AppFolder()));
    cbConv->setCurrentIndex(isNew ? -1 : cbConv->findText(converter, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (cbConv->count() > 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{txDest, cbConv, Command1, optTodos, optExp, optTodosSeg, optGrupoSeg})
            w->setEnabled(true);
        if (!isNew && optGrupoSeg->isChecked()) EnableGroups(true);
        if (isNew) {
            optTodos->setChecked(true);
            optTodosSeg->setChecked(true);
            opt9pos->setChecked(true);
        }
    } else {
        MsgBox("Nenhum conversor encontrado.");
    }
    if (!isNew && kind == "C") {
        txtNomeProg->setText(FieldText("oe_arq_nome"));
        txtDirProgExt->setText(ShownFolder(FieldText("oe_arq_pasta")));
        txDest->setText(txtDirProgExt->text());
    }
    if (isNew) txDest->setText(kNoFolder);
    picker->SetUp({"Cod.Grupo", "Grupo"}, {8, 30});
    const PickerRows offered = GroupsOffered(MainConnection, isNew ? QString() : SelectedKey);
    for (const QStringList& row : offered) picker->AppendLeft(row);
    if (isNew && offered.isEmpty())
        MsgBox(QString::fromUtf8("Não existem grupos cadastrados. Utilize a opção Grupos do menu Cadastro da Averbação!"),
               MsgButtons::OK, MsgIcon::Information, "Aviso");
    picker->SetCount(0);
    if (!isNew) {
        const PickerRows chosen = GroupsChosen(MainConnection, SelectedKey);
        for (const QStringList& row : chosen) picker->AppendRight(row);
        if (chosen.isEmpty() && optGrupoSeg->isChecked()) MsgBox(QString::fromUtf8("Erro. Grupos não localizados."));
    }
    picker->UseExtendedSelection();
}

ExportInput frmCadExpAtz::ReadInput() const {
    ExportInput in;
    in.isNew = EditMode == EditInclusao;
    in.key = SelectedKey;
    in.description = txtDescricao->text();
    in.folder = txDest->text();
    in.converter = cbConv->currentIndex() >= 0 ? cbConv->currentText() : QString();
    in.allDocuments = optTodos->isChecked();
    in.allInsured = optTodosSeg->isChecked();
    in.groups = picker->Count() > 0 ? picker->RightKeys() : QStringList();
    in.unlocked = Unlocked();
    in.programName = txtNomeProg->text();
    in.user = CurrentUser;
    return in;
}

void frmCadExpAtz::cmdGravar_Click() {
    ExportInput in = ReadInput();
    bool refused = false;
    if (const std::optional<Notice> n = CheckExport(in)) {
        ShowNotice(*n);
        refused = true;
    }
    // The converter decides the width of the document number; a 6-digit one loses digits.
    const bool narrow = NumberWidthFor(in.converter) == "6";
    (narrow ? opt6pos : opt9pos)->setChecked(true);
    if (narrow && MsgBox(QString::fromUtf8("ATENÇÂO: GERAR DADOS COM NÚMERO DE DOCUMENTO COM TAMANHO 6 PERDE "
                                           "INFORMAÇÃO.CONFIRMA?"),
                         MsgButtons::YesNo, MsgIcon::Exclamation, "IMPORTANTE!!") == platform::vbNo)
        return;
    if (in.unlocked) {
        if (txtDirProgExt->text() == kNoFolder) txtDirProgExt->clear();
        if (const std::optional<Notice> n = CheckProgram(in)) {
            ShowNotice(*n);
            refused = true;
        }
    }
    if (refused) return;
    txDest->setText(StoredFolder(txDest->text()));
    SaveAndFinish(*this, [&](db::Connection& cn) { return SaveExport(cn, in); },
                  QString::fromUtf8("Dados da Exportação gravados"));
}

} // namespace operations
