/*
 * Connects the traffic window to the main window's query entry and hands the screens table two
 * functions that save a picture of each traffic window. The entry checks the right "T" before it
 * builds a window, then runs it modally. The picture functions load a form without showing it
 * modally, save it and unload it; the one for the traffic list first fills the queue through the
 * global MainConnection.
 */
#include "TrafficWindows.h"

#include "Consulta2frm.h"
#include "Entries.h"
#include "Globals.h"
#include "Screens.h"
#include "SendQueue.h"
#include "frmCopiar.h"

#include <QDir>
#include <QFile>

using mainwin::AddScreens;
using mainwin::CheckRightOnOpen;
using mainwin::PlugEntry;
using mainwin::SaveScreen;

namespace traffic {

namespace {

// The pictures' traffic: two files queued, one of them to three destinations.
void PictureTraffic() {
    db::Connection& cn = MainConnection;
    // A queue that already holds rows is left alone, so asking for the picture again does not
    // queue the files twice.
    if (cn.Execute("select count(*) from selecionados")[0].ToInt64() > 0) return;
    const char* const partners[][2] = {{"40070001", "Agro Sul"}, {"40070002", "Carga Leve"}, {"40070003", "Norte Frios"}};
    for (const auto& p : partners)
        if (cn.Execute("select count(*) from destinos where de_cxpostal = ?", {QString(p[0])})[0].ToInt64() == 0)
            cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')",
                               {QString(p[0]), QString::fromUtf8(p[1])});
    const QDateTime now(QDate(2026, 12, 29), QTime(9, 30));
    QueueFileForSending(cn, {"/dados/envio/AVERB1229.TXT", "AVERBACAO", 1, {}}, {"40070001", "40070002", "40070003"}, now);
    // Queued for 08:30, an hour before the other file, so the two rows differ in date.
    QueueFileForSending(cn, {"/dados/envio/APOLICES.TXT", "APOLICE", 2, {}}, {"40070002"}, now.addSecs(-3600));
}

bool TrafficPicture(const QString& folder, const QString& name) {
    try {
        PictureTraffic();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", qPrintable(name), e.what());
        return false;
    }
    Consulta2frm w;
    w.LoadForm();
    w.ChooseList(TrafficList::Prontos);  // as the user's click on "Prontos" loads it
    // Clicking the first "Diversos" row puts its destinations panel into the picture; without such
    // a row the picture shows the list alone.
    for (int r = 1; r <= w.VS->MaxRows(); ++r)
        if (w.VS->CellText(4, r) == "Diversos") {
            w.VS->SetActiveCell(1, r);
            w.VS_Click(1, r);
            break;
        }
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

bool CopyPicture(const QString& folder, const QString& name) {
    frmCopiar w("ADMIN1229.TXT", QDir::tempPath() + "/ADMIN1229.TXT");
    w.LoadForm();
    const bool ok = SaveScreen(w, folder, name);
    w.Unload();
    return ok;
}

} // namespace

void PlugTrafficWindows() {
    PlugEntry(mainwin::entrykey::kQuery, [](QWidget* owner) {
        if (!CheckRightOnOpen('T')) return;
        Consulta2frm w;
        w.ShowModal(owner);
    });
    AddScreens({
        {"Consulta2frm", [](const QString& f) { return TrafficPicture(f, "Consulta2frm"); }},
        {"frmCopiar", [](const QString& f) { return CopyPicture(f, "frmCopiar"); }},
    });
}

} // namespace traffic
