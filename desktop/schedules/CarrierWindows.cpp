/*
 * Ties the alert mail, clean-up and carriers' overview windows to their menu entries, and
 * registers functions that save a picture of each window with sample data. A picture function
 * first writes its sample through MainConnection, because the window reads it while loading, then
 * saves the picture and reports success as a bool. The samples are real rows and files that stay
 * after the picture is taken. PlugCarrierScheduleWindows has to run before the entries or the
 * screens are used.
 */
#include "CarrierWindows.h"

#include "AlertMailSettings.h"
#include "AutomaticoFrmTR.h"
#include "Entries.h"
#include "Globals.h"
#include "Paths.h"
#include "ProgramState.h"
#include "SchedulePictures.h"
#include "ScheduleSave.h"
#include "Screens.h"
#include "SendCleanup.h"
#include "frmCadEmail.h"
#include "frmCadProgTR.h"
#include "frmConfDtLimpezaEnvia.h"

#include <QDir>
#include <QFile>

using mainwin::AddScreens;
using mainwin::PlugEntry;
using mainwin::SaveScreen;
using mainwin::UserRights;

namespace schedules {

namespace {

// Two recipients and the server settings with a password, put in once.
bool MailFixture() {
    try {
        db::Connection& cn = MainConnection;
        // The first address stands for both: when it is found, neither recipient is inserted, so
        // repeated runs add no duplicates. The server settings below are written on every run.
        if (schedules::RecipientCodes(cn, "operacao@transportadora.com.br").isEmpty()) {
            schedules::InsertRecipient(cn, "OPERACAO", "operacao@transportadora.com.br", true);
            schedules::InsertRecipient(cn, "SUPORTE TI", "suporte@transportadora.com.br", false);
        }
        schedules::SaveMailServer(cn, "smtp.transportadora.com.br", "mervan@transportadora.com.br",
                                  "mervan@transportadora.com.br", QStringLiteral("senha-exemplo"));
    } catch (const std::exception& e) {
        fprintf(stderr, "alert mail fixture: %s\n", e.what());
        return false;
    }
    return true;
}

bool SaveAlertMail(const QString& folder) {
    if (!MailFixture()) return false;
    // The rights are global, so they are set before the form loads, and they keep this value
    // afterwards.
    UserRights = "CSTLAMUI";
    frmCadEmail w;
    w.LoadForm();
    w.grdBips_DblClick(2, 1);
    // The result is kept so that the window is unloaded whether or not the picture could be saved.
    const bool ok = SaveScreen(w, folder, "frmCadEmail");
    w.Unload();
    return ok;
}

// A send folder of a few files (1.6 MB in all) and a stored setting.
bool SaveCleanupPicture(const QString& folder) {
    const QString envia = schedules::SendFolderPath();
    QDir().mkpath(envia);
    // Writes NOTFIS00.ZIP to NOTFIS03.ZIP, of 409600, 410600, 411600 and 412600 bytes, so the
    // sizes differ. A file that cannot be opened is skipped and does not fail the picture.
    for (int i = 0; i < 4; ++i) {
        QFile f(envia + QString::asprintf("/NOTFIS%02d.ZIP", i));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(400 * 1024 + i * 1000, 'x'));
    }
    try {
        schedules::SaveCleanup(MainConnection, true, "3");
    } catch (const std::exception& e) {
        fprintf(stderr, "clean-up fixture: %s\n", e.what());
        return false;
    }
    UserRights = "CSTLAMUI";
    frmConfDtLimpezaEnvia w;
    w.LoadForm();
    const bool ok = SaveScreen(w, folder, "frmConfDtLimpezaEnvia");
    w.Unload();
    return ok;
}

// Two carriers' schedules: Monday and Wednesday at 07:15 and 18:45 with the first two
// operations that have a kind, and the 20th of every month at 12:10. Returns the first's
// code (empty on failure).
QString CarrierFixture() {
    // Kept for the life of the process, so the overview and editor pictures share one pair of
    // schedules. It is set only after both saves succeed; after a failure the next call tries
    // again.
    static QString code;
    if (!code.isEmpty()) return code;
    try {
        db::Connection& cn = MainConnection;
        schedules::CarrierScheduleEntry weekly;
        // A string of weekday digits, not a number: "2" is Monday and "4" is Wednesday.
        weekly.weekdays = "24";
        weekly.times = {"07:15", "18:45"};
        // Stops at two operations; a table with fewer gives a shorter list.
        for (db::Recordset rs = cn.Execute("select distinct oe_cd_operacao from taboperacao where oe_tipo is not null "
                                           "order by oe_cd_operacao");
             !rs.Eof() && weekly.operations.size() < 2; rs.MoveNext())
            weekly.operations << rs.Field(0).ToString();
        schedules::CarrierScheduleEntry monthly;
        monthly.dayOfMonth = "20";
        monthly.times = {"12:10"};
        const schedules::SaveOutcome first = schedules::SaveCarrierSchedule(cn, weekly);
        const schedules::SaveOutcome second = schedules::SaveCarrierSchedule(cn, monthly);
        // A refused save comes back as an outcome, not an exception, so the kind must be tested.
        // Both saves have run by now, so one schedule may be stored even though the fixture
        // reports failure.
        if (first.kind != schedules::SaveOutcome::Kind::Saved || second.kind != schedules::SaveOutcome::Kind::Saved) {
            fprintf(stderr, "carriers' schedules fixture: %s%s\n", qPrintable(first.message), qPrintable(second.message));
            return QString();
        }
        code = first.code;
    } catch (const std::exception& e) {
        fprintf(stderr, "carriers' schedules fixture: %s\n", e.what());
    }
    // Still empty when the catch above was taken, which the callers read as failure.
    return code;
}

bool SaveCarrierOverview(const QString& folder) {
    // With no fixture the picture is not attempted and the result is false.
    return !CarrierFixture().isEmpty() && SaveOverviewPicture<AutomaticoFrmTR>(folder, "AutomaticoFrmTR");
}

bool SaveCarrierEditor(const QString& folder) {
    const QString code = CarrierFixture();
    return !code.isEmpty() && SaveEditorPicture<frmCadProgTR>(folder, "frmCadProgTR", code);
}

// Gives each window type a plain function of the shape PlugEntry takes; the window lives only for
// the modal call.
template <typename Window>
void OpenModal(QWidget* owner) {
    Window w;
    w.ShowModal(owner);
}

} // namespace

void PlugCarrierScheduleWindows() {
    PlugEntry(mainwin::entrykey::kAlertMail, OpenModal<frmCadEmail>);
    PlugEntry(mainwin::entrykey::kSendFolderCleanup, OpenModal<frmConfDtLimpezaEnvia>);
    // Needs its own function, since the position has to be set before the window is shown.
    PlugEntry(mainwin::entrykey::kCarriersScheduleOverview, [](QWidget* owner) {
        AutomaticoFrmTR w;
        w.SetTop(1500);
        w.SetLeft(2500);
        w.ShowModal(owner);
    });
    AddScreens({
        {"AutomaticoFrmTR", SaveCarrierOverview},
        {"frmCadProgTR", SaveCarrierEditor},
        {"frmCadEmail", SaveAlertMail},
        {"frmConfDtLimpezaEnvia", SaveCleanupPicture},
    });
}

} // namespace schedules
