/*
 * Builds the policy window and turns its events into calls on the functions of frmAltApoLogic.h.
 * Activation refills the three lists. A choice in either of the two lists open to the user goes
 * through ChooseEntry, which sets the three to one index, loads the policy row into the boxes and
 * then applies the lock. The save buttons gather the box texts into one SaveInput and show what
 * SavePolicy answers. Printing writes the rows kept in list_ to a work table under a user and
 * computer key, and the report class registered here reads them back by that key.
 */
#include "frmAltApo.h"

#include "ControlEvents.h"
#include "Entries.h"
#include "FuncUtils.h"
#include "MaskedEdit.h"
#include "MsgBox.h"
#include "Paths.h"
#include "ProgramState.h"
#include "ReportFormula.h"
#include "Screen.h"
#include "UserRights.h"
#include "WorkTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using mainwin::InsuredRestriction;
using mainwin::LocalComputerName;
using mainwin::PlugEntry;

namespace parties {

using platform::MaskedEdit;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::Value;
using namespace policy;

namespace {

// Its ten places match the maximum length given to the date boxes, and __/__/____, which the logic
// writes for a missing date, has the same shape.
const QString kDateMask = QStringLiteral("99/99/9999");
const QString kLimitFormat = QStringLiteral("#,##0.00;(#,##0.00)");

QString ListErrorText(const platform::NumberedError& e)
{
    // The number goes in first and the text last, so a percent sequence inside the error text is
    // not taken for a placeholder.
    return QString("Erro: %1:%2").arg(e.Number()).arg(e.Text());
}

MaskedEdit* Box(QWidget* parent, const QString& name, int maxLength)
{
    // The parent owns the box and deletes it; callers keep a plain pointer.
    auto* b = new MaskedEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    return b;
}

QLineEdit* StatusBox(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // Read-only and out of the tab order, yet setText from code still works, which is how the
    // loads and saves fill it.
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The hourglass while the print runs, restored on every way out of it.
struct WaitPointer {
    // Qt stacks override cursors, so this push needs exactly the one pop in the destructor; a
    // copied WaitPointer would pop twice.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Creates the widgets, which their Qt parents own, and connects the signals. Nothing is read from
// the database here: the lists depend on sTipo, which the caller sets after construction, so they
// are filled on activation.
frmAltApo::frmAltApo(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmAltApo");
    SetCaption(QString::fromUtf8("Alterar Informações de Apólice"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QHBoxLayout(this);
    auto* body = new QVBoxLayout;
    outer->addLayout(body, 1);

    // The selection across the top.
    auto* selection = new QGroupBox(this);
    selection->setObjectName("fraSelecao");
    auto* sg = new QGridLayout(selection);
    cmbClientes = new QComboBox(selection);
    cmbClientes->setObjectName("cmbClientes");
    cmbCliSeguradora = new QComboBox(selection);
    cmbCliSeguradora->setObjectName("cmbCliSeguradora");
    cbCxp = new QComboBox(selection);
    cbCxp->setObjectName("cbCxp");
    // The mailbox list takes neither mouse nor focus, because it only follows the other two lists.
    // Its current text is the key that loads and saves use.
    cbCxp->setAttribute(Qt::WA_TransparentForMouseEvents);
    cbCxp->setFocusPolicy(Qt::NoFocus);
    cbCxp->setStyleSheet("QComboBox { background: yellow; }");
    auto* lClientes = new QLabel(QString::fromUtf8("Fantasia KV&L"), selection);
    lClientes->setBuddy(cmbClientes);
    auto* lSeguradora = new QLabel(QString::fromUtf8("Fantasia Seguradora"), selection);
    lSeguradora->setBuddy(cmbCliSeguradora);
    sg->addWidget(lClientes, 0, 0);
    sg->addWidget(cmbClientes, 1, 0);
    sg->addWidget(lSeguradora, 0, 1);
    sg->addWidget(cmbCliSeguradora, 1, 1);
    sg->addWidget(new QLabel("Caixa Postal", selection), 0, 2);
    sg->addWidget(cbCxp, 1, 2);
    optSegurado = new QRadioButton("Segurado", selection);
    optSegurado->setObjectName("optSegurado");
    optCorretor = new QRadioButton("Corretor", selection);
    optCorretor->setObjectName("optCorretor");
    optMervan = new QRadioButton("Cliente Mervan", selection);
    optMervan->setObjectName("optMervan");
    auto* options = new QHBoxLayout;
    for (QRadioButton* o : {optSegurado, optCorretor, optMervan}) {
        // Exclusive by hand: a load clears two of them and may leave none selected.
        o->setAutoExclusive(false);
        options->addWidget(o);
    }
    options->addStretch(1);
    sg->addLayout(options, 2, 0, 1, 3);
    Shape1 = new QFrame(selection);
    Shape1->setObjectName("Shape1");
    Shape1->setStyleSheet("QFrame#Shape1 { background: red; }");
    auto* shapeLayout = new QHBoxLayout(Shape1);
    shapeLayout->setContentsMargins(4, 4, 4, 4);
    lblAltApo = new QLabel(LockedBannerText(), Shape1);
    lblAltApo->setObjectName("lblAltApo");
    lblAltApo->setStyleSheet("QLabel { background: red; color: white; font-weight: bold; }");
    lblAltApo->setWordWrap(true);
    shapeLayout->addWidget(lblAltApo);
    sg->addWidget(Shape1, 3, 0, 1, 3);
    Shape1->hide();
    lblAltApo->hide();
    body->addWidget(selection);

    // The five lines and the status: TN, RCFDC, Status above; RCTRC, RCTAC, RCTRC\VI below.
    auto* grid = new QGridLayout;
    body->addLayout(grid);
    // Grid row and column of each line, in the order of Lines(): index 2, RCTRC, goes to row 1,
    // column 0. The cell at row 0, column 2 stays free for the status group added further down. A
    // change in the order of Lines() moves the frames too.
    const int places[kLineCount][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}};
    for (int i = 0; i < kLineCount; ++i) {
        const LineDef& d = Lines()[i];
        LineBoxes& l = lines[i];
        l.frame = new QGroupBox(d.caption, this);
        // Object names are a prefix plus the line's box name, so the first line gets fraRR,
        // txApoRR, txIniVigRR, txFinVigRR and txLimRR, and the last ends in RcInt.
        l.frame->setObjectName("fra" + d.box);
        auto* fg = new QGridLayout(l.frame);
        l.number = Box(l.frame, "txApo" + d.box, kNumberWidth);
        l.start = Box(l.frame, "txIniVig" + d.box, 10);
        l.end = Box(l.frame, "txFinVig" + d.box, 10);
        l.limit = Box(l.frame, "txLim" + d.box, 15);
        for (MaskedEdit* date : {l.start, l.end}) {
            date->SetMask(kDateMask);
            date->SetPromptChar('_');
            date->SetFormat("dd/mm/yyyy");
        }
        l.limit->SetFormat(kLimitFormat);
        l.limit->setAlignment(Qt::AlignRight);
        const char* labels[] = {"Apolice", "Inicio Vigencia", "Final Vigencia", "Limite"};
        MaskedEdit* boxes[] = {l.number, l.start, l.end, l.limit};
        for (int r = 0; r < 4; ++r) {
            fg->addWidget(new QLabel(labels[r], l.frame), r, 0);
            fg->addWidget(boxes[r], r, 1);
        }
        grid->addWidget(l.frame, places[i][0], places[i][1]);

        // The lambdas copy the box pointer, since the loop variable is gone by the time the focus
        // leaves.
        connect(l.start, &MaskedEdit::LostFocus, this,
                [this, b = l.start] { ValidateMaskedDate(b, QString::fromUtf8("Data inicial inválida.")); });
        connect(l.end, &MaskedEdit::LostFocus, this,
                [this, b = l.end] { ValidateMaskedDate(b, QString::fromUtf8("Data final inválida.")); });
        platform::OnKeyPress(l.limit, this, [](int& KeyAscii) { SoAceitaNumeros(KeyAscii); });
        // The limit is rewritten on entering and on leaving the box, so the text a save reads is
        // normally the one NormalizedLimitText produced.
        platform::OnGotFocus(l.limit, this, [b = l.limit] { b->SetText(NormalizedLimitText(b->Text())); });
        connect(l.limit, &MaskedEdit::LostFocus, this, [b = l.limit] { b->SetText(NormalizedLimitText(b->Text())); });
    }
    // The selection waits for the next turn of the event loop, because the rest of the focus or
    // mouse handling could undo one made at once. Passing the box as context drops the call if the
    // box is destroyed first. This must follow the loop that creates the boxes.
    platform::OnGotFocus(lines[RR].end, this, [b = lines[RR].end] { QTimer::singleShot(0, b, [b] { b->selectAll(); }); });

    auto* status = new QGroupBox("Status", this);
    status->setObjectName("fraStatus");
    auto* stg = new QGridLayout(status);
    txtStatus = StatusBox(status, "txtStatus");
    txtDataUltAtz = StatusBox(status, "txtDataUltAtz");
    txtUsuarioUltAtz = StatusBox(status, "txtUsuarioUltAtz");
    txtDataEnvio = StatusBox(status, "txtDataEnvio");
    stg->addWidget(txtStatus, 0, 0, 1, 2);
    stg->addWidget(new QLabel(QString::fromUtf8("Dados da Última Alteração"), status), 1, 0, 1, 2);
    stg->addWidget(txtDataUltAtz, 2, 0);
    stg->addWidget(txtUsuarioUltAtz, 2, 1);
    stg->addWidget(new QLabel(QString::fromUtf8("Data do Último Envio"), status), 3, 0, 1, 2);
    stg->addWidget(txtDataEnvio, 4, 0);
    grid->addWidget(status, 0, 2);

    auto* buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    cmdSalvar = new QPushButton("Salvar &Sem Enviar", this);
    cmdSalvar->setObjectName("cmdSalvar");
    cmdFechar = new QPushButton("&Salvar p/ &Enviar", this);
    cmdFechar->setObjectName("cmdFechar");
    cmdCancelar = new QPushButton("Sair", this);
    cmdCancelar->setObjectName("cmdCancelar");
    cmdPrint = new QPushButton("&Imprimir", this);
    cmdPrint->setObjectName("cmdPrint");
    // Hidden until RefreshSegList finds that the window shows the expiring list.
    cmdPrint->hide();
    for (QPushButton* b : {cmdSalvar, cmdFechar, cmdCancelar, cmdPrint}) buttons->addWidget(b);
    buttons->addStretch(1);

    // activated comes only from a choice by the user, not from setCurrentIndex; code that selects
    // an entry must therefore call the handler itself, as Form_Activate does.
    connect(cmbClientes, QOverload<int>::of(&QComboBox::activated), this, &frmAltApo::cmbClientes_Click);
    connect(cmbCliSeguradora, QOverload<int>::of(&QComboBox::activated), this, &frmAltApo::cmbCliSeguradora_Click);
    // With auto-exclusion off, a click on the button already checked clears it. SelectOption
    // checks it again before the handler reads the state, so the order of the two calls matters.
    connect(optSegurado, &QRadioButton::clicked, this, [this] {
        SelectOption(optSegurado);
        optSegurado_Click();
    });
    connect(optCorretor, &QRadioButton::clicked, this, [this] {
        SelectOption(optCorretor);
        optCorretor_Click();
    });
    connect(optMervan, &QRadioButton::clicked, this, [this] { SelectOption(optMervan); });
    connect(cmdSalvar, &QPushButton::clicked, this, &frmAltApo::cmdSalvar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmAltApo::cmdFechar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAltApo::cmdCancelar_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAltApo::cmdPrint_Click);
    CenterOnScreen();
}

frmAltApo::~frmAltApo() = default;

void frmAltApo::Form_Activate()
{
    // The lists must be filled before the first entry is chosen, as ChooseEntry takes the mailbox
    // from cbCxp. With no entry the boxes are left as they are.
    RefreshSegList();
    if (cmbClientes->count() > 0) {
        cmbClientes->setCurrentIndex(0);
        cmbClientes_Click(0);
    }
}

void frmAltApo::Form_Unload(int&) { list_.clear(); }

// Reads the rows first and fills the widgets afterwards, so that the three combo boxes and list_
// share one order: index i means the same row in all four. A failed read leaves them empty.
void frmAltApo::RefreshSegList()
{
    QList<ListRow> rows;
    bool failed = false;
    try {
        rows = LoadPolicyList(MainConnection, sTipo, schema::UserRestricted(InsuredRestriction, CurrentUser),
                              CurrentUser, QDate::currentDate());
    } catch (const platform::NumberedError& e) {
        // The failure alone is said; the lists stay empty.
        MsgBox(ListErrorText(e));
        failed = true;
    }
    if (sTipo == kListExpiring) cmdPrint->show();
    list_ = rows;
    // An empty result is announced only when the query itself worked; after a failure the error
    // has already been shown.
    if (rows.isEmpty() && !failed) MsgBox(NoPartyText(), MsgButtons::OK, MsgIcon::None, "Aviso");
    // Clearing and filling move the current index of the lists; with choosing_ set, ChooseEntry
    // would return at once instead of loading a row halfway through.
    choosing_ = true;
    cmbClientes->clear();
    cbCxp->clear();
    cmbCliSeguradora->clear();
    for (const ListRow& r : rows) {
        cmbClientes->addItem(r.name);
        cbCxp->addItem(r.mailbox);
        cmbCliSeguradora->addItem(r.tradeName);
    }
    choosing_ = false;
}

void frmAltApo::cmbClientes_Click(int index) { ChooseEntry(index); }
void frmAltApo::cmbCliSeguradora_Click(int index) { ChooseEntry(index); }

// Common path for both lists. A negative index, which a combo box uses for no selection, is
// ignored, as is a call made while the lists are being filled or aligned.
void frmAltApo::ChooseEntry(int index)
{
    if (choosing_ || index < 0) return;
    choosing_ = true;
    for (QComboBox* list : {cmbClientes, cmbCliSeguradora, cbCxp}) list->setCurrentIndex(index);
    choosing_ = false;
    // The entry's own mailbox: two destinations may share a name.
    const QString mailbox = cbCxp->currentText();
    // The lock check comes after the load because both set the enabled state of the options and
    // frames: for a locked mailbox the disabling has to be the last word.
    LoadPolicyData(mailbox);
    PodeAlterarAPO(mailbox);
}

// Leaves exactly the given button checked. It stands in for Qt's auto-exclusion, which the
// constructor turns off, and calls no click handler.
void frmAltApo::SelectOption(QRadioButton* option)
{
    for (QRadioButton* o : {optSegurado, optCorretor, optMervan}) o->setChecked(o == option);
}

void frmAltApo::SetLineFramesEnabled(bool enabled)
{
    for (LineBoxes& l : lines) l.frame->setEnabled(enabled);
}

// Takes one of two paths: a DOS mailbox gets blank boxes and a notice without any query, and other
// mailboxes are read through LoadPolicy. A mailbox with no policy row is no error; it arrives as
// blank texts and the client type.
void frmAltApo::LoadPolicyData(const QString& mailbox)
{
    if (IsDosMailbox(mailbox)) {
        SelectOption(optMervan);
        optSegurado->setEnabled(false);
        optCorretor->setEnabled(false);
        for (LineBoxes& l : lines) {
            l.number->SetText(QString());
            l.limit->SetText(QString());
            // A NULL value gives the empty mask __/__/____ rather than an empty text, the same
            // form a missing date has after a normal load.
            l.start->SetText(FormatDateOrMask(Value::Null()));
            l.end->SetText(FormatDateOrMask(Value::Null()));
        }
        txtStatus->clear();
        txtUsuarioUltAtz->clear();
        txtDataEnvio->setText(FormatDateOrMask(Value::Null()));
        txtDataUltAtz->setText(FormatDateOrMask(Value::Null()));
        SetLineFramesEnabled(false);
        MsgBox(QString::fromUtf8("Segurado com Averbação DOS. Não envia dados de Apólice"), MsgButtons::OK,
               MsgIcon::None, "AVISO");
        return;
    }
    LoadedPolicy p;
    try {
        p = LoadPolicy(MainConnection, mailbox);
    } catch (const platform::NumberedError& e) {
        MsgBox(ListErrorText(e));
        return;
    }
    // Undoes the disabling that an earlier DOS mailbox may have left on the first two options.
    for (QRadioButton* o : {optSegurado, optCorretor, optMervan}) o->setEnabled(true);
    if (p.destType == kDestBroker) {
        // The option is checked before its handler is called, since the handler derives the
        // enabled state from optSegurado's checked state.
        SelectOption(optCorretor);
        optCorretor_Click();
    } else if (p.destType == kDestInsured) {
        SelectOption(optSegurado);
        optSegurado_Click();
    } else {
        SelectOption(optMervan);
    }
    txtStatus->setText(p.status);
    txtDataEnvio->setText(p.sentDate);
    txtDataUltAtz->setText(p.changedDate);
    txtUsuarioUltAtz->setText(p.changedBy);
    for (int i = 0; i < kLineCount; ++i) {
        lines[i].number->SetText(p.lines[i].number);
        lines[i].start->SetText(p.lines[i].start);
        lines[i].end->SetText(p.lines[i].end);
        lines[i].limit->SetText(p.lines[i].limit);
    }
    SetLineFramesEnabled(!optMervan->isChecked());
}

// Applies the result of PolicyChangeLocked to the options, both save buttons, the line frames and
// the red banner together. If the read fails, the error is shown and locked stays false;
// SavePolicy checks the flag again before it writes.
void frmAltApo::PodeAlterarAPO(const QString& mailbox)
{
    bool locked = false;
    try {
        locked = PolicyChangeLocked(MainConnection, mailbox);
    } catch (const platform::NumberedError& e) {
        MsgBox(ListErrorText(e));
    }
    // The explicit list type is needed because the pointers are of different widget classes and
    // only share the base QWidget.
    for (QWidget* w : std::initializer_list<QWidget*>{optSegurado, optCorretor, optMervan, cmdSalvar, cmdFechar})
        w->setEnabled(!locked);
    SetLineFramesEnabled(!locked);
    Shape1->setVisible(locked);
    lblAltApo->setVisible(locked);
}

// Opens the line frames and the button that saves for sending only while the insured option is
// checked, in step with SavePolicy, which writes the line columns for that destination alone.
void frmAltApo::optSegurado_Click()
{
    const bool insured = optSegurado->isChecked();
    SetLineFramesEnabled(insured);
    cmdFechar->setEnabled(insured);
}

// By now SelectOption has unchecked optSegurado, so the shared handler finds it false and disables
// the frames and the send button.
void frmAltApo::optCorretor_Click() { optSegurado_Click(); }

void frmAltApo::ValidateMaskedDate(MaskedEdit* box, const QString& message)
{
    // Showing the message moves the focus and can raise another leave event; validating_ makes
    // that one return at once, so a second message does not pile up on the first. A blank mask is
    // accepted.
    if (validating_ || DateBoxAccepted(box->Text())) return;
    validating_ = true;
    MsgBox(message);
    box->setFocus();
    box->selectAll();
    validating_ = false;
}

// Copies the texts unparsed, in the order number, start, end, limit, with index i matching
// Lines()[i]; checks and conversion are left to SavePolicy.
PolicyTexts frmAltApo::LineTexts() const
{
    PolicyTexts t;
    for (int i = 0; i < kLineCount; ++i)
        t[i] = {lines[i].number->Text(), lines[i].start->Text(), lines[i].end->Text(), lines[i].limit->Text()};
    return t;
}

DestChoice frmAltApo::Dest() const
{
    if (optSegurado->isChecked()) return DestChoice::Insured;
    if (optCorretor->isChecked()) return DestChoice::Broker;
    if (optMervan->isChecked()) return DestChoice::Client;
    // No option checked is a real state, as the buttons are not auto-exclusive. SavePolicy then
    // stores the client type.
    return DestChoice::None;
}

// Hands everything the save needs to SavePolicy in one value and shows its messages in order. The
// window stays open whatever the outcome.
void frmAltApo::Save(SaveButton button)
{
    SaveInput in;
    in.button = button;
    in.mailbox = cbCxp->currentText();
    in.dest = Dest();
    in.lines = LineTexts();
    in.user = CurrentUser;
    const SaveResult r = SavePolicy(MainConnection, in);
    for (const platform::MsgBoxRequest& m : r.messages) MsgBox(m);
    // focusLine is negative when no line is to be corrected; otherwise it is an index into lines,
    // and the focus goes to that line's start date.
    if (r.focusLine >= 0) lines[r.focusLine].start->setFocus();
    // Only a full save, the one with line data, refreshes the status and date boxes; a save of the
    // destination type alone leaves the shown values.
    if (!r.saved || !r.fullSave) return;
    txtStatus->setText(r.status);
    txtDataUltAtz->setText(QDate::currentDate().toString("dd/MM/yyyy"));
}

void frmAltApo::cmdSalvar_Click() { Save(SaveButton::WithoutSending); }
void frmAltApo::cmdFechar_Click() { Save(SaveButton::ForSending); }
void frmAltApo::cmdCancelar_Click() { Unload(); }

// Prints the rows of the last refresh without querying the list again. The work rows have to be
// written before PrintReport, since the report reads them from the table.
void frmAltApo::cmdPrint_Click()
{
    platform::DoEvents();
    WaitPointer pointer;
    if (list_.isEmpty()) {
        MsgBox(QString::fromUtf8("Nenhum segurado selecionado para impressão."));
        return;
    }
    // The same key marks the written rows and filters the report, which keeps the rows of another
    // user or computer out of this print.
    const QString key = schema::UserComputerMark(CurrentUser, LocalComputerName);
    try {
        WriteExpiryRows(MainConnection, key, list_);
        // Clears what an earlier print left in the control before the new request is filled in.
        Cristal.Reset();
        Cristal.request.selectionFormula =
            "{tmp_apol_vencidas.ve_usu_maquina} =" + db::Connection::Quote(key);
        Cristal.request.reportFileName = RemoveTrailingSlash(platform::AppFolder()) + "/" +
                                         platform::ReportTemplateFor(kExpiryTemplate, IsPostgreSql);
        Cristal.request.destination = platform::crptToWindow;
        Cristal.request.windowTitle = Caption();
        Cristal.PrintReport();
    } catch (const platform::NumberedError& e) {
        MsgBox(QString("Erro no.%1  . %2").arg(e.Number()).arg(e.Text()));
    } catch (const std::exception& e) {
        // An exception without a number of its own is shown as number 0.
        MsgBox(QString("Erro no.0  . %1").arg(platform::ErrorText(e)));
    }
}

// ---- The expiry report. ----

namespace {

// Supplies the report's layout and data: the selection formula becomes the where clause, and each
// work row is unfolded into one report row per line of insurance that holds something.
void ExpiryReport(db::Connection& cn, const platform::ReportRequest& r, platform::ReportLayout& layout,
                  platform::ReportRows& rows)
{
    layout.title = QString::fromUtf8("Apólices Vencidas ou a Vencer");
    // A party is listed when one of its lines ends by the limit, and is shown with all of its
    // lines: the heading says so, so that a line ending later is not read as a wrong one.
    layout.headingLines = {QString::fromUtf8("Segurados com vigência encerrada ou a encerrar até ") +
                               QDate::currentDate().addDays(15).toString("dd/MM/yyyy") +
                               QString::fromUtf8(" em ao menos um ramo"),
                           QString::fromUtf8("Todos os ramos de cada segurado, com suas vigências")};
    layout.columns = {{"Ramo", "ramo", 1.2, 1, ""},
                      {QString::fromUtf8("Apólice"), "apolice", 2, 1, ""},
                      {QString::fromUtf8("Início Vigência"), "inicio", 1.5, 4, "dd/mm/yyyy"},
                      {QString::fromUtf8("Final Vigência"), "final", 1.5, 4, "dd/mm/yyyy"}};
    // The group field must be one of the names in rows.fields.
    layout.groupField = "segurado";
    layout.groupCaption = "Segurado: ";
    // This order is the order of the values appended in the loop below; change both together.
    rows.fields = {"segurado", "ramo", "apolice", "inicio", "final"};
    // The fragment carries its own parameters, which go to Execute along with the text.
    const platform::SqlFragment where = platform::TranslateSelectionFormula(r.selectionFormula);
    QStringList columns{"ve_fantasia", "ve_cgc", "ve_cxpostal"};
    for (const LineDef& l : Lines()) columns << l.workNumber << l.workStart << l.workEnd;
    QString sql = "select " + columns.join(", ") + " from tmp_apol_vencidas";
    if (!where.sql.isEmpty()) sql += " where " + where.sql;
    // Sorting by the same three columns that form the party text keeps the rows of one party next
    // to each other.
    sql += " order by ve_fantasia, ve_cxpostal, ve_cgc";
    for (db::Recordset rs = cn.Execute(sql, where.params); !rs.Eof(); rs.MoveNext()) {
        // Name, CNPJ and mailbox go into the group text together, so two parties with the same
        // name still form separate groups.
        const QString party = rs["ve_fantasia"].ToString() + " - CNPJ " + rs["ve_cgc"].ToString() +
                              " - Caixa Postal " + rs["ve_cxpostal"].ToString();
        // The lines that hold something: a number or a validity date.
        for (const LineDef& l : Lines()) {
            const Value number = rs[l.workNumber], start = rs[l.workStart], end = rs[l.workEnd];
            // A row with number "123" and no dates is kept, as is one with only an end date; a
            // blank number with both dates NULL is skipped. WriteExpiryRows stores missing dates
            // as NULL, which this test relies on.
            if (number.ToString().trimmed().isEmpty() && start.IsNull() && end.IsNull()) continue;
            rows.rows.append({party, l.caption, number, start, end});
        }
    }
}

} // namespace

void RegisterPolicyExpiryReport()
{
    // The lambda captures nothing and names MainConnection in its body, so the connection is used
    // when a report runs, not at registration.
    const platform::ReportClass report = [](const platform::ReportRequest& r, platform::ReportLayout& layout,
                                            platform::ReportRows& rows) { ExpiryReport(MainConnection, r, layout, rows); };
    platform::RegisterReport(kExpiryTemplate, report);
    platform::RegisterReport(platform::ReportTemplateFor(kExpiryTemplate, false), report);
}

// ---- The main window's entries. ----

void PlugPolicyEntries()
{
    // Registers the report along with the entries, so that it is known before an expiring list can
    // be printed.
    RegisterPolicyExpiryReport();
    const QList<QPair<const char*, QString>> kinds{
        {mainwin::entrykey::kPolicyAll, QString()},
        {mainwin::entrykey::kPolicySent, kListSent},
        {mainwin::entrykey::kPolicyToSend, kListToSend},
        {mainwin::entrykey::kPolicyExpiring, kListExpiring},
    };
    for (const auto& [key, kind] : kinds) {
        // kind is captured by value because the handler runs long after the loop has ended.
        PlugEntry(key, [kind](QWidget* owner) {
            frmAltApo w;
            // Must be set before ShowModal, since activation reads it to choose the query. An
            // empty kind lists every row. The window lives on the stack, so each opening starts
            // afresh.
            w.sTipo = kind;
            w.ShowModal(owner);
        });
    }
}

} // namespace parties
