#pragma once
// A converter's program folder for tests: the installed program folder of the tests
// (dbtest::InstalledProgramFolder) with the converters' helpers that add rows and read the
// result files.

#include "Connection.h"
#include "InstalledDb.h"
#include "InstalledProgramFolder.h"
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
    Kind kind() const { return folder_.kind(); }
    db::Connection& Db() { return folder_.Db(); }
    dbtest::InstalledDb& Installed() { return folder_.Installed(); }
    const testsupport::TempAppFolder& Home() const { return folder_.Home(); }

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
    dbtest::InstalledProgramFolder folder_;
};

} // namespace cnvtest
