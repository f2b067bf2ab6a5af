#include "ScheduleWindows.h"

#include "Entries.h"
#include "FileLists.h"
#include "Globals.h"
#include "MontarPacotesFrm.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Screens.h"
#include "SendSelection.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

void OpenSendSelection(QWidget* owner) {
    MontarPacotesFrm w;
    w.SetTop(1930);
    w.SetLeft(1950);
    w.ShowModal(owner);
}

// The pictures' partners, a folder of three files and a programme's recorded selection.
QString MakeFixture() {
    static QString folder;
    if (!folder.isEmpty()) return folder;
    try {
        folder = platform::AppFolder() + "/ENVIA/notas";
        QDir().mkpath(folder);
        for (const char* name : {"NOTFIS0501.TXT", "NOTFIS0502.TXT", "OCOREN0501.TXT"}) {
            QFile f(folder + '/' + name);
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(1200, 'x'));
        }
        db::Connection& cn = MainConnection;
        for (const auto& [box, name] : QList<QPair<QString, QString>>{
                 {"40011111", "TRANSP NORTE"}, {"40022222", "TRANSP SUL"}, {"40033333", "SEGURADORA ABC"}})
            if (cn.Execute("select count(*) from destinos where de_cxpostal = ?", {box})[0].ToInt64() == 0)
                cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')",
                                   {box, name});
        schedules::SaveSelection(cn, {{"NOTFIS0501.TXT", folder}, {"*.TXT", folder}}, {"TRANSP NORTE", "TRANSP SUL"},
                                 "NOTFIS", "000007", QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    } catch (const std::exception& e) {
        fprintf(stderr, "send selection fixture: %s\n", e.what());
        folder.clear();
    }
    return folder;
}

bool SaveSendSelection(const QString& out, const QString& name, bool programme) {
    const QString folder = MakeFixture();
    if (folder.isEmpty()) return false;
    UserRights = "CSTLAMUI";
    MontarPacotesFrm w;
    w.Dir1->SetPath(folder);
    if (programme) {
        w.OpenForProgramme("000007");
    } else {
        w.LoadForm();
        w.vsArquivosToSelect->SetRowSelected(1, true);
        w.AddFilesFromList();
        w.vsDestinatariosToSelect->SetRowSelected(1, true);
        w.cmdAddDests->click();
        w.cmdSubAdm->click();
        w.txtSubject->setText("NOTFIS");
    }
    const bool ok = SaveScreen(w, out, name);
    w.Unload();
    return ok;
}

} // namespace

void PlugScheduleWindows() {
    PlugEntry(entrykey::kSelect, OpenSendSelection);
    AddScreens({
        {"MontarPacotesFrm", [](const QString& f) { return SaveSendSelection(f, "MontarPacotesFrm", false); }},
        {"MontarPacotesFrm_programacao",
         [](const QString& f) { return SaveSendSelection(f, "MontarPacotesFrm_programacao", true); }},
    });
}
