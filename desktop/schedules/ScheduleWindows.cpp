/*
 * Connects the send selection and the remote configuration to the toolbar's entries, and registers
 * the functions that save pictures of the schedule windows. The pictures need data, so
 * MakeSchedules first calls MakeFixture for the files, partners and recorded selection, then
 * stores its schedules through the normal save. Both remember success in a static and do their
 * work once per run. The code "000007" ties the parts together: the recorded selection, the weekly
 * schedule and the editor's picture all use it.
 */
#include "ScheduleWindows.h"

#include "AutomaticoFrm.h"
#include "SchedulePictures.h"
#include "ScheduleSave.h"
#include "frmCadProg.h"

#include "Entries.h"
#include "FileLists.h"
#include "Globals.h"
#include "MontarPacotesFrm.h"
#include "Clock.h"
#include "MsgBox.h"
#include "OperationsLogic.h"
#include "Paths.h"
#include "Screen.h"
#include "ProgramState.h"
#include "Screens.h"
#include "SendSelection.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using mainwin::AddScreens;
using mainwin::OpenEntry;
using mainwin::PlugEntry;
using mainwin::SaveScreen;
using mainwin::UserRights;

namespace schedules {

namespace {

// The toolbar's "conf_remoto": the parameters row decides the edition at every click.
void OpenRemoteConfig(QWidget* owner) {
    QString edition;
    try {
        db::Recordset rs = MainConnection.Execute("select pa_averba from parametros");
        // Trimmed and upper-cased, so " s" counts as "S". With no parameters row the text stays
        // empty and the carriers' overview is opened.
        if (!rs.Eof()) edition = rs.Field(0).ToString().trimmed().toUpper();
    } catch (const std::exception& e) {
        platform::MsgBox(operations::SaveErrorMessage(e), platform::MsgButtons::OK, platform::MsgIcon::Critical, "Erro");
        return;
    }
    if (edition == "S") {
        AutomaticoFrm w;
        w.SetTop(1500);
        w.SetLeft(2500);
        w.ShowModal(owner);
    } else {
        OpenEntry(mainwin::entrykey::kCarriersScheduleOverview, owner);
    }
    platform::SetScreenMousePointer(platform::vbDefault);
}

void OpenSendSelection(QWidget* owner) {
    MontarPacotesFrm w;
    w.SetTop(1930);
    w.SetLeft(1950);
    w.ShowModal(owner);
}

// The pictures' partners, a folder of three files and a programme's recorded selection.
QString MakeFixture() {
    // Serves as both the result and the mark that the fixture is complete: it is cleared on
    // failure, so a later call tries again instead of returning a half-made folder.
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
        // A partner is inserted only when its box number is not there yet, so a second run on the
        // same database adds no duplicates.
        for (const auto& [box, name] : QList<QPair<QString, QString>>{
                 {"40011111", "TRANSP NORTE"}, {"40022222", "TRANSP SUL"}, {"40033333", "SEGURADORA ABC"}})
            if (cn.Execute("select count(*) from destinos where de_cxpostal = ?", {box})[0].ToInt64() == 0)
                cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')",
                                   {box, name});
        // Records one file by name and one by mask, with two of the three partners, for the
        // picture that opens the programme's selection.
        schedules::SaveSelection(cn, {{"NOTFIS0501.TXT", folder}, {"*.TXT", folder}}, {"TRANSP NORTE", "TRANSP SUL"},
                                 "NOTFIS", "000007", QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    } catch (const std::exception& e) {
        fprintf(stderr, "send selection fixture: %s\n", e.what());
        folder.clear();
    }
    return folder;
}

// With programme set, the window loads the selection recorded for "000007". Otherwise the steps of
// a user are played: a file and a partner are selected and added, and the subject is typed.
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

// The schedules' pictures: two weekly schedules, one of a date, and the overview on the
// month of the first.
bool MakeSchedules() {
    // Set on success alone, so a failed attempt is repeated by the next picture that needs the
    // schedules.
    static bool made = false;
    if (made) return true;
    if (MakeFixture().isEmpty()) return false;
    try {
        db::Connection& cn = MainConnection;
        // Schedules already in the database are left untouched and taken as sufficient, so in that
        // case the pictures show whatever is stored.
        if (cn.Execute("select count(*) from tabprogramacao")[0].ToInt64() > 0) return made = true;
        schedules::ScheduleEntry weekly;
        weekly.weekdays = "246";
        weekly.times = {"08:00", "14:30"};
        // With a code given, the save takes the path of an existing schedule: its deletes find no
        // rows in the empty table and the rows are inserted under this code. The second schedule
        // has none and is numbered by the save.
        weekly.code = "000007";
        schedules::ScheduleEntry date;
        date.date = "20/05/2024";
        date.times = {"10:00"};
        date.autoExport = true;
        for (const auto& e : {weekly, date}) {
            // One connection can serve as both arguments because the clean-up setting is written
            // before the transaction begins. As neither entry ticks the clean-up, each save also
            // sets the parameters to "N" and 0 months.
            const schedules::SaveOutcome o = schedules::SaveSchedule(cn, cn, e);
            if (o.kind != schedules::SaveOutcome::Kind::Saved) {
                fprintf(stderr, "schedules fixture: %s\n", qPrintable(o.message));
                return false;
            }
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "schedules fixture: %s\n", e.what());
        return false;
    }
    return made = true;
}

// The picture is taken only once the schedules exist. The weekly one runs on days "246", so it
// covers the Monday that SaveOverviewPicture double-clicks.
bool SaveOverview(const QString& out) { return MakeSchedules() && SaveOverviewPicture<AutomaticoFrm>(out, "AutomaticoFrm"); }

bool SaveEditor(const QString& out) { return MakeSchedules() && SaveEditorPicture<frmCadProg>(out, "frmCadProg", "000007"); }

} // namespace

// Has to run before the toolbar's entries are used, since an entry that is not plugged in opens
// nothing. The pictures are registered here but drawn later, when their functions are called with
// the output folder.
void PlugScheduleWindows() {
    PlugEntry(mainwin::entrykey::kSelect, OpenSendSelection);
    PlugEntry(mainwin::entrykey::kRemoteConfig, OpenRemoteConfig);
    AddScreens({
        {"AutomaticoFrm", SaveOverview},
        {"frmCadProg", SaveEditor},
        {"MontarPacotesFrm", [](const QString& f) { return SaveSendSelection(f, "MontarPacotesFrm", false); }},
        {"MontarPacotesFrm_programacao",
         [](const QString& f) { return SaveSendSelection(f, "MontarPacotesFrm_programacao", true); }},
    });
}

} // namespace schedules
