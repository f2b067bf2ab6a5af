#pragma once
// The export windows' tests on one database kind: a program folder of their own
// (MERVAN_HOME, mervan.ini pointing at a fresh installed database), MainConnection open on
// that database, three insured parties (one without a trade name), the restricted user
// "ana" granted the second one, groups of "ana" (one of her party only, one that also
// holds another party) and the pt_BR regional settings with scripted message boxes.

#include "Connection.h"
#include "InstalledDb.h"
#include "InstalledProgramFolder.h"
#include "TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace reportstest {

using Kind = dbtest::InstalledDb::Kind;

class ReportsTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& Db();
    const testsupport::TempAppFolder& Home() const { return folder_->Home(); }
    // Logs on as this user with the restriction on ("S") or off.
    void LogOn(const QString& user, bool restricted = true);
    // One national endorsement (av_status "N").
    void InsertDocument(const QString& mailbox, const QString& company, const QString& number, const QDate& shipped,
                        const QDateTime& included, const QString& ramo = "54",
                        const QString& riskFlag = QString());
    qint64 Count(const QString& sql);

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledProgramFolder> folder_;
};

// The parties of the fixture: mailbox id, company number, trade name ("" for none).
inline const char* const kParties[][3] = {{"40011111", "11111111000111", "Agro"},
                                          {"40022222", "22222222000122", "Bravo"},
                                          {"40033333", "33333333000133", ""}};

std::vector<Kind> BothKinds();
std::string KindParamName(const ::testing::TestParamInfo<Kind>& info);

} // namespace reportstest
