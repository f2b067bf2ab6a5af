/*
 * Connects the report window to the main program and supplies sample pictures of the window and
 * its reports. PlugReportWindows gives the menu entry and the side button the same opener and adds
 * named screens that call the picture helpers. Those helpers first put fixed sample rows into the
 * database behind MainConnection, then run the same window, print and summary code a user would
 * and save the outcome. They therefore write to whatever database is connected, and return false
 * when a picture cannot be made.
 */
#include "ReportWindows.h"

#include "EndorsementBrowser.h"
#include "EndorsementReports.h"
#include "Entries.h"
#include "Globals.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Screens.h"
#include "ShellOpen.h"
#include "SummaryReports.h"
#include "frmAvRel2.h"

using endorsements::SetSideWindowOpener;
using endorsements::SideWindow;

using mainwin::AddScreens;
using mainwin::PlugEntry;
using mainwin::SavePdfScreen;
using mainwin::SaveReportScreen;
using mainwin::SaveScreen;

namespace reports {

namespace {

// The window lives on the stack, so ShowModal has to hold this call until the window is closed.
void OpenReportWindow(QWidget* owner) {
    frmAvRel2 w;
    w.ShowModal(owner);
}

// A day in December makes the month before it, the window's default period, the one PictureData
// fills.
const QDate kPictureDay(2026, 12, 29);  // the pictures' period is November 2026

// The pictures' insured parties and their November endorsements, some of them sent twice.
bool PictureData() {
    try {
        db::Connection& cn = MainConnection;
        const char* const parties[][3] = {{"Agro Sul", "12345678000190", "40012345"},
                                          {"Carga Leve", "23456789000101", "40023456"}};
        // A party is inserted only when its mailbox and company are not there yet, so repeated
        // picture runs do not double it.
        for (const auto& p : parties)
            if (cn.Execute("select count(*) from segurados where sg_cxpostal = ? and sg_cgc_averbacao = ?", {p[2], p[1]})[0]
                    .ToInt64() == 0)
                cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cgc_averbacao, sg_cxpostal, sg_cgc_seguradora) "
                                   "values (?, ?, ?, ?)",
                                   {QString::fromUtf8(p[0]), p[1], p[2], p[1]});
        // The branch summary finds a party by its insurer's company number.
        cn.ExecuteNonQuery("update segurados set sg_cgc_seguradora = sg_cgc_averbacao where sg_cgc_seguradora is null");
        // One endorsement shipped in November 2026 is enough to take the sample as present, which
        // keeps the next picture from adding the 48 rows again. The upper bound is exclusive, so
        // 30 November still counts.
        if (cn.Execute("select count(*) from averbacao where av_dt_emb >= ? and av_dt_emb < ?",
                       {QDate(2026, 11, 1), QDate(2026, 12, 1)})[0].ToInt64() > 0)
            return true;
        const char* const carriers[] = {"Rodovia Sul", "Expresso Norte", "Trans Vale"};
        QList<QList<platform::Value>> rows, again;
        for (int i = 1; i <= 48; ++i) {
            const auto& p = parties[i % 2];
            // The remainder keeps the days inside November: i = 29 falls on the 30th, i = 30 is
            // back on the 1st, and i = 48 ends on the 19th.
            const QDate day = QDate(2026, 11, 1).addDays(i % 30);
            // The fifth value joins mailbox and company in the order the selection formula's keys
            // use. For i = 9 the row has series 1, number 000007009 and value 1271.25.
            const QList<platform::Value> r{QString::number(1 + i % 3), QString("%1").arg(7000 + i, 9, 10, QChar('0')),
                                           p[1], p[2], QString(p[2]) + p[1], day, i % 4 ? "01" : "02", day,
                                           platform::Value(900.0 + 41.25 * i), QString::fromUtf8(carriers[i % 3]),
                                           i % 2 ? "54" : "21", "1", "SP", i % 3 ? "RJ" : "MG", day.toString("dd/MM/yy"),
                                           "10:15"};
            rows << r;
            // The rows for i = 9, 18, 27, 36 and 45 are the ones sent twice, and go to averbacao2
            // as well.
            if (i % 9 == 0) again << r;
        }
        const QStringList columns{"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao",
                                  "av_filial", "av_dt_emb", "av_valor", "av_transportadora", "av_ramo", "av_tipo_movto",
                                  "av_origem", "av_destino", "av_data_chancela", "av_hora_chancela"};
        cn.WriteRows("averbacao", columns, rows);
        cn.WriteRows("averbacao2", columns, again);
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "report pictures: %s\n", e.what());
        return false;
    }
}

