/*
 * Checks the err_exp.txt line a fatal export error leaves, the exception that ends the run, the
 * removal of both result files, and the date check under three regional scopes.
 */
#include "CnvState.h"
#include "ResultFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cnv;

TEST(ResultFiles, FatalExportErrorWritesOneWindows1252LineAndEndsTheRun) {
    testsupport::TempAppFolder home;
    // Two older lines stand in the file beforehand, so the comparison with its whole content below
    // proves that the error replaces them and does not append.
    home.Write("err_exp.txt", "older\r\nlines\r\n");
    CurrentRoutine = "GeraSegmento038";
    EXPECT_THROW(FatalExportError("13-Tipos incompatíveis"), ExportEnded);
    EXPECT_EQ(home.Read("err_exp.txt"),
              QByteArray("Erro na exporta\xe7\xe3o. Rotina:GeraSegmento038 . 13-Tipos incompat\xedveis\r\n"));
    home.Write("ok_exp.txt", "x");
    DeleteResultFiles();
    EXPECT_FALSE(QFile::exists(home.File("err_exp.txt")));
    EXPECT_FALSE(QFile::exists(home.File("ok_exp.txt")));
    ResetCnvState();
}

TEST(ResultFiles, RegionalDateCheck) {
    {
        testsupport::RegionalScope pt;
        EXPECT_EQ(RegionalDateProblem(), "");
    }
    {
        testsupport::RegionalScope iso({"yyyy-MM-dd", ',', '.'});
        EXPECT_TRUE(RegionalDateProblem().startsWith("Separador de data inválido."));
    }
    {
        testsupport::RegionalScope shortYear({"dd/MM/yy", ',', '.'});
        EXPECT_TRUE(RegionalDateProblem().startsWith("Formato de data inválido."));
    }
}

