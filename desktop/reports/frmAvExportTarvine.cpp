/*
 * Exports the documents of a period, chosen by inclusion date, through one fixed converter, and
 * shows beside the form what is still to be exported. Form_Load sets the period and the parties
 * and starts a timer, so the slower summary query runs once the window is up. RefreshResumo stores
 * the result in summary_ and fills the grid of days; vsDt_Click then fills the grid of insured
 * parties from that stored result. After a successful run cExecutar_Click calls RefreshResumo
 * again, so the counts follow the export. The rows of vsDt must stay in the order of
 * summary_.days, since a click is turned into an index there.
 */
#include "frmAvExportTarvine.h"

#include "ExportCommand.h"
#include "ExportWidgets.h"
#include "FolderPicker.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "Shell.h"
#include "UserRights.h"
#include "TB.h"
#include "frmPrincipal.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mainwin::InsuredRestriction;
using mainwin::MainWindow;
using mainwin::frmPrincipal;

namespace reports {

using platform::MsgBox;

namespace {

// Shows the text on the main window when there is one, so this window also works without it. An
// empty text clears the message.
void WorkText(const QString& text) {
    if (frmPrincipal* main = MainWindow()) main->SetWorkText(text);
}

// The three lists run in parallel, one entry for each column, so they must have the same length:
// two for vsDt, four for vsSegurados.
void SetUpGrid(platform::Grid* grid, const QList<double>& widths, const QStringList& headers, const QStringList& kinds) {
    TB::SetupGrid(*grid, widths, headers, kinds);
    grid->SetDisplayRowHeaders(false);
    grid->SetOperationMode(platform::Grid::OperationModeSingle);
}

} // namespace

// Only builds and connects the controls; queries start in Form_Load. today_ is the base of the
// default period and of the end date that RefreshResumo writes.
frmAvExportTarvine::frmAvExportTarvine(QWidget* parent) : platform::Form(parent) {
    setObjectName("frmAvExportTarvine");
    SetCaption(QString::fromUtf8("Exportação"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    today_ = QDate::currentDate();

    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* periodo = new QGroupBox(QString::fromUtf8("Período por Data de Inclusão"), this);
    auto* pl = new QGridLayout(periodo);
    txDtIni = MakeDateBox(periodo, "txDtIni");
    txDtFin = MakeDateBox(periodo, "txDtFin");
    pl->addWidget(new QLabel("Data Inicial:", periodo), 0, 0);
    pl->addWidget(txDtIni, 0, 1);
    pl->addWidget(new QLabel("Data Final:", periodo), 1, 0);
    pl->addWidget(txDtFin, 1, 1);
    left->addWidget(periodo);

    auto* kind = new QGroupBox(this);
    auto* kl = new QHBoxLayout(kind);
    optNExp = MakeOption(kind, "optNExp", QString::fromUtf8("Não Exportados"));
    Option2 = MakeOption(kind, "Option2", "Todos");
    kl->addWidget(optNExp);
    kl->addWidget(Option2);
    left->addWidget(kind);

    fraSegurados = new QGroupBox(this);
    fraSegurados->setObjectName("fraSegurados");
    auto* sl = new QGridLayout(fraSegurados);
    sl->addWidget(new QLabel("Pasta destino:", fraSegurados), 0, 0);
    txDest = new QLineEdit(fraSegurados);
    txDest->setObjectName("txDest");
    txDest->setMinimumWidth(260);
    sl->addWidget(txDest, 0, 1, 1, 2);
    Command1 = new QPushButton("...", fraSegurados);
    Command1->setObjectName("Command1");
    Command1->setFixedWidth(30);
    sl->addWidget(Command1, 0, 3);
    options_ = MakePartyOptions(fraSegurados);
    // The two combo boxes share one grid cell below, so with all parties chosen neither has
    // anything to offer and both are hidden.
    options_.allHidesLists = true;
    optTodos = options_.all;
    optSelecionar = options_.one;
    optGrupo = options_.group;
    cbCli = options_.parties;
    cbxGrupo = options_.groups;
    sl->addWidget(optTodos, 1, 0);
    sl->addWidget(optSelecionar, 1, 1);
    sl->addWidget(optGrupo, 1, 2);
    sl->addWidget(cbCli, 2, 0, 1, 4);
    sl->addWidget(cbxGrupo, 2, 0, 1, 4);  // the same spot: one of them shows
    cbxCGC = new QListWidget(this);
    cbxCGC->setObjectName("cbxCGC");
    cbxCGC->hide();
    cbxCodGrupo = new QListWidget(this);
    cbxCodGrupo->setObjectName("cbxCodGrupo");
    cbxCodGrupo->hide();
    left->addWidget(fraSegurados);

    auto* buttons = new QHBoxLayout;
    cExecutar = new QPushButton("Exportar", this);
    cExecutar->setObjectName("cExecutar");
    cExecutar->setToolTip("Exportar");
    cFechar = new QPushButton("Fechar", this);
    cFechar->setObjectName("cFechar");
    cFechar->setToolTip("Fechar");
    buttons->addStretch();
    buttons->addWidget(cExecutar);
    buttons->addWidget(cFechar);
    left->addLayout(buttons);
    left->addStretch();
    root->addLayout(left);

    auto* resumo = new QGroupBox(this);
    auto* rl = new QVBoxLayout(resumo);
    txtUltimaExportacao = new QLineEdit(resumo);
    txtUltimaExportacao->setObjectName("txtUltimaExportacao");
    txtUltimaExportacao->setReadOnly(true);
    txtUltimaExportacao->setMaxLength(100);
    txtUltimaExportacao->setFrame(false);
    // font() gives a copy, so the bold version must be set back on the field to take effect.
    QFont bold = txtUltimaExportacao->font();
    bold.setBold(true);
    txtUltimaExportacao->setFont(bold);
    rl->addWidget(txtUltimaExportacao);
    Label3 = new QLabel(QString::fromUtf8("Não EXPORTADOS por Data de Inclusão:"), resumo);
    Label3->setObjectName("Label3");
    rl->addWidget(Label3);
    vsDt = new platform::Grid(resumo);
    vsDt->setObjectName("vsDt");
    vsDt->setMinimumSize(300, 150);
    rl->addWidget(vsDt);
    Label5 = new QLabel(QString::fromUtf8("Não EXPORTADOS por Segurado:"), resumo);
    Label5->setObjectName("Label5");
    rl->addWidget(Label5);
    vsSegurados = new platform::Grid(resumo);
    vsSegurados->setObjectName("vsSegurados");
    vsSegurados->setMinimumSize(480, 170);
    rl->addWidget(vsSegurados);
    root->addWidget(resumo);

    pnlAguarde = MakeWaitPanel(this, QString::fromUtf8("Aguarde. Exportando..."));
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    // Neither call emits clicked, so optTodos_Click does not run for this default.
    optNExp->setChecked(true);
    optTodos->setChecked(true);

    connect(Timer1, &QTimer::timeout, this, [this] {
        // A QTimer repeats until stopped. It is stopped before the refresh because RefreshResumo
        // processes pending events, and a timer still running could start a second refresh inside
        // the first.
        Timer1->stop();
        RefreshResumo();
    });
    connect(optTodos, &QRadioButton::clicked, this, &frmAvExportTarvine::optTodos_Click);
    connect(optSelecionar, &QRadioButton::clicked, this, &frmAvExportTarvine::optSelecionar_Click);
    connect(optGrupo, &QRadioButton::clicked, this, &frmAvExportTarvine::optGrupo_Click);
    connect(cExecutar, &QPushButton::clicked, this, &frmAvExportTarvine::cExecutar_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAvExportTarvine::Command1_Click);
    connect(cFechar, &QPushButton::clicked, this, [this] { Unload(); });
    // RefreshResumo also calls this slot directly, so the party grid is filled the same way by a
    // click and by code.
    connect(vsDt, &platform::Grid::Click, this, &frmAvExportTarvine::vsDt_Click);
}

void frmAvExportTarvine::Form_Load() {
    adjustSize();
    setFixedSize(sizeHint());
    // Must follow setFixedSize, as the panel belongs to no layout and takes its place from the
    // final width and height.
    pnlAguarde->setGeometry(width() / 6, height() / 3, width() * 2 / 3, height() / 5);
    CenterOnScreen();
    try {
        txDest->setText(LoadExportSettings(MainConnection).folder);  // kept with "/"
        // A provisional period: with today at 31/03/2024 it starts on 01/03/2024. RefreshResumo
        // moves the start to the first day it lists, if it finds any.
        txDtIni->SetText(today_.addDays(-30).toString("dd/MM/yyyy"));
        txDtFin->SetText(today_.toString("dd/MM/yyyy"));
        RefreshListaDeTransp();
        options_.OfferOwnPartiesOnly(schema::UserRestricted(InsuredRestriction, CurrentUser));
        // Started last, so an error raised above leaves the summary unqueried. The half second
        // lets the window appear before the query holds the interface thread.
        Timer1->start();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8("Erro no processo de exportação. ") + platform::ErrorText(e));
    }
}

void frmAvExportTarvine::RefreshListaDeTransp() {
    // Emptied before the queries, so that a failure does not leave old parties or groups for
    // PlanRiskExport to index.
    lists_ = {};
    try {
        lists_.parties = VisibleParties(MainConnection, CurrentUser, InsuredRestriction);
        if (!lists_.parties.isEmpty()) {
            cbxGrupo->clear();
            lists_.groups = VisibleGroups(MainConnection, CurrentUser, InsuredRestriction);
            // Without groups the option itself is hidden, so the user cannot choose a group from
            // an empty list.
            optGrupo->setVisible(!lists_.groups.isEmpty());
        }
        FillPartyLists(lists_, cbCli, cbxCGC, cbxGrupo, cbxCodGrupo, false);
    } catch (const std::exception& e) {
        MsgBox("Erro ao carregar nomes das transportadoras. " + platform::ErrorText(e));
    }
}




// Runs in a fixed order: plan, run, keep the folder, query again. A refusal or a failed start ends
// it before anything is saved, while a failure to save is reported and the summary is still
// refreshed, because by then the export has run.
void frmAvExportTarvine::cExecutar_Click() {
    RiskChoices c;
    c.start = txDtIni->Text();
    c.end = txDtFin->Text();
    c.notExported = optNExp->isChecked();
    c.folder = txDest->text();
    c.choice = options_.Choice();
    // The indexes refer to lists_, which RefreshListaDeTransp fills along with the combo boxes; -1
    // means that nothing is selected.
    c.party = cbCli->currentIndex();
    c.group = cbxGrupo->currentIndex();
    c.restricted = schema::UserRestricted(InsuredRestriction, CurrentUser);
    const RiskPlan plan = PlanRiskExport(c, lists_);
    if (!plan.ok()) {
        ShowRefusal(plan.refusal, plan.focus, txDtIni, txDtFin);
        return;
    }
    try {
        // The converter is looked up at each export, not when the window opens. A missing one is
        // raised as ShellError, so it is reported in the same form as a failed run.
        const auto program = exportcmd::ProgramInFolder(kRiskConverter);
        if (!program) throw ShellError(QString::fromUtf8("Arquivo não encontrado: ") + kRiskConverter);
        RunUnderWaitPanel(this, pnlAguarde, *program, plan.arguments);
    } catch (const ShellError& e) {
        MsgBox(QString::fromUtf8("Erro ao exportar. Erro número: ") + QString::number(e.Number()) + " ." + e.Text());
        return;
    }
    try {
        // The null pointer stands for the converter name: this window offers no choice of
        // converter, so it has none to pass, unlike frmAvExport2.
        SaveExportSettings(MainConnection, c.folder, nullptr);
    } catch (const std::exception& e) {
        MsgBox("Erro: " + platform::ErrorDetail(e));
    }
    // Documents just exported should leave the pending counts, so the grids are read again.
    RefreshResumo();
}

// Everything changed before the query (cursor, panel, button, work text) is put back after the try
// block. The handler must therefore not return early: override cursors are stacked, and a missing
// restore would leave the wait cursor on for the whole application.
void frmAvExportTarvine::RefreshResumo() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WorkText(QString::fromUtf8("Mensagem: Consultando Documentos por Data de Inclusão, aguarde..."));
    pnlAguarde->setText(QString::fromUtf8("Aguarde. Consultando Documentos por Data de Inclusão."));
    pnlAguarde->show();
    pnlAguarde->raise();
    // Disabled before processEvents, so a click already waiting in the queue cannot start an
    // export in the middle of the refresh.
    cExecutar->setEnabled(false);
    // Lets the panel and the message be painted now; the query below runs on this same thread and
    // would otherwise hold them back until it ended.
    QApplication::processEvents();
    SetUpGrid(vsDt, {27, 25}, {QString::fromUtf8("Data de Inclusão"), "Qtde de Doctos"}, {"TC", "I"});
    SetUpGrid(vsSegurados, {18, 10, 16, 10}, {"Segurado", "Qt Doctos", "CGC", "Cx.Postal"}, {"TE", "I", "TE", "TE"});
    try {
        // Assigned only when the query returns, so after a failure summary_ still holds the
        // previous result.
        summary_ = QueryRiskSummary(MainConnection, CurrentDbKind(), CurrentUser, InsuredRestriction);
        txtUltimaExportacao->setText(LastExportText(summary_.lastExport));
        vsDt->SetMaxRows(static_cast<int>(summary_.days.size()));
        for (int i = 0; i < summary_.days.size(); ++i) {
            // Grid rows and columns count from 1 and the list from 0: days[0] goes to row 1, its
            // date in column 1 and its count in column 2.
            vsDt->SetCellText(1, i + 1, RiskDayText(summary_.days[i].day));
            vsDt->SetCellText(2, i + 1, QString::number(summary_.days[i].count));
        }
        if (!summary_.days.isEmpty()) {
            // Overwrites the period, including dates typed by the user, to run from the first
            // listed day to today. With nothing pending the dates stay as they are.
            txDtIni->SetText(RiskDayText(summary_.days.first().day));
            txDtFin->SetText(today_.toString("dd/MM/yyyy"));
        }
        Label3->setText(QString::fromUtf8("Não EXPORTADOS por Data de Inclusão. ") + QString::number(summary_.total) +
                        " doctos.");
        // Shows the parties of the first day at once. With no days, row 1 is out of range and the
        // call just empties the party grid.
        vsDt_Click(1, 1);
    } catch (const std::exception& e) {
        MsgBox("Erro: " + platform::ErrorDetail(e));
    }
    pnlAguarde->hide();
    cExecutar->setEnabled(true);
    WorkText(QString());
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    txDtIni->setFocus();
}

void frmAvExportTarvine::vsDt_Click(int Col, int Row) {
    Q_UNUSED(Col);
    // Refuses rows without a day behind them, such as row 0 or a row past the last. With three
    // days, rows 1 to 3 pass and row 3 reads days[2]. The column does not matter, as the whole row
    // stands for one day.
    if (Row < 1 || Row > summary_.days.size()) {
        vsSegurados->SetMaxRows(0);
        return;
    }
    vsDt->SetActiveCell(1, Row);
    const QDate day = summary_.days[Row - 1].day;
    Label5->setText(QString::fromUtf8("Não EXPORTADOS por Segurado em ") + RiskDayText(day) + ".");
    // Picked from the summary already in memory, so moving between days needs no new query and the
    // parties agree with the counts shown in vsDt.
    const QList<RiskPartyRow> rows = RowsOfDay(summary_, day);
    vsSegurados->SetMaxRows(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        vsSegurados->SetCellText(1, i + 1, rows[i].name);
        vsSegurados->SetCellText(2, i + 1, QString::number(rows[i].count));
        vsSegurados->SetCellText(3, i + 1, MaskedCnpj(rows[i].company));
        vsSegurados->SetCellText(4, i + 1, rows[i].mailbox);
    }
    // Comes after the loop because the widths are taken from the texts now in the cells.
    vsSegurados->WidenColumnsToContents();
}

void frmAvExportTarvine::Command1_Click() {
    // The current folder is handed to the picker, and it stays in the field when no path comes
    // back.
    if (const auto path = platform::PickFolder(this, QString(), txDest->text())) txDest->setText(*path);
}

} // namespace reports
