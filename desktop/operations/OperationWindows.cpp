#include "OperationWindows.h"

#include "AccessCode.h"
#include "BrowserGlobals.h"
#include "Entries.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Screens.h"
#include "frmCadExpAtz.h"
#include "frmCadExport.h"
#include "frmProgEnvio.h"
#include "frmProgEnvioAtz.h"
#include "frmProgRecebe.h"
#include "frmProgRecebeAtz.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using mainwin::AddScreens;
using mainwin::FullAccess;
using mainwin::PlugEntry;
using mainwin::SaveScreen;
using mainwin::UserRights;

namespace operations {

using browser::EditAlteracao;
using browser::EditInclusao;
using browser::EditMode;
using browser::SelectedKey;
using browser::SharedRecordset;

namespace {

template <typename Browser>
void OpenBrowser(QWidget* owner) {
    Browser browser;
    browser.ShowModal(owner);
}

// The pictures' operations: two send, one receive and two export operations (one of two
// groups), their partners, and a converter and the folders in the program folder.
bool MakeFixture() {
    static bool made = false;
    if (made) return true;
    made = true;
    try {
        db::Connection& cn = MainConnection;
        const QString now = "now()";
        for (const auto& [box, name] : QList<QPair<QString, QString>>{
                 {"40011111", "TRANSP NORTE"}, {"40022222", "TRANSP SUL"}, {"40033333", "SEGURADORA ABC"}})
            cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')", {box, name});
        // Groups of their own: the codes of the parties' pictures (00000000, 00000001) stay
        // theirs, so no group stands twice when all the pictures share one database.
        for (const auto& [code, name] :
             QList<QPair<QString, QString>>{{"00000002", "EMBARCADORES SP"}, {"00000003", "EMBARCADORES RJ"}})
            if (cn.Execute("select count(*) from grupo where gr_cd_grupo = ?", {code})[0].ToInt64() == 0)
                cn.ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome) values (?, ?)", {code, name});
        const QString base = platform::AppFolder();
        for (const char* folder : {"ENVIA/notfis", "ENVIA/enviados", "RECEBE/ocoren", "EXPORTA"})
            QDir().mkpath(base + '/' + folder);
        QFile converter(base + "/P_Cnv-MERVAN-03.exe");
        if (!converter.open(QIODevice::WriteOnly)) return false;
        converter.close();
        const QString send = "insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, oe_arq_pasta, "
                             "oe_documento, oe_ativo, oe_arq_nome, oe_arq_extensao, oe_antes_cnx, "
                             "oe_fazer_arq_enviado, oe_pasta_move, oe_usu_ult_atz, oe_data_ult_atz) "
                             "values (?, '001', ?, ?, ?, ?, 'S', ?, ?, ?, 'M', ?, 'BASE', " + now + ")";
        cn.ExecuteNonQuery(send, {"002", "ENVIO NOTFIS TRANSPORTADORAS", "E", base + "/ENVIA/notfis", "NOTFIS", "NOTFIS*",
                                  "TXT", "S", base + "/ENVIA/enviados"});
        cn.ExecuteNonQuery(send, {"003", "ENVIO DOCCOB SEGURADORA", "E", base + "/ENVIA/notfis", "DOCCOB", "*", "*", "S",
                                  base + "/ENVIA/enviados"});
        cn.ExecuteNonQuery(send, {"004", "RECEBE OCOREN", "R", base + "/RECEBE/ocoren", "OCOREN", "OCOREN", "TXT", "N",
                                  QString()});
        cn.ExecuteNonQuery("update taboperacao set oe_arq_separador = 'S', oe_arq_dia = 'S', oe_arq_mes = 'S', "
                           "oe_arq_ano = 'S', oe_arq_ext_seq = 'S' where oe_cd_operacao = '004'");
        for (const auto& [code, box] : QList<QPair<QString, QString>>{{"002", "40011111"}, {"002", "40022222"},
                                                                       {"003", "40033333"}, {"004", "40011111"}})
            cn.ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal, pd_usuario, pd_usu_ult_atz, "
                               "pd_data_ult_atz) values (?, ?, 'BASE', 'BASE', " + now + ")",
                               {code, box});
        const QString exp = "insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_atrasado, oe_envia_bip, "
                            "oe_exp, oe_exp_dir_destino, oe_exp_conversor, oe_exp_cd_grupo_cli, oe_exp_todos, "
                            "oe_qte_pos_numero, oe_usu_ult_atz, oe_data_ult_atz) values (?, ?, ?, 'S', 'S', 'S', ?, "
                            "'P_Cnv-MERVAN-03.exe', ?, 'N', '9', 'BASE', " + now + ")";
        cn.ExecuteNonQuery(exp, {"005", "001", "EXP. EMBARCADORES", base + "/EXPORTA", "00000002"});
        cn.ExecuteNonQuery(exp, {"005", "002", "EXP. EMBARCADORES", base + "/EXPORTA", "00000003"});
        cn.ExecuteNonQuery(exp, {"006", "001", "EXP. TODOS OS SEGURADOS", base + "/EXPORTA", "TODOS"});
    } catch (const std::exception& e) {
        fprintf(stderr, "operations fixture: %s\n", e.what());
        return false;
    }
    return true;
}

