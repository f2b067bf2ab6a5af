/*
 * Connects the export, risk export, clean-up and request query windows to the rest of the program
 * and supplies a picture of each. PlugExportWindows registers the openers, which build a window on
 * the stack and show it modally, so it lives until it is closed. The picture entries go through
 * Picture, which prepares fixture data, loads the window for a fixed day, sets its controls and
 * saves the screen. The fixture routines write to MainConnection and the program folder, so they
 * belong to the picture run alone.
 */
#include "ExportWindows.h"

#include "EndorsementBrowser.h"
#include "Entries.h"
#include "Globals.h"
#include "Paths.h"
#include "Screens.h"
#include "UserRights.h"
#include "frmAvExport2.h"
#include "frmAvExportTarvine.h"
#include "frmAvLimpeza2.h"
#include "frmConsultaExportacao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;

using mainwin::AddScreens;
using mainwin::CheckRightOnOpen;
using mainwin::SaveScreen;

namespace reports {

namespace {

// The right is held as a character code, hence the two conversions.
const QChar kExportRight = QChar(char(schema::UserRight::Export));

// ---- the pictures' fixture data (the pictures' database is the Access kind's file) ----

void PictureParties() {
    db::Connection& cn = MainConnection;
    // Three of the pictures call this routine, so a table that already has rows is left alone and
    // no party is added twice.
    if (cn.Execute("select count(*) from segurados")[0].ToInt64() > 0) return;
    const char* const rows[][3] = {{"Agro Sul", "12345678000190", "40012345"},
                                   {"Carga Leve", "23456789000101", "40023456"},
                                   {"Norte Frios", "34567890000112", "40034567"}};
    for (const auto& r : rows)
        cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal) values (?, ?, ?)",
                           {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
}

// Stand-ins of the converters in the pictures' program folder, so the export window lists them.
void PictureConverters() {
    for (const char* name : {"P_Cnv-MERVAN-03", "P_Cnv_RptNW", "P_CnvKVLSEG"}) {
        QFile f(platform::AppFolder() + "/" + name);
        // An existing file is never overwritten, and one that cannot be created is passed over.
        if (f.exists() || !f.open(QIODevice::WriteOnly)) continue;
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
}

// Waiting endorsements of three days for the risk-management summary.
void PictureWaiting() {
    db::Connection& cn = MainConnection;
    // The guard looks for the "TV" numbers alone, so other endorsements do not keep the fixture
    // out, and a second run adds nothing.
    if (cn.Execute("select count(*) from averbacao where av_numero like 'TV%'")[0].ToInt64() > 0) return;
    QList<QList<platform::Value>> rows;
    // The first two pairs match parties of PictureParties. The third has no such party, so the
    // summary also gets endorsements whose mailbox is not among the fixture's insured.
    const char* const parties[][2] = {{"40012345", "12345678000190"}, {"40023456", "23456789000101"},
                                      {"40099999", "99999999000191"}};
    // The remainder by 3 picks both party and day, so each party has eight endorsements on a day
    // of its own. For i = 4 that is party 40023456, number TV000004, entered on 21/12/2026 at
    // 13:15.
    for (int i = 0; i < 24; ++i) {
        const auto& p = parties[i % 3];
        const QDateTime inc(QDate(2026, 12, 20 + i % 3), QTime(9 + i % 8, 15));
        // The values must follow the column list of WriteRows below: company before mailbox, then
        // the two joined with the mailbox first and no separator. Only the first row has status
        // "S".
        rows.append({"1", QString("TV%1").arg(i, 6, 10, QChar('0')), p[1], p[0], QString(p[0]) + p[1], inc.date(),
                     inc.date(), inc, i == 0 ? "S" : "N", "01"});
    }
    cn.WriteRows("averbacao",
                 {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_dt_emb",
                  "av_data_inc", "av_status_tarvine", "av_filial"},
                 rows);
}

// The bridge's request table exists on PostgreSQL only; the pictures make it on the file.
void PictureRequests() {
    db::Connection& cn = MainConnection;
    // The create statement does nothing when the table is there, so the row count after it can
    // rely on the table in either case.
    cn.ExecuteNonQuery("create table if not exists tabsemaforocnvbramo (tsc_id integer primary key, tsc_dt_inc "
                       "datetime, tsc_us_inc varchar(20), tsc_parametro varchar(300), tsc_dt_inicio datetime, "
                       "tsc_dt_fim datetime, tsc_us_atz varchar(20), tsc_dt_atz datetime)");
    if (cn.Execute("select count(*) from tabsemaforocnvbramo")[0].ToInt64() > 0) return;
    const QDateTime day(QDate(2026, 12, 28), QTime(10, 0));
    // Each argument holds the nine fields that SplitRequestArgument expects. The three cover a
    // request for all parties, one for a single party and one for a group, the last not yet
    // processed.
    const struct {
        const char* argument;
        int hours;
        bool done;
    } rows[] = {{"1;01/12/2026;28/12/2026;;/srv/exporta;;;1;1", 0, true},
                {"2;01/11/2026;30/11/2026;Agro Sul       -40012345;/srv/exporta;40012345;12345678000190;0;0", 3,
                 true},
                {"1;20/12/2026;28/12/2026;GRUPO00000001;/srv/exporta;;;1;1", 6, false}};
    for (const auto& r : rows) {
        // The first request is entered at 10:00, started at 10:01 and ended at 10:05. The third is
        // entered at 16:00 with both later times null, which the query shows as not processed.
        const QDateTime at = day.addSecs(3600 * r.hours);
        cn.ExecuteNonQuery("insert into tabsemaforocnvbramo (tsc_dt_inc, tsc_us_inc, tsc_parametro, tsc_dt_inicio, "
                           "tsc_dt_fim) values (?, 'ERP', ?, ?, ?)",
                           {at, QString::fromUtf8(r.argument), r.done ? platform::Value(at.addSecs(60)) : platform::Value::Null(),
                            r.done ? platform::Value(at.addSecs(300)) : platform::Value::Null()});
    }
}

// Window cannot be deduced and is named by the caller; it must offer SetToday, LoadForm and
// Unload. The result is false when the preparation or the saving fails.
template <typename Window, typename Prepare, typename Show>
bool Picture(const QString& folder, const QString& name, Prepare prepare, Show show) {
    try {
        // Runs before the window exists, because LoadForm may already read the prepared rows and
        // files. A failure is printed with the picture's name and gives false instead of ending
        // the run.
        prepare();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    Window w;
    // Set before LoadForm, so that dates worked out while loading do not change with the day of
    // the run. The fixture's December 2026 dates lie within the 30 days before it.
    w.SetToday(QDate(2026, 12, 29));
    w.LoadForm();
    show(w);
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

} // namespace

void ShowExportWindow(QWidget* owner) {
    // The right is checked before the window is built, so a refusal leaves nothing to close.
    if (!CheckRightOnOpen(kExportRight)) return;
    frmAvExport2 w;
    w.ShowModal(owner);
}

void ShowRiskExportWindow(QWidget* owner) {
    if (!CheckRightOnOpen(kExportRight)) return;
    frmAvExportTarvine w;
    w.ShowModal(owner);
}

void ShowCleanupWindow(QWidget* owner) {
    frmAvLimpeza2 w;
    w.ShowModal(owner);
}

void ShowRequestQuery(QWidget* owner) {
    frmConsultaExportacao w;
    w.ShowModal(owner);
}

void PlugExportWindows() {
    SetSideWindowOpener(SideWindow::Export, ShowExportWindow);
    SetSideWindowOpener(SideWindow::RiskExport, ShowRiskExportWindow);
    SetSideWindowOpener(SideWindow::Cleanup, ShowCleanupWindow);
    // The request query is opened from frmAvExport2, so its opener goes to that class and not to
    // the side windows.
    frmAvExport2::SetRequestQueryOpener(ShowRequestQuery);
    AddScreens({
        {"frmAvExport2",
         [](const QString& f) {
             return Picture<frmAvExport2>(
                 f, "frmAvExport2",
                 [] {
                     PictureParties();
                     PictureConverters();
                 },
                 [](frmAvExport2& w) {
                     w.txDest->setText("/srv/exporta");
                     w.cbConv->setCurrentIndex(0);
                     w.optSelecionar->setChecked(true);
                     // setChecked does not raise a click, so the handler is called directly to
                     // bring the party list into view.
                     w.optSelecionar_Click();
                 });
         }},
        {"frmAvExportTarvine",
         [](const QString& f) {
             return Picture<frmAvExportTarvine>(
                 f, "frmAvExportTarvine",
                 [] {
                     PictureParties();
                     PictureWaiting();
                 },
                 [](frmAvExportTarvine& w) {
                     // Stopped first, so the timer cannot fire while the picture is being set up
                     // and saved; the summary is then refreshed by hand.
                     w.Timer1->stop();
                     w.txDest->setText("/srv/risco");
                     w.RefreshResumo();
                 });
         }},
        {"frmConsultaExportacao",
         [](const QString& f) {
             return Picture<frmConsultaExportacao>(f, "frmConsultaExportacao", PictureRequests,
                                                   [](frmConsultaExportacao&) {});
         }},
        {"frmAvLimpeza2",
         [](const QString& f) {
             return Picture<frmAvLimpeza2>(f, "frmAvLimpeza2", PictureParties, [](frmAvLimpeza2& w) {
                 w.cbCli->setCurrentIndex(1);
                 w.txtRamo->setText("54");
             });
         }},
    });
}

} // namespace reports
