#include "CarrierWindows.h"

#include "AlertMailSettings.h"
#include "Globals.h"
#include "Paths.h"
#include "ProgramState.h"
#include "Screens.h"
#include "SendCleanup.h"
#include "frmCadEmail.h"
#include "frmConfDtLimpezaEnvia.h"

#include <QDir>
#include <QFile>

namespace {

// Two recipients and the server settings with a password, put in once.
bool MailFixture() {
    try {
        db::Connection& cn = MainConnection;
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
    UserRights = "CSTLAMUI";
    frmCadEmail w;
    w.LoadForm();
    w.grdBips_DblClick(2, 1);
    const bool ok = SaveScreen(w, folder, "frmCadEmail");
    w.Unload();
    return ok;
}

// A send folder of a few files (1.6 MB in all) and a stored setting.
bool SaveCleanup(const QString& folder) {
    const QString envia = schedules::SendFolderPath();
    QDir().mkpath(envia);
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

} // namespace

void PlugCarrierScheduleWindows() {
    AddScreens({
        {"frmCadEmail", SaveAlertMail},
        {"frmConfDtLimpezaEnvia", SaveCleanup},
    });
}
