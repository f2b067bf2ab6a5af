// The empty Access-kind database of a new installation, made by the routine and by the
// mervan-newdb program.

#include "Globals.h"
#include "InstalledDb.h"
#include "NewDatabase.h"
#include "SchemaUpgrade.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace schema;

namespace {

QString AccessScript()
{
    return dbtest::InstallScript(kAccessScriptName);
}

// Every query passed here is a count(*), which returns a row even from an empty table, so the
// first field can be read without an Eof check.
qint64 Count(db::Connection& cn, const QString& sql)
{
    return cn.Execute(sql).Field(0).ToInt64();
}

} // namespace

TEST(NewAccessDatabase, HoldsTheBaseTablesAndTheParametersRowAndTakesTheUpgrade)
{
    testsupport::TempAppFolder folder;
    const QString file = folder.File("mervan.mdb");
    // Success is the empty string and anything else is the error text, so comparing with QString()
    // prints the reason on failure.
    ASSERT_EQ(CreateAccessDatabase(file, AccessScript()), QString());

    // The kind flags are process-wide. This test opens the file itself, without InstalledDb, so it
    // sets IsAccess before the upgrade and resets the flags at the end for the tests that follow.
    ResetGlobals();
    IsAccess = true;
    db::Connection cn;
    cn.Open(AccessConnectionString(file));
    EXPECT_EQ(Count(cn, "select count(*) from parametros"), 1);
    for (const char* table : {"segurados", "usuarios", "taboperacao", "progdestino", "tabprogramacao",
                              "selecionados", "recebidos", "logdelecao", "averbacao"})
        EXPECT_EQ(Count(cn, QStringLiteral("select count(*) from %1").arg(table)), 0) << table;
    UpgradeSchema(cn);
    EXPECT_EQ(Count(cn, "select count(*) from parametros where pa_limpeza is null and pa_averba = 'N'"), 1);
    cn.Close();
    ResetGlobals();
}

TEST(NewAccessDatabase, NeverOverwritesAndLeavesNothingAfterAFailure)
{
    testsupport::TempAppFolder folder;
    const QString file = folder.File("mervan.mdb");
    // Five bytes that are no database stand in for a user's file; they must come back unchanged,
    // not just the file name.
    folder.Write("mervan.mdb", "dados");
    EXPECT_FALSE(CreateAccessDatabase(file, AccessScript()).isEmpty());
    EXPECT_EQ(folder.Read("mervan.mdb"), QByteArray("dados"));

    const QString other = folder.File("outro.mdb");
    // The second statement repeats table t, so the script fails after its first statement has
    // already run; the half-made file must be gone afterwards.
    const QString failure = CreateAccessDatabase(other, "CREATE TABLE t (a int); CREATE TABLE t (a int);");
    EXPECT_TRUE(failure.startsWith("Erro: ")) << failure.toStdString();
    EXPECT_FALSE(QFile::exists(other));
}

TEST(NewAccessDatabase, ProgramCreatesTheFileOnce)
{
    testsupport::TempAppFolder folder;
    const QString program = dbtest::ProgramFile("mervan-newdb");
    const QString file = folder.File("novo.mdb");
    QProcess p;
    p.start(program, {file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The same arguments again: the file now exists, so the program must refuse with exit code 1.
    // Reusing the QProcess works only because the first run has finished.
    p.start(program, {file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
}
