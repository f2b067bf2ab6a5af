#pragma once
// The converters' result files in the program folder, Windows-1252 lines ended by CR LF:
// ok_exp.txt (progress and result lines of the report builds) and err_exp.txt (the one
// line of a failed run). Every run deletes both in its opening steps; the scheduler reads
// them after each export.

#include <QString>
#include <exception>

namespace cnv {

inline constexpr const char* kOkFile = "ok_exp.txt";
inline constexpr const char* kErrFile = "err_exp.txt";

// Thrown by FatalExportError once err_exp.txt is written: the run is over. The
// converter's start-up routine catches it and ends the program; nothing else catches it.
struct ExportEnded : std::exception {
    const char* what() const noexcept override { return "export ended"; }
};

// Writes "Erro na exportação. Rotina:" + CurrentRoutine + " . " + detail as the one line
// of err_exp.txt (replacing an earlier one) and throws ExportEnded. A failure to write
// the file ends the run all the same, without the file.
[[noreturn]] void FatalExportError(const QString& detail);

void DeleteResultFiles();
// Appends one line to ok_exp.txt (opened, written and closed at every call).
void AppendOkLine(const QString& line);

// The opening check of every run: today's date in the regional short form must be ten
// characters long and hold "/". Returns the message of a failed check, else empty.
QString RegionalDateProblem();

} // namespace cnv
