#pragma once
// The send side's tests: an installed database of each kind opened as the scheduler's, the
// work folders made, the logs open, helpers for selections, destinations and the folders.

#include "Cp1252.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "PagedLog.h"
#include "Packing.h"
#include "Paths.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "Upkeep.h"

#include <QDir>
#include <QFile>
#include <QProcess>

class SendTest : public InstalledSchedulerTest {
protected:
    using Kind = dbtest::InstalledDb::Kind;
    void SetUp() override {
        InstalledSchedulerTest::SetUp();
        if (IsSkipped()) return;
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog("");
        ASSERT_TRUE(ReadDatabaseSettings());
        CreateSchedulerWorkFolders();
        MailboxId = "12345678";
    }
    void TearDown() override {
        SetSendStepHook(nullptr);
        InstalledSchedulerTest::TearDown();
    }
    QString Path(const QString& name) const { return Home().File(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const { return Home().Read(name); }
    QStringList Names(const QString& folder) const {
        return QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    void Select(const QString& reference, const QString& file, const QStringList& mailboxes,
                const platform::Value& resend = 0, const platform::Value& lot = platform::Value::Null(),
                const char* status = "PRONTOS") {
        folder_->InsertRow("selecionados", {{"sl_referencia", reference}, {"sl_arquivo", file}, {"sl_status", status},
                                            {"sl_reenvio", resend}, {"sl_lote", lot}});
        for (const QString& m : mailboxes)
            folder_->InsertRow("destinos_selecionados", {{"se_referencia", reference}, {"se_cxpostal", m}});
    }
    // "status|lote|tam_cmp" of every row of the reference, ordered by sl_reenvio.
    QStringList Rows(const QString& reference) {
        QStringList out;
        for (db::Recordset rs = folder_->Db().Execute(
                 "select sl_status, sl_lote, sl_tam_cmp, sl_msgerro from selecionados where sl_referencia=? order by sl_reenvio",
                 {reference});
             !rs.Eof(); rs.MoveNext())
            out << rs[0].ToString().trimmed() + "|" + rs[1].ToString().trimmed() + "|" + rs[2].ToString() +
                       (rs[3].ToString().isEmpty() ? QString() : "|" + rs[3].ToString());
        return out;
    }
    // unzip -t of an archive: its exit code; entries the names of `unzip -Z1`.
    int UnzipTest(const QString& archive, QStringList* entries = nullptr) {
        QProcess p;
        p.start("unzip", {"-t", "-q", archive});
        p.waitForFinished(60000);
        if (entries) {
            QProcess l;
            l.start("unzip", {"-Z1", archive});
            l.waitForFinished(60000);
            *entries = QString::fromUtf8(l.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The logged lines without their time and the blanks that fill them.
    QStringList LoggedLines() const {
        QStringList out;
        for (const QString& l : mirror_->Lines()) {
            QString t = l.mid(9);
            while (t.endsWith(' ')) t.chop(1);
            out << t;
        }
        return out;
    }
    // Every logged piece one after the other (a long line is written in pieces).
    QString LoggedJoined() const {
        QString out;
        for (const QString& l : mirror_->Lines()) out += l.mid(9);
        return out;
    }
};

// Stops a run where the hook names the step, as a crash would (no handler catches it).
struct Crash {
    const char* step;
};
