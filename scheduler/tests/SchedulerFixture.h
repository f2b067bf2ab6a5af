#pragma once
// The fixture of the scheduler's tests: a program folder of its own, the scheduler's
// state reset, the executable named iniciar, the clock fixed at 07/03/2026 14:05:09 (it
// moves only when a test moves it) and waits that return at once and are added up.

#include "Clock.h"
#include "Database.h"
#include "Globals.h"
#include "InstalledProgramFolder.h"
#include "PagedLog.h"
#include "SchedulerDb.h"
#include "SchedulerState.h"
#include "TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::make_unique<testsupport::TempAppFolder>();
        ResetSchedulerState();
        ResetGlobals();
        ExecutableName = "iniciar";
        now_ = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        previousClock_ = platform::SetClock([this] { return now_; });
        previousWait_ = platform::SetWaitHandler([this](int ms) {
            waitedMs_ += ms;
            waits_.append(ms);
        });
        previousEnd_ = SetEndProgramHandler([this] { ++ended_; });
    }
    void TearDown() override {
        SetEndProgramHandler(previousEnd_);
        platform::SetWaitHandler(previousWait_);
        platform::SetClock(previousClock_);
        ResetSchedulerState();
        ResetGlobals();
        home_.reset();
    }

    testsupport::TempAppFolder& Home() { return *home_; }

    std::unique_ptr<testsupport::TempAppFolder> home_;
    QDateTime now_;
    qint64 waitedMs_ = 0;
    QList<int> waits_;
    int ended_ = 0;
    std::function<QDateTime()> previousClock_;
    std::function<void(int)> previousWait_;
    std::function<void()> previousEnd_;
};

// The scheduler's tests on an installed database of each kind: the program folder of an
// installation (mervan.ini and instalacao.ini pointing at it) in place of the fixture's
// own, the foundation's globals reset and every log line mirrored for Logged().
class InstalledSchedulerTest : public SchedulerTest,
                               public ::testing::WithParamInterface<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        MERVAN_REQUIRE_KIND(GetParam());
        folder_ = std::make_unique<dbtest::InstalledProgramFolder>(GetParam());
        ResetGlobals();
        mirror_ = std::make_unique<LogMirrorModel>();
        AttachLogMirror(mirror_.get());
    }
    void TearDown() override {
        AttachLogMirror(nullptr);
        CloseSchedulerDatabase();
        folder_.reset();
        SchedulerTest::TearDown();
    }
    QString Column(const QString& name) {
        db::Recordset rs = folder_->Db().Execute("select " + name + " from parametros");
        return rs.Eof() ? QString("<no row>") : rs[name].ToString();
    }
    void Set(const QString& assignments, const QList<platform::Value>& values = {}) {
        folder_->Db().ExecuteNonQuery("update parametros set " + assignments, values);
    }
    QString Logged() const { return mirror_ ? mirror_->Lines().join('\n') : QString(); }
    const testsupport::TempAppFolder& Home() const { return folder_->Home(); }

    std::unique_ptr<dbtest::InstalledProgramFolder> folder_;
    std::unique_ptr<LogMirrorModel> mirror_;
};
