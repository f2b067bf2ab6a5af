/*
 * Connects the endorsement windows to the program's entries and openers, and makes the pictures of
 * these windows over sample data. PlugEndorsementWindows registers both; nothing is opened until
 * an entry or a screen is called. A picture function first runs its data steps through Prepared,
 * then sets the globals its window needs, opens the window, saves it and unloads it. The steps
 * write to MainConnection and their order matters, because PictureInternational reads tables that
 * PictureParties creates. SearchCondition, GridQueryDone and BrowseRecordset are shared with the
 * windows, so each picture that depends on them sets them afresh.
 */
#include "EndorsementWindows.h"

#include "EndorsementBrowser.h"
#include "Globals.h"
#include "SchemaColumns.h"
#include "Screens.h"
#include "frmAverbaGeral2.h"
#include "Entries.h"
#include "frmProcura.h"
#include "frmSegCnx.h"
#include "frmVerAverbacao.h"
#include "frmVerAverbacaoInternacional.h"

#include <functional>

namespace endorsements {

using mainwin::AddScreens;
using mainwin::PlugEntry;
using mainwin::SaveScreen;

namespace {

// The pictures' insured parties, dispatchers and importers. The file database has no
// international tables: the pictures make the two party tables to show that mode.
void PictureParties() {
    db::Connection& cn = MainConnection;
    // The screens share one database and each runs this step again, so rows go in only while the
    // table is empty; a table that already has parties is left as it is.
    if (cn.Execute("select count(*) from segurados")[0].ToInt64() == 0) {
        // Name, CNPJ and terminal. The first party's CNPJ and terminal are repeated in
        // PictureEndorsements and in kPictureCondition, so the three places must change together.
        const char* const rows[][3] = {{"Agro Sul", "12345678000190", "40012345"},
                                       {"Carga Leve", "23456789000101", "40023456"},
                                       {"Norte Frios", "34567890000112", "40034567"},
                                       {"Trans Vale", "45678901000123", "40045678"}};
        for (const auto& r : rows)
            cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal) values (?, ?, ?)",
                               {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    }
    // des_id is an integer primary key, which SQLite fills in when an insert leaves it out, as the
    // one below does. The presence of this table is also what InternationalAvailable tests on the
    // file database.
    cn.ExecuteNonQuery("create table if not exists avi_despachante (des_id integer primary key, des_cnpj_cpf "
                       "varchar(15), des_razao varchar(50), des_fantasia varchar(50), des_terminal varchar(8))");
    // Created without rows here; PictureInternational adds the importers, so a picture prepared
    // with this step alone has dispatchers but may have no importer.
    cn.ExecuteNonQuery("create table if not exists avi_importador (imp_id integer primary key, imp_cnpj_cpf "
                       "varchar(15), imp_nome varchar(60))");
    if (cn.Execute("select count(*) from avi_despachante")[0].ToInt64() == 0) {
        const char* const rows[][3] = {{"Porto Seco Despachos", "56789012000134", "40056789"},
                                       {"Fronteira Aduaneira", "67890123000145", "40067890"}};
        // The first text serves as both des_fantasia and des_razao, which is why r[0] is bound
        // twice.
        for (const auto& r : rows)
            cn.ExecuteNonQuery("insert into avi_despachante (des_fantasia, des_razao, des_cnpj_cpf, des_terminal) "
                               "values (?, ?, ?, ?)",
                               {QString::fromUtf8(r[0]), QString::fromUtf8(r[0]), QString::fromUtf8(r[1]),
                                QString::fromUtf8(r[2])});
    }
}

// Puts the pictures' data in; false, with the reason on the error output, when a step fails.
bool Prepared(const QString& name, std::initializer_list<std::function<void()>> steps) {
    try {
        // The steps run in the order given and the first exception ends the run. Rows written by
        // earlier steps are not taken back; the counts at the start of the data steps keep a later
        // run from adding them twice.
        for (const auto& step : steps) step();
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
}

// The international endorsements of the pictures: the file database has no such tables,
// so the pictures make them from the schema's column lists (SQLite takes the PostgreSQL
// type names) with three endorsements of the picture dispatchers and importers, their
// taxes and goods.
void PictureInternational() {
    db::Connection& cn = MainConnection;
    const auto create = [&cn](const QString& table, schema::Columns columns) {
        QStringList parts;
        // NOT NULL is removed because the inserts below name only the columns the pictures use; a
        // required column left out would make them fail.
        for (const schema::Column& c : columns) parts << c.name + " " + QString(c.type.pg).remove(" NOT NULL");
        cn.ExecuteNonQuery("create table if not exists " + table + " (" + parts.join(", ") + ")");
    };
    schema::Columns endorsements = schema::AviAverbaInternacionalColumns();
    // The insert below fills this column, so it is added before the table is created. It must not
    // be in the schema's list as well, since SQLite refuses a table that names a column twice.
    endorsements.append({"avi_via_transporte_desc", schema::AviViaTransporteDescType()});
    create("avi_averba_internacional", endorsements);
    create("avi_impostos", schema::AviImpostosColumns());
    create("avi_mercadorias", schema::AviMercadoriasColumns());
    if (cn.Execute("select count(*) from avi_importador")[0].ToInt64() == 0) {
        const char* const rows[][2] = {{"Importadora Atlântica", "78901234000156"},
                                       {"Comercial Andes", "89012345000167"}};
        // The ids are given as 1 and 2 instead of being left to the database, because the
        // endorsements below refer to their importer as 1 + i % 2.
        for (int i = 0; i < 2; ++i)
            cn.ExecuteNonQuery("insert into avi_importador (imp_id, imp_nome, imp_cnpj_cpf) values (?, ?, ?)",
                               {i + 1, QString::fromUtf8(rows[i][0]), QString::fromUtf8(rows[i][1])});
    }
    // This one count guards the taxes and goods too: they are written in the same loop as the
    // endorsements, so they are skipped together with them.
    if (cn.Execute("select count(*) from avi_averba_internacional")[0].ToInt64() > 0) return;
    // The dispatchers' ids were assigned by the database, so they are read back, in a fixed order,
    // rather than assumed.
    const QList<qint64> brokers = [&cn] {
        QList<qint64> ids;
        for (db::Recordset rs = cn.Execute("select des_id from avi_despachante order by des_id"); !rs.Eof(); rs.MoveNext())
            ids << rs[0].ToInt64();
        return ids;
    }();
    struct Row { const char* di; const char* via; const char* origin; const char* originPlace; const char* destCountry; double value; };
    // The second endorsement has no destination country, so the pictures also cover an empty
    // description.
    const Row rows[] = {{"2612345678", "MARITIMA", "ARGENTINA", "BUENOS AIRES", "BRASIL", 182450.75},
                        {"2612345679", "RODOVIARIA", "CHILE", "SANTIAGO", "", 64300.0},
                        {"2612345680", "AEREA", "ESTADOS UNIDOS", "MIAMI", "BRASIL", 9875.5}};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        // Gives 10, 13 and 16 December 2026. The other dates follow from it: the first endorsement
        // leaves on 28 November and arrives on 8 December.
        const QDate day = QDate(2026, 12, 10).addDays(3 * i);
        // The values are bound by position, so the column names, the question marks and the list
        // of values must stay in the same order and number; a column added in one place needs all
        // three.
        cn.ExecuteNonQuery(
            "insert into avi_averba_internacional (avi_id, avi_num_di, avi_dt_desembaraco, avi_dt_chancela, "
            "avi_hr_chancela, avi_dt_saida, avi_dt_chegada, avi_cd_importador, avi_cd_despachante, avi_via_transporte, "
            "avi_via_transporte_desc, avi_conhec_com_vr_declarado, avi_pais_orig_cd, avi_pais_orig_desc, "
            "avi_local_orig_cd, avi_local_orig_desc, avi_pais_dest_cd, avi_pais_dest_desc, avi_uf_provincia_dest, "
            "avi_cidade_dest_cd, avi_cidade_dest_desc, avi_local_dest_cd, avi_local_dest_desc, avi_val_merc_moeda_neg, "
            "avi_moeda_frete_cd, avi_moeda_frete_desc, avi_val_frete, avi_moeda_luc_esp_cd, avi_moeda_luc_esp_desc, "
            "avi_val_luc_esp, avi_moeda_desp_cd, avi_moeda_desp_desc, avi_val_desp, avi_val_impostos, "
            "avi_val_benef_fisc, avi_tot_trib_susp_reais, avi_tot_ii_susp_reais, avi_tot_ii_recolher_reais, "
            "avi_tot_icms_reais, avi_tot_ipi_recolher_reais, avi_tot_ipi_susp_reais, avi_veic_cd, avi_nome_veic, "
            "avi_placa_veic, avi_veic_prop, avi_transportador, avi_bandeira_cd, avi_bandeira_desc, avi_tp_docto, "
            "avi_desc_docto, avi_num_docto, avi_num_docto_master, avi_cd_tipo_consigntario, "
            "avi_num_docto_consignatario, avi_tp_manifesto, avi_num_manifesto, avi_campo_op_fundap, avi_status) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {i + 1, r.di, day, day, "14:25:00", day.addDays(-12), day.addDays(-2), 1 + i % 2,
             brokers.value(i % std::max<qsizetype>(1, brokers.size()), 1), QString::number(1 + i),
             QString::fromUtf8(r.via), "N", "0" + QString::number(60 + i), QString::fromUtf8(r.origin), "AR01",
             QString::fromUtf8(r.originPlace), "105", QString::fromUtf8(r.destCountry), "SP", "3550308",
             QString::fromUtf8("SÃO PAULO"), "SP01", "PORTO DE SANTOS", r.value, "220", QString::fromUtf8("DÓLAR DOS EUA"),
             r.value * 0.08, "220", QString::fromUtf8("DÓLAR DOS EUA"), r.value * 0.1, "790", "REAL", 1250.0 + i,
             r.value * 0.18, 0.0, 320.4, 0.0, r.value * 0.12, r.value * 0.17, r.value * 0.05, 0.0, "V0" + QString::number(i),
             "MSC AURORA", "ABC1D23", "N", "Trans Vale", "076", "BRASIL", "01", "CONHECIMENTO", "BL-7788" + QString::number(i),
             "MBL-55" + QString::number(i), "2", "Importadora Atlântica", "1", "MAN-" + QString::number(300 + i), "N",
             i == 0 ? "S" : "N"});
        // The endorsements get 3, 2 and 1 taxes, with ids 10 to 12, 20 and 21, and 30. Ten ids are
        // set aside per endorsement, so more than ten taxes would run into the next one's. The
        // rates grow by t: 5, 7 and 9 percent of the value.
        for (int t = 0; t < 3 - i; ++t)
            cn.ExecuteNonQuery("insert into avi_impostos (aim_id, aim_cd_averba, aim_cd, aim_desc, aim_val) values (?, ?, ?, ?, ?)",
                               {10 * (i + 1) + t, i + 1, QString("000%1").arg(t + 1),
                                QString::fromUtf8(t == 0 ? "Imposto de Importação" : t == 1 ? "IPI" : "ICMS"),
                                r.value * (0.05 + 0.02 * t)});
        // Here the count rises instead, 2, 3 and 4 goods, with ids 10 and 11, 20 to 22 and 30 to
        // 33 under the same limit of ten.
        for (int g = 0; g < 2 + i; ++g)
            cn.ExecuteNonQuery(
                "insert into avi_mercadorias (mer_id, mer_cd_averba, mer_ncm_cd, mer_nmc_desc, mer_desc_importador, "
                "mer_embalagem_cd, mer_embalagem_sigla, mer_embalagem_nome, mer_qtde_vol_cargas, mer_qtde, mer_val_uni, "
                "mer_marca, mer_moeda_fob_cd, mer_moeda_fob_desc) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {10 * (i + 1) + g, i + 1, "8471" + QString::number(3012 + g), QString::fromUtf8("Máquinas de processamento"),
                 QString::fromUtf8("Componentes eletrônicos lote ") + QString::number(g + 1), "01", "CX", "CAIXA",
                 10 + g, 2.5 * (g + 1), 310.9 + g, "ACME", "220", QString::fromUtf8("DÓLAR DOS EUA")});
    }
}

