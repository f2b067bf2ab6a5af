/*
 * Describes the running program as a systemd service and installs or removes that service.
 * CurrentProgramService gathers the definition, ServiceUnitText turns it into the unit's text, and
 * Install and Uninstall change the files and run the control command. Their steps depend on order,
 * and a step that reports an error ends the run with its reason in failure. Installing enables the
 * service but does not start it, and uninstalling disables it without stopping it.
 */
#include "ServiceControl.h"

#include "Cp1252.h"
#include "Paths.h"
#include "Regional.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {
// A value of Environment= as systemd reads it inside double quotes ("%" is its specifier
// mark).
QString Quoted(const QString& value) {
    QString v = value;
    // The backslash goes first; later it would double the backslashes just put before the quotes.
    // The value a"50% becomes "a\"50%%".
    v.replace('\\', "\\\\").replace('"', "\\\"").replace('%', "%%");
    return '"' + v + '"';
}
// The quotes enclose the name as well as the value, so a blank in the value does not split the
// assignment: Environment="LANG=pt_BR.UTF-8".
QString Env(const char* name, const QString& value) { return "Environment=" + Quoted(QString::fromLatin1(name) + '=' + value); }
// The program of ExecStart= as one word of systemd's command line: blanks and quotes
// escaped, "%" and "$" doubled (its specifier and variable marks).
QString CommandWord(const QString& path) {
    QString out;
    // Working character by character keeps the added escapes from being escaped again. /opt/My
    // App/50%run becomes /opt/My\sApp/50%%run.
    for (const QChar c : path) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ' ': out += QLatin1String("\\s"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '%': out += QLatin1String("%%"); break;
        case '$': out += QLatin1String("$$"); break;
        default: out += c;
        }
    }
    return out;
}
// A path setting (WorkingDirectory=): systemd takes the value as it stands, quotes and
// backslashes included, and expands only its specifiers.
QString PathValue(const QString& path) {
    QString v = path;
    return v.replace('%', "%%");
}
} // namespace

// The unit sets this variable to 1 itself, so a program started from a shell without it gets
// false.
bool RunningAsService() { return qEnvironmentVariable(kServiceMarkVariable) == QLatin1String("1"); }

// Each value is escaped by the rule of its own line: a command word, a plain path or a quoted
// assignment. After= only orders the start and does not pull postgresql in, while Wants= does pull
// in the network target. KillMode=process signals the main process alone on a stop, so its child
// processes are left running. Restart=on-failure restarts after a failure, 30 seconds later, but
// not after a clean exit.
QString ServiceUnitText(const ServiceDefinition& s) {
    QStringList l;
    l << "[Unit]"
      << "Description=" + s.name
      << "Wants=network-online.target"
      << "After=network-online.target postgresql.service"
      << ""
      << "[Service]"
      << "Type=simple"
      << "ExecStart=" + CommandWord(s.program)
      << "WorkingDirectory=" + PathValue(s.folder)
      << "User=" + s.user
      << Env("MERVAN_HOME", s.folder)
      << Env("QT_QPA_PLATFORM", "offscreen")
      << Env("LANG", s.lang)
      << Env("LC_ALL", s.lcAll)
      << Env(kServiceMarkVariable, "1")
      << "KillMode=process"
      // A stop waits for the step of a programme run in progress to end (a connection
      // included) before the run's closing and the shut-down.
      << "TimeoutStopSec=" + QString::number(kStopTimeoutSeconds)
      << "Restart=on-failure"
      << "RestartSec=30"
      << ""
      << "[Install]"
      << "WantedBy=multi-user.target"
      << "";
    // The empty last entry gives the text its closing line break.
    return l.join('\n');
}

ServiceDefinition CurrentProgramService(const QString& name) {
    ServiceDefinition s;
    s.name = name;
    s.program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    s.folder = AppFolder();
    // The service runs as the owner of the program folder; Install refuses an empty owner or root.
    s.user = QFileInfo(s.folder).owner();
    // The session's locale, unless it lacks the day/month/year date the programs require.
    const QString fallback = QStringLiteral("pt_BR.UTF-8");
    s.lang = qEnvironmentVariable("LANG");
    s.lcAll = qEnvironmentVariable("LC_ALL");
    // The order matters, since LC_ALL takes its default from LANG once that is filled. With
    // LANG=pt_BR.UTF-8 and no LC_ALL, both become pt_BR.UTF-8.
    if (s.lang.isEmpty()) s.lang = fallback;
    if (s.lcAll.isEmpty()) s.lcAll = s.lang;
    // The test looks at the settings in force in this process, an override included, and not at
    // the two names. A short date such as M/d/yy fails it, and then both variables get the
    // fallback.
    if (!IsDayFirstSlashFormat(Regional().shortDateFormat)) s.lang = s.lcAll = fallback;
    return s;
}

