// The registry windows' rows of MervanWin's screens table, with fixture data of their own
// in the pictures' database.
#include "PartyWindows.h"

#include "BrowserGlobals.h"
#include "Globals.h"
#include "InsuredLogic.h"
#include "ProgramState.h"
#include "Report.h"
#include "Screens.h"
#include "frmCadEstipulacaoAtz.h"
#include "frmCadGrupo.h"
#include "frmConvTomador1.h"
#include "frmCadSeg.h"
#include "frmGrupo.h"
#include "frmMenuCad.h"
#include "frmSegurados.h"
#include "frmUsuSeg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using mainwin::AddScreens;
using mainwin::SaveReportScreen;
using mainwin::SaveScreen;

namespace parties {

using browser::EditAlteracao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

namespace {

// Catches what the statement throws and prints it to stderr, so one failed insert or create does
// not stop the fixture statements after it. The caller gets no sign of the failure.
void Run(const QString& sql, const QList<platform::Value>& params = {}) {
    try {
        MainConnection.ExecuteNonQuery(sql, params);
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
    }
}

// Parties, a group, rules, brokers and importers (the file database has no tables of the
// international endorsements: the pictures make the two they list).
void Fixture() {
    // The flag is set before the first statement, so the rows are inserted at most once per
    // process, however many screens ask for them. A run in which some statements failed is not
    // tried again.
    static bool done = false;
    if (done) return;
    done = true;
    const struct { const char* box; const char* cgc; const char* name; const char* kvl; const char* razao; } parties[] = {
        {"40012345", "011222333000181", "TRANSP SUL", "TRANSUL", "TRANSPORTES SUL LTDA"},
        {"40012345", "022333444000170", "LOG NORTE", "LOGNORTE", "LOGISTICA NORTE SA"},
        {"40077777", "033444555000160", "CARGAS RJ", "CARGASRJ", "CARGAS RIO DE JANEIRO LTDA"},
        {"40088888", "044555666000150", "EXPRESSO MG", "EXPMG", "EXPRESSO MINAS GERAIS"},
    };
    // The first two parties share mailbox 40012345, so a party is told apart only by mailbox and
    // company number together. The company number is written twice, as sg_cgc_averbacao and as
    // sg_cgc_seguradora.
    for (const auto& p : parties)
        Run("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_fantasia_kvl, sg_razao, "
            "sg_cgc_seguradora, sg_codigo, sg_dest_tipo, sg_data_ult_atz, sg_averba_desde, sg_fone, sg_apo_54) "
            "values (?, ?, ?, ?, ?, ?, 'S01', 'S', ?, '01/02/2024', '(11) 5555-0101', '54.000.123')",
            {p.box, p.cgc, p.name, p.kvl, p.razao, p.cgc, QDateTime(QDate(2026, 12, 20), QTime(9, 30))});
    Run("insert into TabSeguradora (seg_fantasia) values ('SEGURADORA A')");
    Run("insert into grupo (gr_cd_grupo, gr_nome, gr_data_ult_atz, gr_usu_ult_atz) values ('00000000', 'GRUPO SUL', ?, 'BASE')",
        {QDateTime(QDate(2026, 12, 1), QTime(10, 0))});
    Run("insert into grupo (gr_cd_grupo, gr_nome, gr_data_ult_atz, gr_usu_ult_atz) values ('00000001', 'GRUPO NORTE', ?, 'ANA')",
        {QDateTime(QDate(2026, 12, 2), QTime(11, 15))});
    // Group 00000000 gets two parties from different mailboxes, while 00000001 stays without
    // members.
    Run("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) values ('00000000', '40012345', '011222333000181')");
    Run("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) values ('00000000', '40077777', '033444555000160')");
    // The status must be 'S', because the frmConvTomador1 screen selects its rule by tom_status =
    // 'S'. The duplicate check in CheckTomadorRule counts only such rows too.
    Run("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, tom_historico) "
        "values ('CLIENTE X', '055666777000140', 'AV_SERIE', '3', 'S', 0)");
    if (!IsPostgreSql) {
        Run("create table if not exists avi_despachante (des_id integer primary key, des_cnpj_cpf varchar(15), "
            "des_razao varchar(50), des_fantasia varchar(50), des_terminal varchar(8))");
        Run("create table if not exists avi_importador (imp_id integer primary key, imp_cnpj_cpf varchar(15), "
            "imp_nome varchar(60))");
    }
    Run("insert into avi_despachante (des_fantasia, des_razao, des_cnpj_cpf, des_terminal) "
        "values ('DESPACHOS SANTOS', 'DESPACHOS SANTOS LTDA', '066777888000130', 'T-37')");
    Run("insert into avi_importador (imp_nome, imp_cnpj_cpf) values ('IMPORTADORA ABC', '077888999000120')");
}

// Shows the window (its Load and Activate run), saves its picture and closes it.
bool Shot(platform::Form& w, const QString& folder, const QString& name) {
    w.ShowForm();
    // The result is kept in a variable so that the window is also unloaded when SaveScreen returns
    // false.
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

bool Browser(const QString& folder, const QString& name, const QString& kind) {
    Fixture();
    frmSegurados w;
    // The kind has to be in place before Shot, because showing the window runs its Load.
    w.sTipoAverba = kind;
    return Shot(w, folder, name);
}

// Users with rights, and stipulations of the first party.
void RightsFixture() {
    static bool done = false;
    if (done) return;
    done = true;
    // The grants and stipulations below name parties by mailbox and company number, so the parties
    // must be inserted first.
    Fixture();
    for (const char* user : {"ANA", "CARLOS"}) Run("insert into usuarios (us_usuario) values (?)", {QString(user)});
    // ANA gets two of the four parties and CARLOS none. TRANSP SUL is granted but LOG NORTE, in
    // the same mailbox, is not, so the pictured rights have parties on both sides.
    Run("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
        "values ('ANA', '40012345', '011222333000181')");
    Run("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
        "values ('ANA', '40088888', '044555666000150')");
    // Client numbers are already left-filled to fifteen digits, the form that StipulationFields
    // writes: the eleven digits 12345678909 stand as 000012345678909. The last member is the
    // branches flag, shown as "SIM" for 'S' and "NAO" for 'N'.
    const struct { const char* client; const char* razao; const char* name; const char* insurer; const char* filial; } rows[] = {
        {"000012345678909", "CLIENTE UM LTDA", "CLIENTE UM", "SEGURADORA A", "S"},
        {"055666777000140", "CLIENTE X SA", "CLIENTE X", "Não Informado", "N"},
        {"066777888000130", "DISTRIBUIDORA Y", "DISTRIB Y", "SEGURADORA A", "S"},
    };
    // The period is stored as yyyy-mm-dd text, as IsoDate writes it. The inclusion and last-change
    // times differ (20 December 09:30 and 21 December 16:05), so a mix-up of the two would show in
    // the picture.
    for (const auto& r : rows)
        Run("insert into TabEstipulacao (es_cxpostal, es_cnpjcpf_segurado, es_cnpjcpf_cliente, es_razao, es_fantasia, "
            "es_seguradora, es_data_inic, es_data_fin, es_filial, es_us_inc, es_dt_inc, es_us_ult_atz, es_dt_ult_atz) "
            "values ('40012345', '011222333000181', ?, ?, ?, ?, '2026-01-01', '2026-12-31', ?, 'BASE', ?, 'BASE', ?)",
            {QString(r.client), QString(r.razao), QString(r.name), QString::fromUtf8(r.insurer), QString(r.filial),
             QDateTime(QDate(2026, 12, 20), QTime(9, 30)), QDateTime(QDate(2026, 12, 21), QTime(16, 5))});
}

void AddScreen(const QString& name, std::function<bool(const QString& folder)> write) {
    AddScreens({{name, std::move(write)}});
}

} // namespace

// Adds one row per picture. The lambdas that need data call Fixture or RightsFixture themselves,
// so a screen can be written alone or in a different order. State that a browser would normally
// leave behind (EditMode, SelectedKey, SharedRecordset) is set inside the lambda, before its
// window is created.
void AddPartyScreens() {
    AddScreen("frmGrupo", [](const QString& folder) {
        Fixture();
        frmGrupo w;
        return Shot(w, folder, "frmGrupo");
    });
    AddScreen("frmCadGrupo", [](const QString& folder) {
        Fixture();
        EditMode = EditAlteracao;
        // This is the key of GRUPO SUL, the fixture's group with members.
        SelectedKey = "00000000";
        frmCadGrupo w;
        return Shot(w, folder, "frmCadGrupo");
    });
    AddScreen("frmSegurados_nacional", [](const QString& f) { return Browser(f, "frmSegurados_nacional", kKindNational); });
    AddScreen("frmSegurados_despachante",
              [](const QString& f) { return Browser(f, "frmSegurados_despachante", kKindBrokers); });
    AddScreen("frmSegurados_importador",
              [](const QString& f) { return Browser(f, "frmSegurados_importador", kKindImporters); });
    AddScreen("frmSegurados_tomador", [](const QString& f) { return Browser(f, "frmSegurados_tomador", kKindTomador); });
    AddScreen("frmCadSeg", [](const QString& folder) {
        Fixture();
        // The company number occurs once in the fixture, so the recordset holds the single row of
        // TRANSP SUL. SelectedKey below is that row's sg_fantasia_kvl, so both globals point at
        // the same party.
        SharedRecordset = MainConnection.Execute("select * from segurados where sg_cgc_averbacao = '011222333000181'");
        SelectedKey = "TRANSUL";
        frmCadSeg w;
        const bool ok = Shot(w, folder, "frmCadSeg");
        // Shot has already unloaded the editor here. The recordset is global, so it is closed only
        // after the window is gone and is not left open for the next screen.
        SharedRecordset.Close();
        return ok;
    });
    AddScreen("frmUsuSeg", [](const QString& folder) {
        RightsFixture();
        frmUsuSeg w;
        w.ShowForm();
        // Shot cannot be used here, because the user is chosen between showing the window and
        // taking the picture. ANA is the user with grants in the fixture, and AlimentaSpread is
        // called directly after the choice.
        w.cmbClientes->setCurrentText("ANA");
        w.AlimentaSpread();
        const bool ok = SaveScreen(w, folder, "frmUsuSeg");
        w.Unload();
        return ok;
    });
    AddScreen("frmConvTomador1", [](const QString& folder) {
        Fixture();
        EditMode = EditAlteracao;
        // EditAlteracao goes with an existing rule, so the recordset must stand on one: the
        // fixture's AV_SERIE rule of CLIENTE X.
        SharedRecordset = MainConnection.Execute("select * from TabTomador where tom_status = 'S'");
        frmConvTomador1 w;
        const bool ok = Shot(w, folder, "frmConvTomador1");
        SharedRecordset.Close();
        return ok;
    });
    AddScreen("frmCadEstipulacaoAtz", [](const QString& folder) {
        // The stipulations come from RightsFixture, and all three belong to the party selected in
        // the next statement. With Fixture alone this party would have none.
        RightsFixture();
        SharedRecordset = MainConnection.Execute("select * from segurados where sg_cgc_averbacao = '011222333000181'");
        SelectedKey = "TRANSUL";
        frmCadEstipulacaoAtz w;
        w.ShowForm();
        // Lets the events queued by showing the window run before a cell is activated and its
        // double-click handler is called. The handler gets the same two numbers as SetActiveCell,
        // so both refer to one cell.
        QApplication::processEvents();
        w.Vs->SetActiveCell(1, 2);
        w.Vs_DblClick(1, 2);
        const bool ok = SaveScreen(w, folder, "frmCadEstipulacaoAtz");
        w.Unload();
        SharedRecordset.Close();
        return ok;
    });
    AddScreen("frmMenuCad", [](const QString& folder) {
        frmMenuCad w;
        // Shot would load the form only when showing it, so it is loaded here first and Highlight
        // works on a loaded form before the picture is taken.
        w.LoadForm();
        w.Highlight(w.cmd_despachante);
        return Shot(w, folder, "frmMenuCad");
    });
    AddScreen("rpt_Segurados", [](const QString& folder) {
        Fixture();
        platform::ReportRequest request;
        // The template name depends on the database kind: "S_Segurados.rpt" unless it is
        // PostgreSQL. No selection formula is set, as for an unrestricted user. The data is read
        // through the connection that PlugPartyWindows gave to RegisterInsuredReport.
        request.reportFileName = "rpt/" + platform::ReportTemplateFor(kInsuredReportName, IsPostgreSql);
        return SaveReportScreen(request, folder, "rpt_Segurados");
    });
}

} // namespace parties
