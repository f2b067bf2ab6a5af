/*
 * Lists the program's users and lets an operator insert, change or delete one, with a check box
 * for each right. Selecting a name loads its rights into the boxes; the three action buttons
 * collect the fields and go through RunAction, which checks the name, asks, acts and reports.
 * After a success the list is read again with signals blocked, so the fields are not reloaded by
 * that. The window for insured parties is reached through a function set from outside, which keeps
 * this form independent of it.
 */
#include "UsuariosFrm.h"

#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "UserRights.h"
#include "UsuariosLogic.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// Holds the single opener for all instances of the form. It is empty until SetInsuredPartiesOpener
// is called, and cmdSegurados_Click then does nothing.
InsuredPartiesOpener& Opener()
{
    static InsuredPartiesOpener opener;
    return opener;
}

bool Confirm(const char* question)
{
    return platform::MsgBox(QString::fromUtf8(question), platform::MsgButtons::YesNo, platform::MsgIcon::Question) ==
           platform::vbYes;
}

void ShowDbError(const std::exception& e)
{
    platform::MsgBox("Erro: " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

} // namespace

void SetInsuredPartiesOpener(InsuredPartiesOpener opener) { Opener() = std::move(opener); }

UsuariosFrm::UsuariosFrm(QWidget* parent) : platform::Form(parent)
{
    setObjectName("UsuariosFrm");
    SetCaption(QString::fromUtf8("Usuários"));
    lstUsuarios = new QListWidget(this);
    lstUsuarios->setObjectName("lstUsuarios");
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName("txtUsuario");
    txtUsuario->setMaxLength(kUserNameMaxLength);
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName("txtSenha");
    txtSenha->setEchoMode(QLineEdit::Password);
    auto box = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };
    chkConexao = box("chkConexao", QString::fromUtf8("Conexão"));
    chkSelecionar = box("chkSelecionar", "Selecionar");
    chkConsultar = box("chkConsultar", "Consultar");
    chkLog = box("chkLog", "Log");
    chkConfRemoto = box("chkConfRemoto", "Conf. Remoto");
    chkConfConexao = box("chkConfConexao", QString::fromUtf8("Conf. Conexão"));
    chkUsuarios = box("chkUsuarios", QString::fromUtf8("Usuários"));
    chkExportacao = box("chkExportacao", QString::fromUtf8("Exportação"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    cmdIncluir = button("cmdIncluir", QString::fromUtf8("&Inclusão"));
    cmdAlterar = button("cmdAlterar", QString::fromUtf8("&Alteração"));
    cmdExcluir = button("cmdExcluir", QString::fromUtf8("&Exclusão"));
    cmdSegurados = button("cmdSegurados", "&Segurados");
    cmdFechar = button("cmdFechar", "&Fechar");

    auto* fields = new QFormLayout;
    fields->addRow(QString::fromUtf8("Usuário :"), txtUsuario);
    fields->addRow("Senha :", txtSenha);
    auto* rights = new QGroupBox(QString::fromUtf8("Permissões"), this);
    auto* grid = new QGridLayout(rights);
    const auto all = boxes();
    // Two boxes to a row, filled from left to right: index 5, chkConfConexao, lands in row 2,
    // column 1, counted from zero.
    for (int i = 0; i < 8; ++i) grid->addWidget(all[i], i / 2, i % 2);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(rights);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(lstUsuarios);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdIncluir, cmdAlterar, cmdExcluir, cmdSegurados}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(560, 340);

    // The signal follows the current row, so moving with the arrow keys loads a user just as a
    // click does.
    connect(lstUsuarios, &QListWidget::currentRowChanged, this, [this](int) { lstUsuarios_Click(); });
    connect(cmdIncluir, &QPushButton::clicked, this, &UsuariosFrm::cmdIncluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &UsuariosFrm::cmdAlterar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &UsuariosFrm::cmdExcluir_Click);
    connect(cmdSegurados, &QPushButton::clicked, this, &UsuariosFrm::cmdSegurados_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

// The order is a contract: the box at index i stands for schema::kAllUserRightLetters[i], both
// when the rights are read and when they are shown. Moving a box here without its letter would
// give users a different right.
std::array<QCheckBox*, 8> UsuariosFrm::boxes() const
{
    return {chkConexao, chkSelecionar, chkConsultar, chkLog, chkConfRemoto, chkConfConexao, chkUsuarios, chkExportacao};
}

// The letters come out in the order of kAllUserRightLetters, whatever order the boxes were ticked
// in: with boxes 0 and 3 ticked the result is letter 0 followed by letter 3. No ticks give an
// empty string.
QString UsuariosFrm::Rights() const
{
    QString letters;
    const auto all = boxes();
    for (int i = 0; i < 8; ++i)
        if (all[i]->isChecked()) letters += schema::kAllUserRightLetters[i];
    return letters;
}

void UsuariosFrm::SetRights(const QString& letters)
{
    const auto all = boxes();
    // Each box is set either way, so nothing of the previous user's rights remains; an empty
    // string clears all eight. Letters without a box are ignored, and therefore missing from what
    // Rights returns afterwards.
    for (int i = 0; i < 8; ++i) all[i]->setChecked(letters.contains(schema::kAllUserRightLetters[i]));
}

void UsuariosFrm::Form_Load() { Reload(QString()); }

// Evaluated on activation rather than once at load, because saving the system properties can
// change InsuredRestriction while the program runs.
void UsuariosFrm::Form_Activate() { cmdSegurados->setEnabled(InsuredRestriction == QLatin1String("S")); }

void UsuariosFrm::Reload(const QString& pick)
{
    QStringList names;
    try {
        names = ListUsers(MainConnection);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Clearing the list and setting the row would otherwise fire currentRowChanged, and
    // lstUsuarios_Click would query the database and overwrite the fields. The blocker lasts to
    // the end of the function.
    const QSignalBlocker block(lstUsuarios);
    lstUsuarios->clear();
    lstUsuarios->addItems(names);
    // indexOf gives -1 for a name not in the list, and setCurrentRow(-1) leaves no row current.
    // That is how an empty pick, at load and after a deletion, ends without a selection.
    const int row = names.indexOf(pick);
    lstUsuarios->setCurrentRow(row);
}

void UsuariosFrm::lstUsuarios_Click()
{
    const QListWidgetItem* item = lstUsuarios->currentItem();
    // There is no current item when the selection has been cleared; the fields then keep their
    // content.
    if (!item) return;
    txtUsuario->setText(item->text());
    txtSenha->clear();
    try {
        SetRights(ReadUser(MainConnection, item->text()).rights);
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
}

// Common course of the three actions. True means the action was carried out; a refused name, a
// "no", a result that is not ok and an exception all give false, and the callers then leave fields
// and list untouched so that the operator can correct the input. All but the "no" show a message.
bool UsuariosFrm::RunAction(bool inserting, const char* question, const std::function<UserSaveResult()>& action)
{
    try {
        // Checked before the question, so nobody confirms an action that the name already rules
        // out. The inserting flag tells the check whether a new or an existing user is meant.
        const QString refusal = CheckUserName(MainConnection, txtUsuario->text(), inserting);
        if (!refusal.isEmpty()) {
            platform::MsgBox(refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        if (!Confirm(question)) return false;
        const UserSaveResult r = action();
        if (!r.ok) {
            platform::MsgBox(r.message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ShowDbError(e);
        return false;
    }
}

void UsuariosFrm::cmdIncluir_Click()
{
    // The fields are copied before the question is shown, so the action and the later selection in
    // the list use the same values.
    const UserInput input{txtUsuario->text(), txtSenha->text(), Rights()};
    if (!RunAction(true, usermsg::kConfirmInsert, [&] { return InsertUser(MainConnection, input); })) return;
    txtSenha->clear();
    Reload(input.name);
}

void UsuariosFrm::cmdAlterar_Click()
{
    const UserInput input{txtUsuario->text(), txtSenha->text(), Rights()};
    if (!RunAction(false, usermsg::kConfirmUpdate, [&] { return UpdateUser(MainConnection, input); })) return;
    txtSenha->clear();
    Reload(input.name);
}

void UsuariosFrm::cmdExcluir_Click()
{
    // Copied because the field is cleared after the deletion, while the action still needs the
    // name.
    const QString name = txtUsuario->text();
    if (!RunAction(false, usermsg::kConfirmDelete, [&] { return DeleteUser(MainConnection, name); })) return;
    txtUsuario->clear();
    txtSenha->clear();
    SetRights(QString());
    Reload(QString());
}

void UsuariosFrm::cmdSegurados_Click()
{
    // The button is enabled only on activation, so the condition is tested again here, which also
    // covers a direct call.
    if (InsuredRestriction != QLatin1String("S")) return;
    if (Opener()) Opener()(this);
}

} // namespace mainwin
