#pragma once
// The run state of a converter, set by the frame and read by the main routines, and the
// routine-name bookkeeping whose name the error line of err_exp.txt shows.

#include <QString>

namespace cnv {

// Name of the running routine, and the caller's name that a routine saved on entry.
extern QString CurrentRoutine;
extern QString PreviousRoutine;
// Field 10 of the command line, or field 9 when field 10 is empty.
extern QString DocNumberWidth;
// The document builds' output folder ("/" form, ending with "/" once set up).
extern QString OutputFolder;
// Field 8 as received; "AUTO" marks the scheduler's automatic run.
extern QString AutoMarker;

void ResetCnvState();

// On entry: PreviousRoutine = CurrentRoutine, CurrentRoutine = name; on normal exit
// CurrentRoutine = PreviousRoutine (one saved level, as the converters have always kept
// it). When the routine is left by an error, the failing routine's name stays in
// CurrentRoutine for the error line.
class RoutineScope {
public:
    explicit RoutineScope(const QString& name);
    ~RoutineScope();
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;

private:
    int uncaught_;
};

} // namespace cnv
