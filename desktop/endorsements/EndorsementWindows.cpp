#include "EndorsementWindows.h"

#include "EndorsementBrowser.h"
#include "Globals.h"
#include "Screens.h"
#include "frmAverbaGeral2.h"
#include "frmProcura.h"
#include "frmVerAverbacao.h"

namespace {

// The pictures' insured parties, dispatchers and importers. The file database has no
// international tables: the pictures make the two party tables to show that mode.
void PictureParties() {
    db::Connection& cn = MainConnection;
    if (cn.Execute("select count(*) from segurados")[0].ToInt64() == 0) {
        const char* const rows[][3] = {{"Agro Sul", "12345678000190", "40012345"},
                                       {"Carga Leve", "23456789000101", "40023456"},
                                       {"Norte Frios", "34567890000112", "40034567"},
                                       {"Trans Vale", "45678901000123", "40045678"}};
        for (const auto& r : rows)
            cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal) values (?, ?, ?)",
                               {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    }
    cn.ExecuteNonQuery("create table if not exists avi_despachante (des_id integer primary key, des_cnpj_cpf "
                       "varchar(15), des_razao varchar(50), des_fantasia varchar(50), des_terminal varchar(8))");
    cn.ExecuteNonQuery("create table if not exists avi_importador (imp_id integer primary key, imp_cnpj_cpf "
                       "varchar(15), imp_nome varchar(60))");
    if (cn.Execute("select count(*) from avi_despachante")[0].ToInt64() == 0) {
        const char* const rows[][3] = {{"Porto Seco Despachos", "56789012000134", "40056789"},
                                       {"Fronteira Aduaneira", "67890123000145", "40067890"}};
        for (const auto& r : rows)
            cn.ExecuteNonQuery("insert into avi_despachante (des_fantasia, des_razao, des_cnpj_cpf, des_terminal) "
                               "values (?, ?, ?, ?)",
                               {QString::fromUtf8(r[0]), QString::fromUtf8(r[0]), QString::fromUtf8(r[1]),
                                QString::fromUtf8(r[2])});
    }
}

bool SearchPicture(const QString& folder, const QString& name, bool international) {
    try {
        PictureParties();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    frmProcura w;
    w.SetToday(QDate(2026, 12, 29));
    w.LoadForm();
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
    if (cn.Execute("select count(*) from averbacao where av_cxpostal = '40012345'")[0].ToInt64() > 0) return;
    QList<QList<platform::Value>> rows;
    const char* const carriers[] = {"Rodovia Sul", "Expresso Norte", "Trans Vale", "Carga Leve"};
    for (int i = 1; i <= 60; ++i) {
        const QDate day = QDate(2026, 12, 1).addDays(i % 28);
        const bool abroad = i == 1;
        rows.append({QString::number(1 + i % 3), QString("%1").arg(4000 + i, 9, 10, QChar('0')), "12345678000190",
                     "40012345", "4001234512345678000190", day, "01", QString::number(1 + i % 3), day,
                     QString("%1:%2").arg(8 + i % 10, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')),
                     platform::Value(1500.0 + 37.5 * i), platform::Value(120.0 + i), QString::fromUtf8(carriers[i % 4]),
                     i % 3 == 0 ? "S" : "N", abroad ? "44" : (i % 2 ? "54" : "21"), i % 2 ? "W" : "", "1",
                     QString::number(1 + i % 2), "SP", i % 2 ? "RJ" : "MG", QDateTime(day, QTime(9, i % 60, 5)),
                     day.toString("dd/MM/yy"), "10:15", abroad ? "2" : "", abroad ? "AR" : "", abroad ? "1" : "",
                     abroad ? "S" : "", abroad ? "Carga refrigerada; entrega no porto." : ""});
    }
    cn.WriteRows("averbacao",
                 {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_filial",
                  "av_tipo_docto", "av_dt_emb", "av_hora_emb", "av_valor", "av_frete", "av_transportadora",
                  "av_status", "av_ramo", "av_tipo", "av_tipo_movto", "av_tipo_merc", "av_origem", "av_destino",
                  "av_data_inc", "av_data_chancela", "av_hora_chancela", "av_tipo_transp_compl", "av_destino_complem",
                  "av_tp_viagem", "av_txrcfdc", "av_obs"},
                 rows);
}

bool GridPicture(const QString& folder, const QString& name, bool frozen) {
    try {
        PictureParties();
        PictureEndorsements();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    SearchCondition = kPictureCondition;
    GridQueryDone = false;
    frmAverbaGeral2 w;
    w.resize(1075, 564);
    w.ShowForm();
    if (frozen) {
        w.VS_Click(5, 0);
        w.Toolbar1->Button("Frozzen")->SetValue(platform::tbrPressed);
        w.GridBrowserToolbar(w.Toolbar1->Button("Frozzen"));
        w.VS->SetLeftCol(9);
    }
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

bool RecordPicture(const QString& folder, const QString& name) {
    try {
        PictureParties();
        PictureEndorsements();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    SearchCondition = kPictureCondition + " and av_ramo = '44'";
    RunQueryEndorsements();
    if (!BrowseRecordset || !BrowseRecordset->SetAbsolutePosition(1)) return false;
    frmVerAverbacao view;
    view.LoadForm();
    const bool ok = SaveScreen(view, folder, name);
    view.Unload();
    BrowseRecordset.reset();
    return ok;
}

} // namespace

void PlugEndorsementWindows() {
    PlugEndorsementSearch();
    // The search opens the grid window above itself, modally, without an owner.
    SetResultWindowOpener([](frmProcura&) {
        frmAverbaGeral2 grid;
        grid.ShowModal();
    });
    frmAverbaGeral2::SetRecordViewOpener(true, ShowNationalRecordView);
    AddScreens({
        {"frmProcura", [](const QString& f) { return SearchPicture(f, "frmProcura", false); }},
        {"frmProcura_internacional", [](const QString& f) { return SearchPicture(f, "frmProcura_internacional", true); }},
        {"frmAverbaGeral2", [](const QString& f) { return GridPicture(f, "frmAverbaGeral2", false); }},
        {"frmAverbaGeral2_congelado", [](const QString& f) { return GridPicture(f, "frmAverbaGeral2_congelado", true); }},
        {"frmVerAverbacao", [](const QString& f) { return RecordPicture(f, "frmVerAverbacao"); }},
    });
}
