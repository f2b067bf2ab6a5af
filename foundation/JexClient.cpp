#include "JexClient.h"

#include "Cp1252.h"
#include "InstallSettings.h"
#include "MsgBox.h"
#include "Paths.h"
#include "SettingsFile.h"

#include <QStringList>

namespace {

QString JexClientConfigText(const QString& mailboxId, const QString& phones) {
    const QStringList lines = {
        "* JEXC Parameters",
        "set port  COM2,9600,E,7,1 ",
        "set irq   3",
        "set reset ",
        "set setup ",
        "set debug 1",
        "set phone " + phones,
        "set dial  mode  TONE",
        "set dial  prefix ",
        "set dial  retries 4",
        "set dial  command ATX1D",
        "set crash retries 3",
        "set terminal " + mailboxId,
        "set rootdir .",
    };
    return lines.join("\r\n") + "\r\n";
}

} // namespace

void WriteJexClientConfig(const QString& mailboxId) {
    QString phones;
    try {
        phones = JexDialPhones();
    } catch (const InstallSettingsError& e) {
        platform::MsgBox(e.Text(), platform::MsgButtons::OK);
        return;
    }
    // Read by the connection program, which may run under its own account.
    const platform::FileResult written = platform::WriteSettingsFile(
        platform::AppPath("jexwcli.cnf"), platform::ToCp1252(JexClientConfigText(mailboxId, phones)), {0644});
    if (!written.ok) platform::MsgBox(written.text, platform::MsgButtons::OK);
}
