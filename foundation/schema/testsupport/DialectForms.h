#pragma once
// The constructs whose form differs between SQL Server and Oracle, as their manuals give
// them, for the tests of every area that check statement texts written for those servers:
// the current time (T-SQL GETDATE(); Oracle SYSDATE, which takes no parentheses), text
// concatenation (T-SQL "+"; Oracle "||", "+" being arithmetic there), a limit on the rows
// (T-SQL TOP; Oracle ROWNUM, compared in a query level above the one that sorts, since
// ROWNUM is given before ORDER BY sorts; neither knows LIMIT), and dates converted to and
// from text (T-SQL CONVERT with a style; Oracle TO_CHAR/TO_DATE with a format model).
//
//   EXPECT_EQ(dbtest::ForeignDialectForms(DbKind::Oracle, rec.Sql()), QStringList());

#include "DbKind.h"

#include <QStringList>

namespace dbtest {

// One line per statement and construct that takes another server's form on the kind
// ("Oracle, row limit: <statement>"); none for PostgreSQL and the file database.
QStringList ForeignDialectForms(DbKind kind, const QStringList& statements);

} // namespace dbtest