QString ServiceControl::UnitPath() const { return unitFolder + '/' + service.name + ".service"; }
QString ServiceControl::SettingsPath() const { return service.folder + '/' + service.name + ".ini"; }

// Runs the control command and waits without a time limit; its output goes straight to this
// program's own. Only a normal exit with code 0 counts as success. Otherwise failure holds the
// command line with the start error or the exit code, as in "systemctl daemon-reload: 1".
bool ServiceControl::Control(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(controlCommand, arguments);
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure = controlCommand + ' ' + arguments.join(' ') + ": " +
                  (p.error() == QProcess::FailedToStart ? p.errorString() : QString::number(p.exitCode()));
        return false;
    }
    return true;
}

bool ServiceControl::Verify() {
    const QString analyze =
        verifyCommand.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")) : verifyCommand;
    // The check is optional: without the tool the unit passes, so true does not prove that it was
    // verified.
    if (analyze.isEmpty() || !QFileInfo(analyze).isExecutable()) return true;  // nothing to check with here
    QProcess p;
    // Both output streams are merged so that the tool's whole message can go into failure.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(analyze, {QStringLiteral("verify"), UnitPath()});
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1)) {
        failure = analyze + ": " + p.errorString();
        return false;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    failure = UnitPath() + ": " + QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
}

bool ServiceControl::SetSetting(const QString& section, const QString& key, const QString& value) {
    // For Parameters, Interval and 1000 the text is the line [Parameters] followed by the line
    // Interval = 1000, each ended by CR LF.
    const FileResult r = UpdateSettingsFile(
        SettingsPath(),
        [&](const std::optional<QByteArray>&) { return ToCp1252("[" + section + "]\r\n" + key + " = " + value + "\r\n"); },
        {0644});
    if (!r.ok) failure = r.text;
    return r.ok;
}

bool ServiceControl::Install() {
    failure.clear();
    if (service.user.isEmpty() || service.user == QLatin1String("root")) {
        failure = QStringLiteral("the program folder %1 must belong to the account that runs the service, not root")
                      .arg(service.folder);
        return false;
    }
    // Written whole under a temporary name and renamed, so systemd never reads half a unit.
    QSaveFile unit(UnitPath());
    // The permissions are set before commit, so the unit appears under its name already readable
    // by all. Without a successful commit the temporary file is discarded.
    if (!unit.open(QIODevice::WriteOnly) || unit.write(ServiceUnitText(service).toUtf8()) < 0 ||
        !unit.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther) ||
        !unit.commit()) {
        failure = UnitPath() + ": " + unit.errorString();
        return false;
    }
    // The tool reads the unit at its final path, so the check can come only after the commit, and
    // a refused unit has to be taken away again.
    if (!Verify()) {
        QFile::remove(UnitPath());
        return false;
    }
    if (!SetSetting("Parameters", "Interval", "1000")) return false;
    // The reload makes systemd read the new unit file. If it fails, enable is not tried and
    // failure keeps the reload's reason.
    return Control({"daemon-reload"}) && Control({"enable", service.name + ".service"});
}

bool ServiceControl::Uninstall() {
    failure.clear();
    if (!QFileInfo::exists(UnitPath())) {
        failure = UnitPath() + QStringLiteral(": not installed");
        return false;
    }
    // Disabling comes while the unit file still exists, because the command finds the service
    // through it. When it fails the file stays, and the uninstall can be repeated.
    if (!Control({"disable", service.name + ".service"})) return false;
    if (!QFile::remove(UnitPath())) {
        failure = UnitPath() + QStringLiteral(": cannot be removed");
        return false;
    }
    // The result is not looked at: a settings file that is already gone does not fail the
    // uninstall.
    QFile::remove(SettingsPath());
    // The last reload makes systemd drop the definition whose file was just removed.
    return Control({"daemon-reload"});
}

} // namespace platform
