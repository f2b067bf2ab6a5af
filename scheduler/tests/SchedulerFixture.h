#pragma once
// The fixture of the scheduler's tests: a program folder of its own, the scheduler's
// state reset, the executable named iniciar, the clock fixed at 07/03/2026 14:05:09 (it
// moves only when a test moves it) and waits that return at once and are added up.

#include "Clock.h"
#include "Database.h"
#include "Globals.h"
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
