#pragma once
// A converter's program folder for tests: a temporary program folder (MERVAN_HOME) with a
// LOG folder, mervan.ini (and instalacao.ini) pointing at a fresh installed database of one
// kind (dbtest::InstalledDb; the Access kind's mervan.mdb in the program folder), helpers
// that add rows, and readers of the result files.

#include "Connection.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QMap>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable QString and QStringList values in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace cnvtest {

using Kind = dbtest::InstalledDb::Kind;

class ConverterHome {
public:
    explicit ConverterHome(Kind kind);
    virtual ~ConverterHome();
    Kind kind() const { return kind_; }
    db::Connection& Db() { return db_->Connection(); }
    dbtest::InstalledDb& Installed() { return *db_; }
    const testsupport::TempAppFolder& Home() const { return home_; }

    // One row of the table: the columns and their values, bound as parameters.
    void InsertRow(const QString& table, const QMap<QString, platform::Value>& columns);
    void InsertParty(const QString& cxpostal, const QString& cgc, const QString& fantasy,
                     const QString& insurer = QString(), const QString& code = "7");
    void InsertGroupMember(const QString& group, const QString& cxpostal, const QString& cgc);

    QString ErrLine() const;      // err_exp.txt's line, empty when there is none
    QStringList OkLines() const;  // ok_exp.txt's lines (CR LF checked)

    // A file's lines in Windows-1252, each checked to end with CR LF.
    static QStringList CrLfLines(const QString& path);

private:
    Kind kind_;
    testsupport::TempAppFolder home_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};

} // namespace cnvtest
