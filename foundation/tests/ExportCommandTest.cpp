/*
 * Checks how converter programs are found in the program folder and how their arguments are built.
 * Each folder test fills a temporary folder with small files and compares names or paths. The last
 * test runs the argument recorder itself, on which tests of started programs can rely.
 */
#include "ExportCommand.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void Executable(const testsupport::TempAppFolder& home, const QString& name, bool executable = true) {
    home.Write(name, "#!/bin/sh\n");
    // setPermissions replaces the whole set, so the permissions already there are read and kept.
    if (executable)
        QFile::setPermissions(home.File(name), QFile::permissions(home.File(name)) | QFileDevice::ExeOwner);
}

} // namespace

TEST(ExportCommand, ListsTheExecutableConvertersOfTheProgramFolderOnly) {
    testsupport::TempAppFolder home;
    for (const char* n : {"P_Cnv-MERVAN-03", "p_cnvkvlseg.EXE", "P_CNV_RptNW", "P_Cnv_Tarvine.exe"})
        Executable(home, n);
    Executable(home, "P_Cnv_old.log");             // another extension
    Executable(home, "P_CnvSemPermissao", false);  // not executable
    Executable(home, "Outro.exe");                 // another name
    QDir(home.Path()).mkpath("P_Cnv_pasta");       // a folder
    QDir(home.Path()).mkpath("bin");
    Executable(home, "bin/P_Cnv-MERVAN-02");        // not directly in the folder

    // The order ignores case: by character codes P_CNV_RptNW would come first, as N is smaller
    // than n.
    EXPECT_EQ(exportcmd::ExportPrograms(),
              (QStringList{"P_Cnv-MERVAN-03", "P_CNV_RptNW", "P_Cnv_Tarvine.exe", "p_cnvkvlseg.EXE"}));
}

TEST(ExportCommand, FindsABareNameInTheProgramFolderWithOrWithoutExe) {
    testsupport::TempAppFolder home;
    Executable(home, "P_Cnv-MERVAN-03");
    Executable(home, "P_CnvKVLSEG.exe");
    Executable(home, "P_Cnv_RptNW", false);
    struct Case {
        const char* name;
        const char* file;  // empty: none
    } cases[] = {
        {"P_Cnv-MERVAN-03", "P_Cnv-MERVAN-03"}, {"P_Cnv-MERVAN-03.exe", "P_Cnv-MERVAN-03"},
        {"p_cnv-mervan-03.EXE", "P_Cnv-MERVAN-03"}, {"P_CnvKVLSEG.exe", "P_CnvKVLSEG.exe"},
        {"P_CnvKVLSEG", "P_CnvKVLSEG.exe"}, {"../P_Cnv-MERVAN-03", ""}, {"/bin/sh", ""}, {"", ""},
        {"P_Cnv_RptNW", ""}, {"\"P_Cnv-MERVAN-03\"", ""}, {"C:P_Cnv-MERVAN-03", ""},
    };
    for (const Case& c : cases) {
        // Case and a final .exe may differ from the file, and the path found has the file's own
        // spelling. Names with a folder, drive or quotes find nothing.
        const auto found = exportcmd::ProgramInFolder(c.name);
        if (*c.file) EXPECT_EQ(found.value_or("-"), home.File(c.file)) << c.name;
        else EXPECT_FALSE(found) << c.name;
    }
}

TEST(ExportCommand, JoinsTheFieldsAndFindsTheOneThatWouldShiftThem) {
    EXPECT_TRUE(exportcmd::IsBridgeProgram("p_cnvkvlseg.exe"));
    EXPECT_FALSE(exportcmd::IsBridgeProgram("P_Cnv-MERVAN-03"));
    // Empty fields keep their place between the separators, since the receiver can tell fields
    // apart only by position.
    EXPECT_EQ(exportcmd::ConverterArguments({"1", "a b", "", "c"}), QStringList{"1\ta b\t\tc"});
    EXPECT_EQ(exportcmd::BridgeArguments({"1", "", "x y"}, "9"), (QStringList{"1;;x y", "9"}));

    // The result is the index of the field that holds a separator, or -1. "a;b" is harmless
    // between tabs but gives 1 for the bridge, whose fields are joined by semicolons. Line breaks
    // count too, U+0085 among them.
    struct Case {
        QStringList fields;
        bool bridge;
        int expected;
    } cases[] = {
        {{"1", "C:\\saida", "x"}, false, -1},  {{"1", "a;b"}, false, -1},     {{"1", "a;b"}, true, 1},
        {{"1", "a\tb"}, false, 1},            {{"a\nb", "x"}, true, 0},      {{"", "", "a\rb"}, false, 2},
        {{"1", QString(QChar(0x85))}, false, 1}, {{"ação", "\"quoted\""}, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportcmd::FieldThatShifts(c.fields, c.bridge), c.expected) << c.fields.join('|').toStdString();
}

TEST(ExportCommand, TheStandInRecordsItsArgumentVector) {
    testsupport::TempAppFolder home;
    testsupport::WriteArgumentRecorder(home.File("P_CnvTarvine.exe"));
    // Without a run there is no record, so an empty optional means the program was not started.
    EXPECT_FALSE(testsupport::StandInArguments(home.File("P_CnvTarvine.exe")));
    ASSERT_EQ(QProcess::execute(home.File("P_CnvTarvine.exe"), {"a\tb c", "", "d;e"}), 0);
    EXPECT_EQ(testsupport::StandInArguments(home.File("P_CnvTarvine.exe")).value_or(QStringList{"-"}),
              (QStringList{"a\tb c", "", "d;e"}));
}