bool SearchPicture(const QString& folder, const QString& name, bool international) {
    if (!Prepared(name, {PictureParties})) return false;
    frmProcura w;
    // The day is fixed, and set before the form loads, so that the picture does not change with
    // the day it is made.
    w.SetToday(QDate(2026, 12, 29));
    w.LoadForm();
    // The option is switched after LoadForm, on a form that is already set up. PictureParties has
    // made the dispatcher table by then.
    if (international) w.optAvInter->setChecked(true);
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

// Endorsements of the first picture party, one of them on branch 44 with a complementary
// route abroad.
const QString kPictureCondition =
    "av_cxpostalcgc = segurados.sg_cxpostal||segurados.sg_cgc_averbacao and av_cxpostal = '40012345'";

void PictureEndorsements() {
    db::Connection& cn = MainConnection;
    // Counts the first picture party's endorsements rather than the whole table, so endorsements
    // of other parties do not keep the sample rows out.
    if (cn.Execute("select count(*) from averbacao where av_cxpostal = '40012345'")[0].ToInt64() > 0) return;
    QList<QList<platform::Value>> rows;
    const char* const carriers[] = {"Rodovia Sul", "Expresso Norte", "Trans Vale", "Carga Leve"};
    for (int i = 1; i <= 60; ++i) {
        // Spreads the 60 endorsements over 1 to 28 December: i = 1 falls on the 2nd, i = 27 on the
        // 28th and i = 28 on the 1st again.
        const QDate day = QDate(2026, 12, 1).addDays(i % 28);
        // One endorsement alone has branch 44 and the complementary route; RecordPicture selects
        // it by that branch.
        const bool abroad = i == 1;
        // For i = 1 this gives series "2", number "000004001", time "09:01", value 1537.50 and
        // freight 121. The remainders vary the rest: every third endorsement has status "S", and
        // apart from the first the branch alternates between 54 and 21.
        rows.append({QString::number(1 + i % 3), QString("%1").arg(4000 + i, 9, 10, QChar('0')), "12345678000190",
                     "40012345", "4001234512345678000190", day, "01", QString::number(1 + i % 3), day,
                     QString("%1:%2").arg(8 + i % 10, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')),
                     platform::Value(1500.0 + 37.5 * i), platform::Value(120.0 + i), QString::fromUtf8(carriers[i % 4]),
                     i % 3 == 0 ? "S" : "N", abroad ? "44" : (i % 2 ? "54" : "21"), i % 2 ? "W" : "", "1",
                     QString::number(1 + i % 2), "SP", i % 2 ? "RJ" : "MG", QDateTime(day, QTime(9, i % 60, 5)),
                     day.toString("dd/MM/yy"), "10:15", abroad ? "2" : "", abroad ? "AR" : "", abroad ? "1" : "",
                     abroad ? "S" : "", abroad ? "Carga refrigerada; entrega no porto." : ""});
    }
    // The names follow the order in which the loop above appended the values; WriteRows gets no
    // other link between the two.
    cn.WriteRows("averbacao",
                 {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_filial",
                  "av_tipo_docto", "av_dt_emb", "av_hora_emb", "av_valor", "av_frete", "av_transportadora",
                  "av_status", "av_ramo", "av_tipo", "av_tipo_movto", "av_tipo_merc", "av_origem", "av_destino",
                  "av_data_inc", "av_data_chancela", "av_hora_chancela", "av_tipo_transp_compl", "av_destino_complem",
                  "av_tp_viagem", "av_txrcfdc", "av_obs"},
                 rows);
}

// The international search's condition over the picture tables (every endorsement).
const QString kPictureInternationalCondition =
    "avi_despachante.des_id = avi_averba_internacional.avi_cd_despachante"
    " and avi_importador.imp_id=avi_averba_internacional.avi_cd_importador";

// The grid over an international search: the search window open on that option, as the
// grid reads it.
bool InternationalGridPicture(const QString& folder, const QString& name) {
    if (!Prepared(name, {PictureParties, PictureInternational})) return false;
    // This window is loaded but not shown. It has to live until the grid has been saved, so it is
    // unloaded last.
    frmProcura search;
    search.LoadForm();
    search.optAvInter->setChecked(true);
    // Both globals may still hold what an earlier picture left, so they are set before the grid
    // window opens.
    SearchCondition = kPictureInternationalCondition;
    GridQueryDone = false;
    frmAverbaGeral2 w;
    w.resize(1075, 564);
    // ShowForm, unlike the ShowModal of normal use, lets the code go on to save the window while
    // it is open.
    w.ShowForm();
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    search.Unload();
    return ok;
}

bool GridPicture(const QString& folder, const QString& name, bool frozen) {
    if (!Prepared(name, {PictureParties, PictureEndorsements})) return false;
    // kPictureCondition carries its own join to segurados, as a condition from ComposeSearch does,
    // and uses the || of SQLite because the pictures run on the file database.
    SearchCondition = kPictureCondition;
    GridQueryDone = false;
    frmAverbaGeral2 w;
    w.resize(1075, 564);
    w.ShowForm();
    if (frozen) {
        // The click comes first because the freeze works from the current cell. The button is then
        // set pressed and its handler called by hand, as no real click takes place.
        w.VS_Click(5, 0);
        w.Toolbar1->Button("Frozzen")->SetValue(platform::tbrPressed);
        w.GridBrowserToolbar(w.Toolbar1->Button("Frozzen"));
        // Scrolls after the freeze, so that the picture shows the frozen columns next to columns
        // from further right.
        w.VS->SetLeftCol(9);
    }
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

bool RecordPicture(const QString& folder, const QString& name) {
    if (!Prepared(name, {PictureParties, PictureEndorsements})) return false;
    // Narrows the condition to the single endorsement on branch 44, the one with the route abroad
    // and a remark, so that those fields of the view are filled.
    SearchCondition = kPictureCondition + " and av_ramo = '44'";
    RunQueryEndorsements();
    // RunQueryEndorsements leaves its result in the global BrowseRecordset. The view needs a
    // current record there, so without a result or a first row no picture is made.
    if (!BrowseRecordset || !BrowseRecordset->SetAbsolutePosition(1)) return false;
    frmVerAverbacao view;
    view.LoadForm();
    const bool ok = SaveScreen(view, folder, name);
    view.Unload();
    // Released after the view is unloaded, so that the view never outlives the record it shows and
    // the next picture does not find this result.
    BrowseRecordset.reset();
    return ok;
}

// The international record view on its "Valores" tab, over the first picture endorsement.
bool InternationalRecordPicture(const QString& folder, const QString& name) {
    if (!Prepared(name, {PictureParties, PictureInternational})) return false;
    frmProcura search;
    search.LoadForm();
    // Set before the query runs, since the option of the open search window tells a national
    // search from an international one.
    search.optAvInter->setChecked(true);
    SearchCondition = kPictureInternationalCondition;
    RunQueryEndorsements();
    // The outcome is kept in ok instead of returning at once, so that the result is released and
    // the search window unloaded on failure too.
    bool ok = BrowseRecordset && BrowseRecordset->SetAbsolutePosition(1);
    if (ok) {
        frmVerAverbacaoInternacional view;
        view.LoadForm();
        // Tab indexes count from 0, so 1 is the second tab.
        view.SSTab1->setCurrentIndex(1);
        ok = SaveScreen(view, folder, name);
        view.Unload();
    }
    BrowseRecordset.reset();
    search.Unload();
    return ok;
}

// The last-sending query over the picture endorsements, its period question open.
bool SegCnxPicture(const QString& folder, const QString& name) {
    const auto sendings = [] {
        // Gives each endorsement without a sending date its shipment date. It must run after
        // PictureEndorsements, which writes no sending date; a second run finds nothing left to
        // fill.
        MainConnection.ExecuteNonQuery("update averbacao set av_data_envio = av_dt_emb where av_data_envio is null");
    };
    if (!Prepared(name, {PictureParties, PictureEndorsements, sendings})) return false;
    frmSegCnx w;
    w.SetToday(QDate(2026, 12, 29));
    w.ShowForm();
    // Calls the toolbar's handler directly with the Find button, which brings up the period
    // question before the window is saved.
    w.GridBrowserToolbar(w.Toolbar1->Button("Find"));
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

} // namespace

void ShowSegCnx(QWidget* owner) {
    // The window lives on the stack, which works because ShowModal returns only after it is
    // closed.
    frmSegCnx w;
    w.ShowModal(owner);
}

// Has to run before the entries, the search or the record views are used, as they reach their
// windows through what is registered here.
void PlugEndorsementWindows() {
    PlugEntry(mainwin::entrykey::kPartyConnections, ShowSegCnx);
    PlugEndorsementSearch();
    // The search opens the grid window above itself, modally, without an owner.
    SetResultWindowOpener([](frmProcura&) {
        // A new grid window is built for each search and destroyed once closed, so no grid state
        // passes from one search to the next.
        frmAverbaGeral2 grid;
        grid.ShowModal();
    });
    // The flag is the kind of endorsement: true registers the view for national records, false the
    // one for international records.
    frmAverbaGeral2::SetRecordViewOpener(true, ShowNationalRecordView);
    frmAverbaGeral2::SetRecordViewOpener(false, ShowInternationalRecordView);
    // Each screen's name stands twice, as the key and as the name passed on to SaveScreen; keep
    // the two equal when adding or renaming one. The lambdas capture nothing, so they stay valid
    // after this function returns.
    AddScreens({
        {"frmProcura", [](const QString& f) { return SearchPicture(f, "frmProcura", false); }},
        {"frmProcura_internacional", [](const QString& f) { return SearchPicture(f, "frmProcura_internacional", true); }},
        {"frmAverbaGeral2", [](const QString& f) { return GridPicture(f, "frmAverbaGeral2", false); }},
        {"frmAverbaGeral2_internacional",
         [](const QString& f) { return InternationalGridPicture(f, "frmAverbaGeral2_internacional"); }},
        {"frmAverbaGeral2_congelado", [](const QString& f) { return GridPicture(f, "frmAverbaGeral2_congelado", true); }},
        {"frmVerAverbacao", [](const QString& f) { return RecordPicture(f, "frmVerAverbacao"); }},
        {"frmVerAverbacaoInternacional_valores",
         [](const QString& f) { return InternationalRecordPicture(f, "frmVerAverbacaoInternacional_valores"); }},
        {"frmSegCnx", [](const QString& f) { return SegCnxPicture(f, "frmSegCnx"); }},
    });
}

} // namespace endorsements
