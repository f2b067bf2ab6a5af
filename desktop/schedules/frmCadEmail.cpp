/*
 * Runs a dialog with two independent halves: the list of alert recipients, worked through the
 * toolbar and the grid, and the mail server settings, saved by their own button. The constructor
 * only builds and wires the controls; Form_Load checks the user's right and then reads the data
 * over MainConnection. Recipient changes take the address in the entry box, look up its codes, act
 * on them and refill the grid. A flag shared by Form_Load, the password box and Command1_Click
 * decides whether a save touches the stored password.
 */
#include "frmCadEmail.h"

#include "AlertMailSettings.h"
#include "ControlEvents.h"
#include "Cp1252.h"
#include "DbErrorText.h"
#include "Entries.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "MsgBox.h"

#include <QApplication>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;

namespace schedules {

using platform::MsgAnswer;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

QLabel* Heading(const QString& text, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

QLabel* Mark(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

// Typed letters by the case rules of the system's code page: a character whose other case
// has no Windows-1252 code stays as typed (the micro sign, for one).
int ChangeCase(int key, bool upper) {
    // Control codes such as Backspace (8) and Enter (13) are not letters and pass through
    // untouched.
    if (key < 32) return key;
    const QChar c{char16_t(key)};
    const QChar changed = upper ? c.toUpper() : c.toLower();
    // Cp1252Byte serves only as a test; the result is the Unicode value, not the byte. With upper
    // set, "ÿ" becomes "Ÿ" (U+0178), which Windows-1252 has, while the micro sign's capital is a
    // Greek letter it lacks.
    return platform::Cp1252Byte(changed) < 0 ? key : int(changed.unicode());
}

void Failed(const std::exception& e) {
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall back to their own text, read as UTF-8.
    const auto* numbered = dynamic_cast<const platform::NumberedError*>(&e);
    MsgBox(numbered ? DbErrorText(*numbered) : QStringLiteral("Erro: ") + QString::fromUtf8(e.what()), MsgButtons::OK,
           MsgIcon::Critical, QStringLiteral("Erro"));
}

} // namespace

frmCadEmail::frmCadEmail(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("frmCadEmail"));
    SetCaption(QStringLiteral("Configuração dos emails que serão acionados em caso de erro no Mervan automático"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    BarraOper = new platform::Toolbar(this);
    BarraOper->setObjectName(QStringLiteral("BarraOper"));
    QStyle* st = style();
    BarraOper->Add(QStringLiteral("Sair"), QStringLiteral("Volta para a tela anterior"), platform::tbrDefault,
                   st->standardIcon(QStyle::SP_DialogCloseButton));
    BarraOper->Add(QStringLiteral("Limpar"), QStringLiteral("Limpa os dados que estão na tela"), platform::tbrDefault,
                   st->standardIcon(QStyle::SP_DialogResetButton));
    BarraOper->Add(QStringLiteral("Gravar"), QStringLiteral("Grava dados"), platform::tbrDefault,
                   st->standardIcon(QStyle::SP_DialogSaveButton));
    BarraOper->Add(QStringLiteral("Deletar"), QStringLiteral("Exclui Bip"), platform::tbrDefault,
                   st->standardIcon(QStyle::SP_TrashIcon));

    // The length limit also holds for text set from code: QLineEdit cuts a longer value passed to
    // setText.
    auto edit = [this](const char* name, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    txtNome = edit("txtNome", 35);
    chkAtivo = new QCheckBox(QStringLiteral("ATIVO"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    txEmail = edit("txEmail", 50);
    grdBips = new platform::Grid(this);
    grdBips->setObjectName(QStringLiteral("grdBips"));
    QStringList headers{QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Email"), QStringLiteral("Ativo")};
    QList<double> widths{0, 27.62, 29.12, 4.87};
    QStringList kinds{QStringLiteral("TE"), QStringLiteral("TE"), QStringLiteral("TE"), QStringLiteral("TE")};
    // The three lists run in parallel, one entry per column, so a new column needs an entry in
    // each, plus its cell in FillAlertRecipientGrid.
    FuncSpread::SetupGrid(*grdBips, headers, widths, kinds);
    // Column 1 holds the recipient's code but stays out of sight. Saving and deleting do not read
    // it; they find the codes again by address.
    grdBips->SetColHidden(1, true);
    txtSMTP = edit("txtSMTP", 35);
    txtFROM = edit("txtFROM", 60);
    txtUsuario = edit("txtUsuario", 35);
    txtSenha = edit("txtSenha", 35);
    txtSenha->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(st->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Gravar"));

    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Nome :"), this), 0, 0);
    entry->addWidget(txtNome, 0, 1);
    entry->addWidget(chkAtivo, 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Email :"), this), 1, 0);
    entry->addWidget(txEmail, 1, 1, 1, 2);

    auto* server = new QGridLayout;
    server->addWidget(new QLabel(QStringLiteral("Servidor SMTP:"), this), 0, 0);
    server->addWidget(txtSMTP, 0, 1);
    server->addWidget(Mark(QStringLiteral("*"), this), 0, 2);
    server->addWidget(new QLabel(QStringLiteral("Email origem:"), this), 1, 0);
    server->addWidget(txtFROM, 1, 1);
    server->addWidget(Mark(QStringLiteral("*"), this), 1, 2);
    auto* fromNote = Mark(QStringLiteral("* Um email válido da sua empresa. Será o email de origem das mensagens do "
                                         "Mervan Automático"),
                          this);
    fromNote->setWordWrap(true);
    server->addWidget(fromNote, 2, 0, 1, 3);
    server->addWidget(new QLabel(QStringLiteral("Usuário :"), this), 3, 0);
    server->addWidget(txtUsuario, 3, 1);
    server->addWidget(Mark(QStringLiteral("**"), this), 3, 2);
    server->addWidget(new QLabel(QStringLiteral("Senha :"), this), 4, 0);
    server->addWidget(txtSenha, 4, 1);
    server->addWidget(Mark(QStringLiteral("** Deve ser preenchido se se servidor SMTP requer Autenticação."), this), 5, 0,
                      1, 3);
    auto* save = new QHBoxLayout;
    save->addStretch(1);
    save->addWidget(Command1);
    server->addLayout(save, 6, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BarraOper);
    layout->addWidget(Heading(QStringLiteral("Cadastro de Emails"), Qt::blue, this));
    layout->addLayout(entry);
    layout->addWidget(grdBips, 1);
    layout->addWidget(Heading(QStringLiteral("Dados do Servidor de Email da sua Empresa"), Qt::red, this));
    layout->addLayout(server);
    resize(560, 560);
    setFixedSize(size());

    connect(BarraOper, &platform::Toolbar::ButtonClick, this, &frmCadEmail::BarraOper_ButtonClick);
    // The lambda drops the checked argument that clicked carries.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(grdBips, &platform::Grid::DblClick, this, &frmCadEmail::grdBips_DblClick);
    // Names are typed in capitals and addresses in small letters. The handler gets the key by
    // reference, so assigning to it replaces the character typed.
    platform::OnKeyPress(txtNome, this, [](int& key) { key = ChangeCase(key, true); });
    platform::OnKeyPress(txEmail, this, [](int& key) { key = ChangeCase(key, false); });
    // Whatever the user does to the box replaces the stored password.
    connect(txtSenha, &QLineEdit::textEdited, this, [this] { keepStoredPassword_ = false; });
}

void frmCadEmail::Form_Load() {
    // The right is checked before any data is read; without it the form unloads and the rest of
    // the load is skipped.
    if (!CheckRightOnOpen('A')) {
        Unload();
        return;
    }
    CenterOnScreen();
    ClearAlertRecipientEntry();
    // This call reports its own errors, so a failed recipient list does not keep the server
    // settings below from loading.
    FillAlertRecipientGrid();
    try {
        const std::optional<schedules::MailServerSettings> s = schedules::LoadMailServer(MainConnection);
        // With no settings stored yet the boxes stay empty and the password flag keeps its initial
        // value.
        if (!s) return;
        txtSMTP->setText(s->smtp);
        txtFROM->setText(s->from);
        txtSenha->setText(s->password);
        txtUsuario->setText(s->user);
        // Filling the box with setText raises no textEdited, so the flag is decided here alone
        // until the user edits. For a password that could not be recovered it is set, so that
        // saving the other fields does not overwrite what is stored.
        keepStoredPassword_ = s->unrecoverable;
        if (s->unrecoverable)
            MsgBox(schedules::kPasswordUnrecoverable, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Aviso"));
    } catch (const std::exception& e) {
        Failed(e);
    }
}

void frmCadEmail::FillAlertRecipientGrid() {
    // Emptied before the read, so a failure leaves an empty grid rather than outdated rows.
    grdBips->SetMaxRows(0);
    try {
        const QList<schedules::AlertRecipient> rows = schedules::AlertRecipientRows(MainConnection);
        grdBips->SetMaxRows(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            // Grid rows count from 1 and the list from 0: rows[0] goes to row 1.
            grdBips->SetCellText(1, i + 1, rows[i].code);
            grdBips->SetCellText(2, i + 1, rows[i].name);
            grdBips->SetCellText(3, i + 1, rows[i].email);
            grdBips->SetCellText(4, i + 1, rows[i].active);
        }
    } catch (const std::exception& e) {
        Failed(e);
    }
}

// The address decides between insert and update. If it is unknown, a row is inserted and no
// question follows; if it is already there, the user must confirm before the name and active mark
// are changed.
void frmCadEmail::SaveAlertRecipient() {
    if (const std::optional<QString> refused = schedules::CheckRecipientEntry(txtNome->text(), txEmail->text())) {
        MsgBox(*refused, MsgButtons::OK, MsgIcon::Information, QStringLiteral("Aviso"));
        return;
    }
    try {
        QList<QString> codes = schedules::RecipientCodes(MainConnection, txEmail->text());
        // Another workstation's row of the address, saved meanwhile, comes back from the insert.
        if (codes.isEmpty())
            codes = schedules::InsertRecipient(MainConnection, txtNome->text(), txEmail->text(), chkAtivo->isChecked());
        // Codes can come from the first lookup or from the insert, and both lead to the same
        // question. An empty list at this point means the insert went through and nothing is left
        // to do.
        if (!codes.isEmpty()) {
            if (MsgBox(QStringLiteral("Email ") + txEmail->text() + QStringLiteral(" já cadastrado, confirma a alteração"),
                       MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Aviso")) != platform::vbYes)
                return;
            // The address is not passed, so an update cannot change it. Where several codes share
            // the address, all of them get the same name and active mark.
            schedules::UpdateRecipients(MainConnection, codes, txtNome->text(), chkAtivo->isChecked());
        }
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    // Read again from the database, so the grid shows what is stored, including rows saved
    // elsewhere. The earlier returns skip this.
    FillAlertRecipientGrid();
}

// Works on the address in the entry box, not on the row selected in the grid, so a typed address
// can be deleted too.
void frmCadEmail::DeleteAlertRecipient() {
    if (txEmail->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Nenhum email selecionado para deleção. Dê um duplo click sobre o email que deseja "
                              "deletar."));
        return;
    }
    try {
        const QList<QString> codes = schedules::RecipientCodes(MainConnection, txEmail->text());
        if (codes.isEmpty()) {
            MsgBox(QStringLiteral("Código não encontrado na tabela."), MsgButtons::OK, MsgIcon::Information,
                   QStringLiteral("Aviso"));
            return;
        }
        // Asked only once the address is known to exist. On yes, all codes found for it are
        // deleted.
        if (MsgBox(QStringLiteral("Deseja excluir o email : ") + txEmail->text(), MsgButtons::YesNo, MsgIcon::Question,
                   QStringLiteral("Pergunta")) != platform::vbYes)
            return;
        schedules::DeleteRecipients(MainConnection, codes);
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    // The entry boxes keep their contents, so pressing Gravar right after a deletion inserts the
    // recipient again.
    FillAlertRecipientGrid();
}

// Clears the recipient half only; the server boxes and the password flag stay as they are.
void frmCadEmail::ClearAlertRecipientEntry() {
    txtNome->clear();
    txEmail->clear();
    chkAtivo->setChecked(false);
}

void frmCadEmail::Command1_Click() {
    if (const std::optional<QString> refused = schedules::CheckMailServer(txtSMTP->text(), txtFROM->text())) {
        MsgBox(*refused, MsgButtons::OK, MsgIcon::None, QStringLiteral("ERRO"));
        return;
    }
    try {
        // nullopt means leave the stored password alone, which differs from an empty text: once
        // the user has edited the box, its contents are passed on even when blank.
        schedules::SaveMailServer(MainConnection, txtSMTP->text(), txtFROM->text(), txtUsuario->text(),
                                  keepStoredPassword_ ? std::nullopt : std::optional<QString>(txtSenha->text()));
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    // Reached only after a successful save; on an error the boxes keep exactly what was typed.
    // User and password are not trimmed, since blanks may belong to them.
    txtSMTP->setText(txtSMTP->text().trimmed());
    txtFROM->setText(txtFROM->text().trimmed());
    MsgBox(QStringLiteral("dados gravados com sucesso."));
}

void frmCadEmail::BarraOper_ButtonClick(platform::ToolbarButton* Button) {
    // The keys must match those given to BarraOper->Add in the constructor; an unknown key does
    // nothing.
    const QString key = Button->Key();
    if (key == QLatin1String("Sair")) Unload();
    else if (key == QLatin1String("Gravar")) SaveAlertRecipient();
    else if (key == QLatin1String("Limpar")) ClearAlertRecipientEntry();
    else if (key == QLatin1String("Deletar")) DeleteAlertRecipient();
}

void frmCadEmail::grdBips_DblClick(int Col, int Row) {
    Q_UNUSED(Col);
    // Ignores a double click outside the data rows, such as one reported with row 0, or any click
    // on an empty grid.
    if (Row < 1 || Row > grdBips->MaxRows()) return;
    txtNome->setText(grdBips->CellText(2, Row));
    // This address is what Gravar and Deletar look up next. If the user changes it to one not yet
    // stored, Gravar adds a new recipient and leaves the clicked one as it was.
    txEmail->setText(grdBips->CellText(3, Row));
    chkAtivo->setChecked(grdBips->CellText(4, Row) == QLatin1String("S"));
}

} // namespace schedules
