/*
 * Sets up what a programme run reads and gathers what it leaves behind, on top of the installed
 * test database. SetUp puts the recording double in place of the exchange services, resets the
 * scheduler columns of the parameter row, and schedules programme 000001 with the connection
 * operation. Tests then add operation, destination and received rows, run the programme against
 * m_, and read the results from the double's call list, the database columns and the log files. A
 * run moves the shown time on to the next day, so a test that runs again calls Show first.
 */
#pragma once
// The programme runners' tests: an installed database of each kind with programme 000001
// due at 14:05 today, the exchange routines recorded by their double, helpers for
// operations, destinations, received rows, stub programs and the logs.

#include "Cp1252.h"
#include "ExchangeDouble.h"
#include "Paths.h"
#include "SchedulerFixture.h"
#include "StatusChannel.h"
#include "Tick.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using Kind = dbtest::InstalledDb::Kind;
using platform::Value;

// The stub program: its arguments, current folder and start time into a file beside it.
inline const QByteArray kStub = "#!/bin/sh\nd=$(dirname \"$0\")\n{ echo \"args:$*\"; echo \"cwd:$(pwd)\"; date +%s; } > \"$d/$(basename \"$0\").out\"\n";

// An aggregate, so a test lists only the first six values and leaves the rest to their defaults. A
// nullptr reaches the table as SQL null, which differs from an empty string such as the folder ""
// of operation 013.
struct Op {
    const char* code;
    const char* description;
    const char* kind;
    const char* before;  // oe_antes_cnx (nullptr: null)
    const char* active;
    const char* exportFlag;
    const char* folder = nullptr;
    const char* name = nullptr;
    const char* extra = nullptr;  // oe_documento
    const char* seq = "001";
};

class ProgrammeTest : public InstalledSchedulerTest {
protected:
    void SetUp() override {
        InstalledSchedulerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches a database that may not be there.
        if (IsSkipped()) return;
        ASSERT_TRUE(ReadDatabaseSettings());
        auto d = std::make_unique<ExchangeDouble>();
        // The plain pointer is taken before the move, because d is empty afterwards.
        double_ = d.get();
        SetServices(std::move(d));
        Set("pa_averba=?, pa_dt_ultscheduler=NULL, pa_status_sched='AGUARDANDO', pa_oper_sched=''", {QString::fromLatin1(Averba())});
        // Programme 000001 every day at 14:05; the run shown is today's (the clock: 14:05:09).
        Schedule("001");
        folder_->InsertRow("tabhorario", {{"hr_cd_prog", "000001"}, {"hr_hora", "14:05"}});
        Show();
    }
    void TearDown() override {
        // The double is taken out before the base class tears down; double_ must not be used from
        // here on.
        SetServices(nullptr);
        InstalledSchedulerTest::TearDown();
    }
    void Show(const QDateTime& when = QDateTime(QDate(2026, 3, 7), QTime(14, 5))) {
        SetShownNextRun(m_, ShownNextRun::From(NextRun{when, "000001", "001"}));
    }
    void Schedule(const char* operation, const char* programme = "000001") {
        folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", programme}, {"pg_tp_prog", "S"}, {"pg_dia", "1234567"},
                                              {"pg_cd_operacao", operation}, {"pg_atrasado", "N"}});
    }
    static Value Text(const char* t) { return t ? Value(QString::fromUtf8(t)) : Value::Null(); }
    void Operation(const Op& o, bool scheduled = true) {
        folder_->InsertRow("taboperacao", {{"oe_cd_operacao", o.code}, {"oe_seq", o.seq},
                                           {"oe_ds_operacao", QString::fromUtf8(o.description)}, {"oe_tipo", Text(o.kind)},
                                           {"oe_antes_cnx", Text(o.before)}, {"oe_ativo", Text(o.active)},
                                           {"oe_exp", Text(o.exportFlag)}, {"oe_arq_pasta", Text(o.folder)},
                                           {"oe_arq_nome", Text(o.name)}, {"oe_documento", Text(o.extra)},
                                           {"oe_envia_bip", "S"}});
        // Only the first row of an operation schedules it. Operation 050 with rows "001" and "002"
        // therefore gets one schedule row, and both its steps come from that one.
        if (scheduled && QString(o.seq) == "001") Schedule(o.code);
    }
    void Destination(const char* operation, const char* mailbox) {
        folder_->InsertRow("progdestino", {{"pd_cd_operacao", operation}, {"pd_cxpostal", mailbox}});
    }
    void Received(const char* reference, const char* sender, const char* status = "N") {
        folder_->InsertRow("recebidos", {{"re_referencia", reference}, {"re_cxpostal_remetente", sender},
                                         {"re_status", status}, {"re_arquivo", reference}});
    }
    QString Stub(const QString& relative, const QByteArray& body = kStub) {
        const QString path = Home().File(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        // Without the owner's execute bit the program step would refuse the stub as it does a data
        // file.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // What the stub wrote, once it has (a started program is not waited for by the run).
    QString StubOutput(const QString& stub) {
        QElapsedTimer t;
        t.start();
        QFile f(stub + ".out");
        // Polls for up to ten seconds, then gives an empty text.
        while (t.elapsed() < 10000) {
            if (f.exists() && f.size() > 0 && f.open(QIODevice::ReadOnly)) {
                const QString out = QString::fromUtf8(f.readAll());
                f.close();
                // The stub writes three lines, so fewer line ends mean that it was caught halfway;
                // the file is read again on the next pass. A stub that writes less ends in the
                // timeout.
                if (out.count('\n') >= 3) return out;
            }
            QThread::msleep(20);
        }
        return {};
    }
    // pa_averba: the edition of the runner under test.
    virtual const char* Averba() const { return "S"; }
    // The calls without the closing's purges and error-file check.
    QStringList Steps() const {
        // Filters a copy, so double_->calls still holds the purges for tests that check the
        // closing's order.
        QStringList s = double_->calls;
        s.removeIf([](const QString& c) { return c.startsWith("Purge") || c == "VerExisteErrexp"; });
        return s;
    }
    QString Scheduled() const {
        // The name carries month and day, 03_07, and so fits only runs on the fixture's date of 7
        // March.
        QFile f(platform::AppPath("log/LOG_SC_03_07.PRN"));
        return f.open(QIODevice::ReadOnly) ? platform::FromCp1252(f.readAll()) : QString();
    }
    void Write(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(Home().File(relative)).path());
        Home().Write(relative, bytes);
    }

    MonitorModel m_;
    MonitorHooks hooks_;
    // Not owned here; valid between SetUp and TearDown.
    ExchangeDouble* double_ = nullptr;
    testsupport::RegionalScope regional_;
};
