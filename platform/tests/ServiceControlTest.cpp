// The service unit as systemd reads it: a program folder with blanks and an accent in its
// path, the unit checked by systemd-analyze when the machine has it, and a unit it refuses
// reported instead of installed.
#include "ServiceControl.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Gives each test its own program folder, unit folder and control command. The command is a script
// that records its arguments, so the calls Install makes can be read back without a running
// systemd.
class ServiceUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // The name combines blanks, an accent and "%", which systemd expands as a specifier in
        // unit files unless it is doubled.
        folder_ = home_.File(QString::fromUtf8("Pasta de programas/Mervan Conexão 100%"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        ASSERT_TRUE(QDir().mkpath(home_.File("units")));
        program_ = folder_ + "/iniciar";
        // A real executable is needed, because systemd-analyze verify rejects a unit whose program
        // is missing or cannot be run.
        ASSERT_TRUE(QFile::copy("/bin/true", program_));
        // Each call appends one line to ctl.log beside the script, so the log shows the calls and
        // their order.
        home_.Write("ctl.sh", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/ctl.log\"\n");
        QFile::setPermissions(home_.File("ctl.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        control_.service = {"MervanConnect", program_, folder_, "nobody", "pt_BR.UTF-8", "pt_BR.UTF-8"};
        control_.unitFolder = home_.File("units");
        control_.controlCommand = home_.File("ctl.sh");
    }
    QStringList UnitLines() { return QString::fromUtf8(home_.Read("units/MervanConnect.service")).split('\n'); }
    // Empty when the tool is not installed.
    static QString Analyze() { return QStandardPaths::findExecutable("systemd-analyze"); }

    testsupport::TempAppFolder home_;
    QString folder_;
    QString program_;
    ServiceControl control_;
};

TEST_F(ServiceUnit, PathsWithBlanksAndAccentsAreWrittenAsSystemdReadsThem) {
    ASSERT_TRUE(control_.Install()) << control_.failure.toStdString();
    const QStringList lines = UnitLines();
    // The program one word with its blanks escaped, the folder as it stands (systemd takes
    // no quotes there), "%" doubled in both.
    const QString word = QString(program_).replace("%", "%%").replace(" ", "\\s");
    // "Pasta de programas" becomes "Pasta\sde\sprogramas" in ExecStart but keeps its blanks in
    // WorkingDirectory, and "100%" becomes "100%%" in both. The replacements work on copies, since
    // QString::replace changes the text in place and the fixture's paths are used again.
    for (const QString& line : {"ExecStart=" + word, "WorkingDirectory=" + QString(folder_).replace("%", "%%"),
                                "Environment=\"MERVAN_HOME=" + QString(folder_).replace("%", "%%") + "\"",
                                QString("TimeoutStopSec=%1").arg(kStopTimeoutSeconds), QString("User=nobody")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join("\n").toStdString();
    // Environment is left out of this check, because its value does need the quotes.
    for (const QString& line : lines) {
        if (line.startsWith("ExecStart=") || line.startsWith("WorkingDirectory=")) {
            EXPECT_FALSE(line.contains('"')) << line.toStdString();
        }
    }
    // The reload comes first so that systemd knows the new unit when it is enabled. The exact
    // match also rules out further calls.
    EXPECT_EQ(home_.Read("ctl.log"), "daemon-reload\nenable MervanConnect.service\n");
    // The skip stands after the text checks, so those run on every machine.
    if (Analyze().isEmpty()) GTEST_SKIP() << "no systemd-analyze on this machine: the unit's text was checked alone";
    QProcess verify;
    // The tool's complaints may come on the error channel; merging brings them into the failure
    // message below.
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(Analyze(), {"verify", control_.UnitPath()});
    ASSERT_TRUE(verify.waitForFinished(60000));
    EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
}

TEST_F(ServiceUnit, AUnitSystemdRefusesIsReportedAndNotInstalled) {
    if (Analyze().isEmpty()) GTEST_SKIP() << "no systemd-analyze on this machine to refuse the unit";
    // Nothing was created under this name, so the unit is well formed but its program does not
    // exist.
    control_.service.program = folder_ + "/ausente";
    EXPECT_FALSE(control_.Install());
    EXPECT_TRUE(control_.failure.contains("is not executable")) << control_.failure.toStdString();
    // The refusal has to come before anything takes effect: no unit, no settings file, and no log,
    // which would exist had the control command run even once.
    EXPECT_FALSE(QFile::exists(control_.UnitPath()));
    EXPECT_FALSE(QFile::exists(control_.SettingsPath()));
    EXPECT_FALSE(QFile::exists(home_.File("ctl.log")));
}

} // namespace
