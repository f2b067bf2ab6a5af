#pragma once
// The two PDF summaries of the report window: by branch (CriaRelFi) and of the repeated
// documents (CriaRelRep). Each writes its PHP variable file into the folder phprpt beside
// the program (vars.php, varsrep.php: PHP source, Windows-1252, CR LF), runs the site's
// script of that folder (gera_rel_fi.php, gera_rel_rep.php) with the PHP command-line
// interpreter of the system (Debian's php-cli, in place of php.exe), the script's path as
// its one argument (short open tags on, as the variable files begin "<?") and phprpt as
// its folder, and asks the shell to open the PDF the script
// made there (RelatResuFilial.pdf, RelatResuRep.pdf, found whatever the letter case of
// its name). The PDF of an earlier run is deleted first, so a script that makes none is
// reported rather than the old one shown. Only when the script or the interpreter is
// missing, the window says so and draws the summary itself from the same rows.

#include "Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace reports {

// The value forms of the variable files.
// A company number placed into "@@@.@@@.@@@/@@@@-@@" from the right (blanks left over).
QString CnpjMask(const QString& text);
// A value between double quotes: "\" before each backslash, double quote and dollar
// sign; NUL characters dropped.
QString PhpQuoted(const QString& value);
// "$name" padded to 19, "= ", the quoted value, ";".
QString PhpAssignment(const QString& name, const QString& value);

// One variable file: deleted, created, written line by line and closed on every path.
// A line is written as Windows-1252 with CR LF; a failure raises NumberedError.
class VarsFile {
public:
    explicit VarsFile(const QString& path);
    ~VarsFile();
    VarsFile(const VarsFile&) = delete;
    VarsFile& operator=(const VarsFile&) = delete;
    void Line(const QString& text);
    void Close();

private:
    struct Impl;
    Impl* d_;
};

struct SummaryInput {
    QDate start;
    QDate end;
    bool byShipment = true;  // av_dt_Emb, else av_data_emissao
    bool limited = false;
    QString user;
};

// The summary by branch of the insured parties whose sg_cgc_seguradora starts with
// companyRoot (its first nine characters; empty for all). True when the PDF was made
// and handed to the shell; every outcome is shown.
bool CriaRelFi(db::Connection& cn, const SummaryInput& in, const QString& companyRoot, QWidget* owner = nullptr);
// The repeated-documents summary of the period.
bool CriaRelRep(db::Connection& cn, const SummaryInput& in, QWidget* owner = nullptr);

// phprpt under the program folder, and the files the two summaries leave there.
QString PhpReportFolder();

inline const QString kNoBranchRows = QStringLiteral("Sem Registros para esta  seleção.");
inline const QString kNoRepeatedRows = QStringLiteral("Sem Registros para esta seleção.");
// %1: the script's path.
inline const QString kNoSummaryScript =
    QStringLiteral("Script do relatório não encontrado: %1. O resumo será gerado pelo próprio Mervan.");
inline const QString kNoPhpInterpreter =
    QStringLiteral("Interpretador PHP não encontrado (pacote php-cli). O resumo será gerado pelo próprio Mervan.");
// The PHP command-line interpreter of the system (empty when there is none).
QString PhpInterpreter();

} // namespace reports
