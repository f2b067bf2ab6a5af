#pragma once
// The scheduler as a systemd service, in place of the original platform's service manager.
//  - Install writes the unit "<name>.service" into the unit folder, stores the service's
//    settings (Parameters / Interval) in "<name>.ini" beside the program, then runs the
//    control command with "daemon-reload" and "enable <name>.service".
//  - Uninstall runs "disable <name>.service", removes the unit and the settings file and
//    runs "daemon-reload".
// Before the settings and the control command, the written unit is checked with
// "systemd-analyze verify" when the machine has it: a unit systemd would refuse is removed
// again and its complaint is the failure.
// Paths are written as systemd reads them: ExecStart's program as one escaped word (no
// quotes needed for blanks), WorkingDirectory as it stands (systemd takes no quotes
// there), the environment quoted.
// The unit runs the program from its folder as the folder's owner (never root), headless
// (QT_QPA_PLATFORM=offscreen), with the installing session's LANG and LC_ALL (pt_BR.UTF-8
// when unset) so that the regional date format is the one the programs require, with
// MERVAN_SERVICE=1 marking the service; KillMode=process leaves alone the children that
// the program gave up on; it starts after the network and PostgreSQL and is restarted
// after a failure. A stop waits up to kStopTimeoutSeconds (TimeoutStopSec) for a programme
// run's step in progress to end.

#include <QString>
#include <QStringList>

namespace platform {

struct ServiceDefinition {
    QString name;          // "MervanConnect"
    QString program;       // absolute path of the program
    QString folder;        // the program folder (working folder and MERVAN_HOME)
    QString user;          // the account that runs it
    QString lang;          // LANG and LC_ALL of the service
    QString lcAll;
};

// How long systemd waits for the service to stop (TimeoutStopSec): a programme run's step
// in progress ends first, a connection included.
inline constexpr int kStopTimeoutSeconds = 900;

// The environment variable that marks a run as the service.
inline constexpr const char* kServiceMarkVariable = "MERVAN_SERVICE";
// True when this process runs as the service.
bool RunningAsService();

// The unit's text.
QString ServiceUnitText(const ServiceDefinition& service);

// The definition for the running program: its absolute path, the program folder, the
// folder's owner, the session's LANG and LC_ALL.
ServiceDefinition CurrentProgramService(const QString& name);

struct ServiceControl {
    ServiceDefinition service;
    QString unitFolder = QStringLiteral("/etc/systemd/system");
    QString controlCommand = QStringLiteral("systemctl");
    // The unit checker: empty for systemd-analyze from the PATH, when the machine has it.
    QString verifyCommand;
    QString failure;  // why the last operation failed

    // False (with failure set) when a step failed; the steps already done stay done.
    bool Install();
    bool Uninstall();
    // Stores a setting of the service (section, key, value) in the settings file.
    bool SetSetting(const QString& section, const QString& key, const QString& value);
    QString UnitPath() const;
    QString SettingsPath() const;

private:
    bool Control(const QStringList& arguments);
    // "systemd-analyze verify" on the written unit; true when it passes or there is no
    // checker on the machine.
    bool Verify();
};

} // namespace platform