// The file database has no international tables (its view of them cannot be read): the
// pictures put the rows the international report reads in a table of the view's name.
bool InternationalPictureData() {
    try {
        db::Connection& cn = MainConnection;
        // Other database kinds are left untouched and count as ready.
        if (!IsAccess) return true;
        try {
            // The count is only a probe: if it succeeds, what is there stays. If it fails, a view
            // of that name has to go first, because it would stand in the way of the table created
            // next.
            cn.Execute("select count(*) from consulta_avirelat");
        } catch (const std::exception&) {
            cn.ExecuteNonQuery("drop view if exists consulta_avirelat");
        }
        cn.ExecuteNonQuery("create table if not exists consulta_avirelat (des_cnpj_cpf varchar(15), imp_cnpj_cpf "
                               "varchar(15), avi_num_di varchar(15), avi_dt_desembaraco date, avi_dt_saida date, "
                               "avi_transportador varchar(40), avi_tot_impostos_rec decimal(15,2), avi_tot_merc "
                               "decimal(15,2), imp_nome varchar(60), des_razao varchar(50))");
        if (cn.Execute("select count(*) from consulta_avirelat")[0].ToInt64() > 0) return true;
        const char* const importers[][2] = {{"77889900000155", "Importadora Atlântica"}, {"88990011000166", "Sul Trading"}};
        for (int i = 1; i <= 14; ++i) {
            // Departures run from 3 to 29 November in steps of two days, all inside the picture's
            // period. Clearance three days later reaches 2 December, which does not matter because
            // the picture filters by departure.
            const QDate out = QDate(2026, 11, 1).addDays(2 * i);
            cn.ExecuteNonQuery("insert into consulta_avirelat values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {i % 3 ? "56789012000134" : "67890123000145", importers[i % 2][0],
                                QString("26/%1-7").arg(1000 + i, 7, 10, QChar('0')), out.addDays(3), out,
                                i % 2 ? "Rodovia Sul" : "Expresso Norte", platform::Value(812.4 * i),
                                platform::Value(15400.0 + 730 * i), QString::fromUtf8(importers[i % 2][1]),
                                i % 3 ? "Porto Seco Despachos" : "Fronteira Aduaneira"});
        }
        return true;
    } catch (const std::exception& e) {
        fprintf(stderr, "international report picture: %s\n", e.what());
        return false;
    }
}

bool WindowPicture(const QString& folder, const QString& name, bool international) {
    if (!PictureData()) return false;
    frmAvRel2 w;
    // The day has to be set before LoadForm, when the default period is worked out.
    w.SetToday(kPictureDay);
    w.LoadForm();
    if (international) {
        w.optInternacional->setChecked(true);
        w.optImportador->setChecked(true);
    } else {
        w.optSelecionar->setChecked(true);
    }
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

// The first page of the report the window prints for these choices.
bool ReportPicture(const QString& folder, const QString& name, reports::ReportKind kind, reports::Totalling totalling,
                   bool groupByCompany) {
    if (!PictureData()) return false;
    if (kind == reports::ReportKind::International && !InternationalPictureData()) return false;
    reports::RegisterEndorsementReports();
    // What is not set keeps its default: filter by shipment date, all parties and, in the context
    // below, an unlimited user.
    reports::PrintInput in;
    in.kind = kind;
    in.totalling = totalling;
    in.startText = "01/11/2026";
    in.endText = "30/11/2026";
    in.groupByCompany = groupByCompany;
    reports::PrintContext cx;
    cx.cn = &MainConnection;
    cx.kind = CurrentDbKind();
    cx.now = QDateTime(kPictureDay, QTime(9, 30));
    cx.programFolder = platform::AppFolder();
    platform::ReportControl control;
    QList<platform::ReportRequest> runs;
    {
        // Recording lasts only for this block, so the runs are copied out before the recorder
        // goes.
        platform::RecordedReports recorded;
        reports::PrintReport(control, in, cx);
        runs = recorded.Runs();
    }
    MainConnection.ExecuteNonQuery("update parametros set pa_emissao_relEstati=null");
    if (runs.isEmpty()) {
        fprintf(stderr, "%s: no report was printed\n", qPrintable(name));
        return false;
    }
    // A report with two templates records two runs; the last one is the main template.
    return SaveReportScreen(runs.last(), folder, name);
}

bool SummaryPicture(const QString& folder, const QString& name, bool branches) {
    if (!PictureData()) return false;
    // The recorder must exist before the summary is made, since the PDF's path is read from the
    // open request it catches.
    platform::ShellOpenRecorder shell;
    const reports::SummaryInput in{QDate(2026, 11, 1), QDate(2026, 11, 30), true, false, QString()};
    // 123456780 is the start of the first sample party's company number, in the nine-character
    // form PrintReport passes.
    const bool made = branches ? reports::CriaRelFi(MainConnection, in, "123456780") : reports::CriaRelRep(MainConnection, in);
    if (!made || shell.Requests().isEmpty()) return false;
    return SavePdfScreen(shell.Requests().last().file, folder, name);
}

} // namespace

void PlugReportWindows() {
    reports::RegisterEndorsementReports();
    PlugEntry(mainwin::entrykey::kReports, OpenReportWindow);
    SetSideWindowOpener(SideWindow::Report, OpenReportWindow);
    using reports::ReportKind;
    using reports::Totalling;
    // The name handed to each helper repeats the screen's own name. The statistic and
    // international rows pass Totalling::None because their branches return before the template
    // table is searched.
    AddScreens({
        {"frmAvRel2", [](const QString& f) { return WindowPicture(f, "frmAvRel2", false); }},
        {"frmAvRel2_internacional", [](const QString& f) { return WindowPicture(f, "frmAvRel2_internacional", true); }},
        {"relatorio_analitico",
         [](const QString& f) { return ReportPicture(f, "relatorio_analitico", ReportKind::Analytic, Totalling::Geral, false); }},
        {"relatorio_resumo",
         [](const QString& f) { return ReportPicture(f, "relatorio_resumo", ReportKind::Summary, Totalling::Origem, true); }},
        {"relatorio_estatistico",
         [](const QString& f) { return ReportPicture(f, "relatorio_estatistico", ReportKind::Statistic, Totalling::None, false); }},
        {"relatorio_internacional",
         [](const QString& f) { return ReportPicture(f, "relatorio_internacional", ReportKind::International, Totalling::None, false); }},
        {"relatorio_resumo_filial", [](const QString& f) { return SummaryPicture(f, "relatorio_resumo_filial", true); }},
        {"relatorio_resumo_repetidos", [](const QString& f) { return SummaryPicture(f, "relatorio_resumo_repetidos", false); }},
    });
}

} // namespace reports
