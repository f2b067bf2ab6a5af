/*
 * Clears data in two independent ways, by document period or by whole insured party, from two
 * groups of controls in one window. Both party lists are filled from parties_, and PartyAt turns a
 * list position back into a party, so the lists, parties_ and blankEntry_ have to change together,
 * as RefreshListaDeTransp does. Each button handler checks its input, hands the deletion to
 * CleanupLogic under the wait cursor, reads the lists again and then shows the returned failure
 * text or a success message. The refusal of a user is split: Form_Load notes it in refused_ and
 * Form_Activate closes the window.
 */
#include "frmAvLimpeza2.h"

#include "CleanupLogic.h"
#include "ExportLogic.h"
#include "ExportWidgets.h"
#include "Globals.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Regional.h"
#include "UserRights.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

using mainwin::InsuredRestriction;

namespace reports {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

QLabel* Heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QFont f("Verdana", 12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& tip) {
    auto* b = new QPushButton(tip, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

QComboBox* PartyList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setFont(FixedPitchFont(c->font()));
    c->setMinimumWidth(260);
    return c;
}

} // namespace

frmAvLimpeza2::frmAvLimpeza2(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmAvLimpeza2");
    SetCaption("Limpeza");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Only a default: SetToday can replace it before Form_Load derives the period from it.
    today_ = QDate::currentDate();

    auto* root = new QHBoxLayout(this);
    auto* docs = new QGroupBox(this);
    auto* dl = new QGridLayout(docs);
    dl->addWidget(Heading(docs, QString::fromUtf8("Deleção de Documentos")), 0, 0, 1, 4);
    dl->addWidget(new QLabel("Data de Embarque :", docs), 1, 0);
    txtDe = MakeDateBox(docs, "txtDe");
    txtDe->SetFormat("dd/mm/yyyy");
    dl->addWidget(txtDe, 1, 1);
    dl->addWidget(new QLabel(QString::fromUtf8("até"), docs), 1, 2);
    txtAte = MakeDateBox(docs, "txtAte");
    txtAte->SetFormat("dd/mm/yyyy");
    dl->addWidget(txtAte, 1, 3);
    dl->addWidget(new QLabel("Ramo :", docs), 2, 0);
    txtRamo = new QLineEdit(docs);
    txtRamo->setObjectName("txtRamo");
    txtRamo->setMaxLength(2);
    txtRamo->setMaximumWidth(40);
    dl->addWidget(txtRamo, 2, 1);
    dl->addWidget(new QLabel("Segurado :", docs), 3, 0);
    cbCli = PartyList(docs, "cbCli");
    dl->addWidget(cbCli, 3, 1, 1, 3);
    auto* db = new QHBoxLayout;
    btnLimpar = Button(docs, "btnLimpar", "Limpar");
    cmdFechar = Button(docs, "cmdFechar", "Fechar");
    db->addStretch();
    db->addWidget(btnLimpar);
    db->addWidget(cmdFechar);
    dl->addLayout(db, 4, 0, 1, 4);
    root->addWidget(docs);

    auto* party = new QGroupBox(this);
    auto* sl = new QGridLayout(party);
    sl->addWidget(Heading(party, QString::fromUtf8("Deleção de Segurado Inativos")), 0, 0, 1, 2);
    sl->addWidget(new QLabel("Segurado :", party), 1, 0);
    cmbSegurado = PartyList(party, "cmbSegurado");
    sl->addWidget(cmbSegurado, 1, 1);
    sl->addWidget(new QLabel(QString::fromUtf8("Os documentos serão deletados juntos com o segurado"), party), 2, 0, 1,
                  2);
    auto* sb = new QHBoxLayout;
    cmdLimpaSegurado = Button(party, "cmdLimpaSegurado", "Limpar");
    SSCommand1 = Button(party, "SSCommand1", "Fechar");
    sb->addStretch();
    sb->addWidget(cmdLimpaSegurado);
    sb->addWidget(SSCommand1);
    sl->addLayout(sb, 3, 0, 1, 2);
    root->addWidget(party);

    connect(btnLimpar, &QPushButton::clicked, this, &frmAvLimpeza2::btnLimpar_Click);
    connect(cmdLimpaSegurado, &QPushButton::clicked, this, &frmAvLimpeza2::cmdLimpaSegurado_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmAvLimpeza2::Form_Load() {
    adjustSize();
    setFixedSize(sizeHint());
    CenterOnScreen();
    // The proposed period is the last 31 days up to today, so 31 May gives 30 April as its start.
    // Qt wants capital MM for the month, unlike the lower-case mask passed to SetFormat.
    txtDe->SetText(today_.addDays(-31).toString("dd/MM/yyyy"));
    txtAte->SetText(today_.toString("dd/MM/yyyy"));
    RefreshListaDeTransp();
    if (CurrentUser != schema::kBuiltInUser) {
        MsgBox(QString::fromUtf8("Usuário não autorizado. Contate o seu administrador do sistema, caso queira "
                                 "executar esta opção."));
        // The window is still loading here, so the refusal is only noted and Form_Activate does
        // the closing.
        refused_ = true;
    }
}

void frmAvLimpeza2::Form_Activate() {
    // The zero timer puts the Unload after the current activation event, so the window isn't
    // closed from inside its own event handling.
    if (refused_) QTimer::singleShot(0, this, [this] { Unload(); });
}

// Fills both lists in the order of parties_, so that one position means the same party in either.
// It also runs after each deletion, which drops the user's choice in both lists and makes pointers
// obtained from PartyAt invalid.
void frmAvLimpeza2::RefreshListaDeTransp() {
    cbCli->clear();
    cmbSegurado->clear();
    parties_.clear();
    try {
        parties_ = VisibleParties(MainConnection, CurrentUser, InsuredRestriction);
    } catch (const std::exception& e) {
        MsgBox("Erro: " + platform::ErrorDetail(e));
    }
    // Set before the lists are filled, because PartyAt shifts its index by this flag. A restricted
    // user gets no blank entry.
    blankEntry_ = !schema::UserRestricted(InsuredRestriction, CurrentUser);
    if (blankEntry_) {
        cbCli->addItem(QString());
        cmbSegurado->addItem(QString());
    }
    if (parties_.isEmpty()) {
        MsgBox(QString::fromUtf8("Nenhum segurado selecionado para o seu usuário. Contate o Administrador do sistema "
                                 "na sua empresa."));
    }
    for (const InsuredParty& p : parties_) {
        cbCli->addItem(PartyEntry(p));
        cmbSegurado->addItem(PartyEntry(p));
    }
    // Qt selects the first item added to an empty combo box by itself. Resetting to -1 makes the
    // user choose a party explicitly.
    cbCli->setCurrentIndex(-1);
    cmbSegurado->setCurrentIndex(-1);
}

// With the blank entry in front, position 0 becomes -1 and gives null, and position 1 gives
// parties_[0]. Without it, position 0 gives parties_[0]. The pointer refers into parties_ and
// lasts only until the next RefreshListaDeTransp.
const InsuredParty* frmAvLimpeza2::PartyAt(int index) const {
    const int i = index - (blankEntry_ ? 1 : 0);
    return i >= 0 && i < parties_.size() ? &parties_[i] : nullptr;
}

// Deletes documents for one party or for all of them. Both the blank entry and an empty choice
// yield no party, which means all parties, and that is the case that asks for confirmation first.
void frmAvLimpeza2::btnLimpar_Click() {
    const InsuredParty* party = PartyAt(cbCli->currentIndex());
    if (!party && MsgBox(QString::fromUtf8("O campo segurado está em branco. O movimento de todos os segurados será "
                                           "limpo de acordo com o período selecionado. Você concorda?"),
                         MsgButtons::YesNo, MsgIcon::Question, "Pergunta") != platform::vbYes)
        return;
    DocumentCleanup c;
    c.from = platform::ParseRegionalDate(txtDe->Text());
    c.to = platform::ParseRegionalDate(txtAte->Text());
    if (!c.from.isValid() || !c.to.isValid()) {
        // When both dates are invalid, the start date is the one reported and given the focus.
        ShowRefusal(!c.from.isValid() ? "Data inicial inválida. " : "Data final inválida. ",
                    !c.from.isValid() ? ExportFocus::Start : ExportFocus::End, txtDe, txtAte);
        return;
    }
    // Without a party, company and mailbox keep their initial values in DocumentCleanup. They are
    // copied here because the refresh below empties parties_.
    if (party) {
        c.company = party->company;
        c.mailbox = party->mailbox;
    }
    c.ramo = txtRamo->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = DeleteDocuments(MainConnection, CurrentUser, c, QDateTime::currentDateTime());
    // Runs after a failed deletion too, so the lists show what the database now holds. The outcome
    // is shown only once the cursor is restored.
    RefreshListaDeTransp();
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) MsgBox(failure);
    else MsgBox("Registros deletados .", MsgButtons::OK, MsgIcon::None, "Aviso");
}

// Here a party is required: the blank entry, which means all parties in the other list, counts as
// no choice and ends the handler.
void frmAvLimpeza2::cmdLimpaSegurado_Click() {
    const InsuredParty* chosen = PartyAt(cmbSegurado->currentIndex());
    if (!chosen) {
        MsgBox("Escolha um segurado para ser deletado.");
        return;
    }
    // A copy, so that the question and the deletion work on the same party whatever happens to
    // parties_ in between.
    const InsuredParty party = *chosen;
    if (MsgBox("Confirma a deleção do Segurado/CxPostal:" + PartyEntry(party) + " e TODOS OS SEUS DOCUMENTOS?",
               MsgButtons::YesNo, MsgIcon::Question, "Pergunta") != platform::vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = DeleteParty(MainConnection, CurrentUser, party, QDateTime::currentDateTime());
    RefreshListaDeTransp();
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) MsgBox(failure);
    else MsgBox("Registros deletados .", MsgButtons::OK, MsgIcon::None, "Aviso");
}

} // namespace reports