template <typename Browser>
bool SaveBrowser(const QString& folder, const QString& name) {
    if (!MakeFixture()) return false;
    UserRights = "CSTLAMUI";
    Browser w;
    w.resize(720, 360);
    w.ShowForm();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

// An editor over the stored operation of the code (none: a new one).
template <typename Editor, typename... Args>
bool SaveEditor(const QString& folder, const QString& name, const QString& code,
                const std::function<void(Editor&)>& prepare, Args&... args) {
    if (!MakeFixture()) return false;
    UserRights = "CSTLAMUI";
    FullAccess = true;
    EditMode = code.isEmpty() ? EditInclusao : EditAlteracao;
    SelectedKey = code;
    SharedRecordset = MainConnection.Execute("select * from taboperacao where oe_cd_operacao = ? order by oe_seq", {code},
                                             db::CursorKind::Static);
    Editor w(args...);
    w.LoadForm();
    if (prepare) prepare(w);
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    SharedRecordset.Close();
    return ok;
}

} // namespace

void PlugOperationWindows() {
    PlugEntry(mainwin::entrykey::kExportOperations, OpenBrowser<frmCadExport>);
    PlugEntry(mainwin::entrykey::kSendOperations, OpenBrowser<frmProgEnvio>);
    PlugEntry(mainwin::entrykey::kReceiveOperations, OpenBrowser<frmProgRecebe>);
    AddScreens({
        {"frmCadExport", [](const QString& f) { return SaveBrowser<frmCadExport>(f, "frmCadExport"); }},
        {"frmProgEnvio", [](const QString& f) { return SaveBrowser<frmProgEnvio>(f, "frmProgEnvio"); }},
        {"frmProgRecebe", [](const QString& f) { return SaveBrowser<frmProgRecebe>(f, "frmProgRecebe"); }},
        {"frmCadExpAtz",
         [](const QString& f) {
             QString unlocked;
             return SaveEditor<frmCadExpAtz>(f, "frmCadExpAtz", "005", {}, unlocked);
         }},
        {"frmCadExpAtz_programa",
         [](const QString& f) {
             QString unlocked;
             return SaveEditor<frmCadExpAtz>(
                 f, "frmCadExpAtz_programa", "",
                 [](frmCadExpAtz& w) {
                     w.Frame1_DblClick();
                     w.txtSenha->setText("******");
                     for (const QChar c : ServiceAccessCode()) w.txtSenha_KeyPress(c.unicode());
                     w.cmdOkSenha_Click();
                     w.txtDescricao->setText("ATUALIZA CADASTRO DO ERP");
                     w.txtNomeProg->setText("atualiza_erp");
                     w.txtDirProgExt->setText(platform::AppFolder());
                     w.txDest->setText(platform::AppFolder());
                 },
                 unlocked);
         }},
        {"frmProgEnvioAtz", [](const QString& f) { return SaveEditor<frmProgEnvioAtz>(f, "frmProgEnvioAtz", "002", {}); }},
        {"frmProgRecebeAtz",
         [](const QString& f) { return SaveEditor<frmProgRecebeAtz>(f, "frmProgRecebeAtz", "004", {}); }},
    });
}

} // namespace operations
