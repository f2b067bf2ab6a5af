// The policy data editor's rows of MervanWin's screenshot table: the editor on an open
// entry with its lines loaded, the editor locked, and the first page of the expiry report.
#include "Screens.h"
#include "frmAltApo.h"

#include "Globals.h"
#include "ProgramState.h"
#include "WorkTables.h"

#include <QComboBox>
#include <QCoreApplication>

using mainwin::AddScreens;
using mainwin::LocalComputerName;
using mainwin::SaveReportScreen;
using mainwin::SaveScreen;

namespace parties {

using platform::Value;

namespace {

// Two destinations with policy rows whose lines end around today, one of them locked.
bool Fixture()
{
    // Set only after the last insert has succeeded, so later calls in the same process return at
    // once and the rows are not inserted again for each screen.
    static bool made = false;
    if (made) return true;
    try {
        db::Connection& cn = MainConnection;
        const QDate today = QDate::currentDate();
        cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_altera_apo) values (?, ?, ?)",
                           {"30012345", "TRANSPORTES SUL", ""});
        // The "N" in de_altera_apo is the flag that locks the editor; the first destination has an
        // empty flag and stays open.
        cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_altera_apo) values (?, ?, ?)",
                           {"30067890", "CARGAS NORTE", "N"});
        for (const auto& [mailbox, company, name] :
             {std::tuple{"30012345", "012345678000190", "SUL MATRIZ"}, std::tuple{"30067890", "098765432000110", "NORTE"}})
            cn.ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia) values (?, ?, ?)",
                               {mailbox, company, name});
        // The destination type is the literal 'S' (insured), so twelve values are bound for
        // thirteen columns, in column order. Only two of the five lines are filled; the other
        // three show how empty boxes look.
        const QString sql =
            "insert into tabapolices (apo_cxpostal, apo_dest_tipo, apo_status, apo_data_ult_atz, apo_user_ult_atz, "
            "apo_rr, apo_rr_vig_dt_ini, apo_rr_vig_dt_fin, apo_rr_limite, "
            "apo_rctrc, apo_rctrc_vig_dt_ini, apo_rctrc_vig_dt_fin, apo_rctrc_limite) "
            "values (?, 'S', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // Limits are bound in hundredths: 123456 stands for 1.234,56. The first line ends in 10
        // days, within the 15-day reach of the expiring list, while the other ends in 165 days,
        // beyond it.
        cn.ExecuteNonQuery(sql, {"30012345", "ALTERADO SEM ENVIAR", QDateTime(today.addDays(-3), QTime(9, 30)), "BASE",
                                 "2100045", today.addYears(-1).addDays(10), today.addDays(10), Value(150000000),
                                 "5400123", today.addDays(-200), today.addDays(165), Value(123456)});
        // The Null user exercises the fallback by which the editor shows "BASE" when no one is
        // recorded. The first line ended yesterday.
        cn.ExecuteNonQuery(sql, {"30067890", "ENVIADO", QDateTime(today.addDays(-30), QTime(16, 5)), Value::Null(),
                                 "2109876", today.addYears(-1), today.addDays(-1), Value(5000000), "5409999",
                                 today.addDays(-100), today.addDays(265), Value(7500000)});
    } catch (const std::exception& e) {
        fprintf(stderr, "policy data: %s\n", e.what());
        return false;
    }
    made = true;
    return true;
}

// Shows the form first and lets pending events run, then picks the mailbox, so the picture is
// taken of a window that has loaded its lines.
bool Editor(const QString& folder, const QString& name, const QString& mailbox)
{
    if (!Fixture()) return false;
    frmAltApo w;
    w.ShowForm();
    QCoreApplication::processEvents();
    // The position found in cbCxp is used to select in cmbClientes, so both lists must hold the
    // same destinations in the same order.
    const int index = w.cbCxp->findText(mailbox);
    w.cmbClientes->setCurrentIndex(index);
    w.cmbClientes_Click(index);
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

// Follows the report's path: load the expiring rows without the user restriction, write them to
// the work table under this user and computer's key, then print from that table. Any exception is
// written to stderr and counts as a failed screen.
bool ExpiryReport(const QString& folder)
{
    if (!Fixture()) return false;
    try {
        const QList<policy::ListRow> rows =
            policy::LoadPolicyList(MainConnection, policy::kListExpiring, false, CurrentUser, QDate::currentDate());
        const QString key = schema::UserComputerMark(CurrentUser, LocalComputerName);
        policy::WriteExpiryRows(MainConnection, key, rows);
        platform::ReportRequest request;
        request.reportFileName = platform::ReportTemplateFor(policy::kExpiryTemplate, IsPostgreSql);
        // The formula must use the same key as WriteExpiryRows, because the work table can also
        // hold rows of other keys, which would otherwise be printed too.
        request.selectionFormula = "{tmp_apol_vencidas.ve_usu_maquina} =" + db::Connection::Quote(key);
        return SaveReportScreen(request, folder, "MERVANAPOLVENCTA");
    } catch (const std::exception& e) {
        fprintf(stderr, "MERVANAPOLVENCTA: %s\n", e.what());
        return false;
    }
}

} // namespace

// The fixture is built when one of these entries runs, not here, so registering the screens
// inserts nothing.
void PlugPolicyWindows()
{
    PlugPolicyEntries();
    AddScreens({
        {"frmAltApo", [](const QString& f) { return Editor(f, "frmAltApo", "30012345"); }},
        {"frmAltApo_bloqueado", [](const QString& f) { return Editor(f, "frmAltApo_bloqueado", "30067890"); }},
        {"MERVANAPOLVENCTA", [](const QString& f) { return ExpiryReport(f); }},
    });
}

} // namespace parties
