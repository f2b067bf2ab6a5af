#include "ErrorReport.h"

#include "AdminBulletin.h"
#include "AlertMail.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "PagedLog.h"
#include "SchedulerState.h"

namespace {

std::function<bool()>& ReconnectRoutine() {
    static std::function<bool()> routine;
    return routine;
}

bool Reconnect() { return ReconnectRoutine() && ReconnectRoutine()(); }

const char* const kLostMarkers[] = {"NO RESPONSE FROM THE BACK", "COULD NOT SEND QUERY", "SHUTDOWN IS IN PROGRESS"};

bool HasLostMarker(const QString& text, bool timeoutToo) {
    const QString upper = text.toUpper();
    for (const char* marker : kLostMarkers)
        if (upper.contains(QLatin1String(marker))) return true;
    return timeoutToo && upper.contains(QLatin1String("TIMEOUT"));
}

// Steps 3 to 5 of a report: the composed text (with the statement in progress, when there
// is one), the two log lines and the alert.
void WriteReport(const QString& text) {
    ErrorText = WithoutSecrets(LastSqlText.isEmpty() ? text : text + "- " + LastSqlText);
    const QString line = "ERRO: " + CurrentRoutineName + "-" + ErrorText;
    WriteProcessLog(line);
    WriteErrorLog(line);
    SendErrorAlert(ErrorText);
}

void Report(const QString& text, bool lost) {
    try {
        bool reconnected = false;
        try {
            ErrorText = WithoutSecrets(text);
            if (lost || HasLostMarker(ErrorText, false)) reconnected = Reconnect();
        } catch (...) {
        }
        if (!reconnected) WriteReport(text);
        else return;  // a re-connection swallows the error; LastSqlText stays
    } catch (...) {
    }
    LastSqlText.clear();
}

} // namespace

void SetReconnectRoutine(std::function<bool()> reconnect) { ReconnectRoutine() = std::move(reconnect); }

bool IsLostConnection(const db::Error& error) {
    const QString state = error.SqlState();
    return error.Unreachable() || state.startsWith(QLatin1String("08")) || state == "57P01" ||
           state == "57P02" || state == "57P03";
}

void ReportError(const QString& text) { Report(text, false); }
void ReportError(const QString& text, const db::Error& cause) { Report(text, IsLostConnection(cause)); }

void ReportDbError(const QString& text) {
    try {
        QString composed = text;
        try {
            bool lost = false;
            if (const auto& kept = MainConnection.LastError()) {
                composed += ". " + kept->Text();
                lost = IsLostConnection(*kept);
            }
            MainConnection.ClearErrors();
            ErrorText = WithoutSecrets(composed);
            if ((lost || HasLostMarker(ErrorText, true)) && Reconnect()) return;
        } catch (...) {
            WriteReport(composed);
            LastSqlText.clear();
            return;
        }
        WriteReport(composed);
        try {
            db::Recordset rs = MainConnection.Execute(QStringLiteral("select pa_log_geral from parametros"));
            if (!rs.Eof() && rs[0].ToString() == "S") {
                OpenAdminBulletin();
                WriteAdminBulletin("ERRO. 0 - " + ErrorText);
                CloseAdminBulletin();
            }
        } catch (...) {
        }
    } catch (...) {
    }
    LastSqlText.clear();
}

void BeginStep() {
    LastSqlText.clear();
    try {
        MainConnection.ClearErrors();
    } catch (...) {
    }
}

QString WithoutSecrets(const QString& text) {
    QString out = text;
    const auto hide = [&out](const QString& secret) {
        // Very short values would hide ordinary words and keep nothing secret.
        if (secret.size() >= 4) out.replace(secret, QStringLiteral("****"));
    };
    hide(MainConnection.ConnectionString());
    hide(DbPassword);
    try {
        hide(InstallSetting(installsettings::kDbPassword));
        hide(InstallSetting(installsettings::kAccessPassword));
        hide(AlertDefaultSenderPassword());
    } catch (...) {
        // An unreadable instalacao.ini holds no secret that could be shown.
    }
    return out;
}
