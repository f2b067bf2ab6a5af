#pragma once
// A program folder for the tests of the programs that run on the database (the converters,
// the scheduler): a temporary program folder (MERVAN_HOME) with a LOG folder, and mervan.ini
// and instalacao.ini pointing at a fresh installed database of one kind (InstalledDb; the
// Access kind's mervan.mdb in the program folder), with a helper that adds rows.

#include "Connection.h"
#include "InstalledDb.h"
#include "TestSupport.h"
#include "Value.h"

#include <QMap>
#include <memory>

namespace dbtest {

class InstalledProgramFolder {
public:
    explicit InstalledProgramFolder(InstalledDb::Kind kind);
    ~InstalledProgramFolder();
    InstalledDb::Kind kind() const { return kind_; }
    db::Connection& Db() { return db_->Connection(); }
    InstalledDb& Installed() { return *db_; }
    const testsupport::TempAppFolder& Home() const { return home_; }

    // One row of the table: the columns and their values, bound as parameters.
    void InsertRow(const QString& table, const QMap<QString, platform::Value>& columns);

private:
    InstalledDb::Kind kind_;
    testsupport::TempAppFolder home_;
    std::unique_ptr<InstalledDb> db_;
};

} // namespace dbtest
