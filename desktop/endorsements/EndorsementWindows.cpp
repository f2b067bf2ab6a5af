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
    });
}
