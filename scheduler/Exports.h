#pragma once
// The export operations of a full-edition programme run, on the operation that
// CurrentOperationCursor stands on (neither routine moves it), and the check of the
// automatic export's error file at the end of the run.
//
// Exporta starts the converter (or, when the converter's name holds "KVLSEG" in any
// letter case, the ERP bridge) that oe_exp_conversor names; RunAutomaticExport starts
// P_cnvZiba_Auto.exe, a program outside the suite. Each removes ok_exp.txt and
// err_exp.txt, starts the program (RunAndWatch: no shell, no time limit, the program
// folder as working folder), waits for its end, writes the result files' trimmed lines to
// the processing log and reports an err_exp.txt through ReportError ("Erro na exportação.
// Erro:" + its last line).
//
// The program is a bare file name in the program folder (FindProgram, RunAndWatch.h),
// found with or without ".exe" and without regard to letter case; a name with a folder,
// "..", a quote or a control character is refused. Programs get argument vectors, never a command text:
//   converter  one argument, the eleven fields joined by TAB: kind, start date (today
//              less 60 days), end date (today), selection, output folder, "", "", "1",
//              "AUTO", " ", width;
//   bridge     two arguments: the nine fields joined by ";" (kind, start, end, selection,
//              output folder, "", "", "1", "AUTO") and the width;
//   automatic  one argument, the nine fields joined by TAB: "1", start, end, "TODOS", " ",
//              "", "", "1", width.
// A field holding a TAB, CR, LF or double quote (or, for the bridge, a ";") would change
// what the program reads and takes the error path. Every failure (no program, a bad
// name or field, a start that fails, a result file that cannot be read) is reported as
// "Erro ao exportar dados. Erro: <number>-<text>"; the final "finalizada" line is then
// not written.

#include <QDate>
#include <QString>
#include <QStringList>

void Exporta();
void RunAutomaticExport();

// The automatic export's error file: an err.txt of the program folder becomes one error
// report with alert mail ("Ocorreu um erro na exportação de dados." and its trimmed lines,
// each followed by CR LF; an empty file reports the first line alone), and is deleted.
void VerExisteErrexp();

// The arguments the export of the current operation's columns gives on the date.
struct ExportColumns {
    QString converter;    // oe_exp_conversor
    QString group;        // oe_exp_cd_grupo_cli
    QString folder;       // oe_exp_dir_destino
    QString all;          // oe_exp_todos
    QString width;        // oe_qte_pos_numero
};
bool IsBridge(const QString& converter);
// Raises AppError (5) when a field holds a character that would change the arguments.
QStringList ExportArguments(const ExportColumns& columns, const QDate& today);
QStringList AutoExportArguments(const QString& width, const QDate& today);
