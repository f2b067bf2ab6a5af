// The Oracle first-install script as the connection routine sends it: one statement per
// call, the trigger whole.

#include "Database.h"
#include "Globals.h"
#include "Recorder.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(OracleInstall, TheScriptGoesStatementByStatement) {
    const QString script = dbtest::InstallScript("oracle.sql");
    testsupport::TempAppFolder home;
    testsupport::ScriptedMsgBoxes boxes;
    home.Write("oracle.sql", script.toUtf8());
    db::Recorder rec;
    SetDatabaseKind("ORACLE");
    ServerName = "srv";
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_TRUE(QFile::exists(home.File("oracle.old")));

    const QStringList sent = rec.Sql();
    EXPECT_EQ(sent, SplitOracleScript(script));
    // Every table, sequence and the trigger is one call; no call holds a second statement.
    EXPECT_EQ(sent.filter(QRegularExpression("^CREATE TABLE ")).size(), script.count("CREATE TABLE "));
    // The lines that end in ";" outside comments, less the three inside the trigger, and the trigger.
    const QRegularExpression ending("^(?!--).*;\\r?$", QRegularExpression::MultilineOption);
    EXPECT_EQ(sent.size(), script.count(ending) - 3 + 1);
    for (const QString& statement : sent) {
        EXPECT_FALSE(statement.startsWith("--")) << statement.toStdString();
        if (!statement.startsWith("CREATE OR REPLACE TRIGGER")) {
            EXPECT_FALSE(statement.contains(";\n") || statement.endsWith(';')) << statement.toStdString();
        }
    }
    EXPECT_TRUE(sent.contains("CREATE SEQUENCE tabbip_seq START WITH 1 INCREMENT BY 1"));
    EXPECT_TRUE(sent.contains("CREATE OR REPLACE TRIGGER tabbip_bi BEFORE INSERT ON tabbip FOR EACH ROW\n"
                              "BEGIN\n"
                              "  IF :new.bp_cd_bip IS NULL THEN\n"
                              "    SELECT tabbip_seq.NEXTVAL INTO :new.bp_cd_bip FROM dual;\n"
                              "  END IF;\n"
                              "END;"));
    EXPECT_TRUE(sent.contains("CREATE TABLE tabhorario (\n  hr_cd_prog varchar(6),\n  hr_hora varchar(5)\n)"));
    ResetGlobals();
}
