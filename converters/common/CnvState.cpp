/*
 * Holds the run's shared texts and tracks the running routine's name through nested scopes.
 */
#include "CnvState.h"

#include <exception>

namespace cnv {

QString CurrentRoutine;
QString PreviousRoutine;
QString DocNumberWidth;
QString OutputFolder;
QString AutoMarker;

void ResetCnvState() {
    CurrentRoutine.clear();
    PreviousRoutine.clear();
    DocNumberWidth.clear();
    OutputFolder.clear();
    AutoMarker.clear();
}

RoutineScope::RoutineScope(const QString& name) : uncaught_(std::uncaught_exceptions()) {
    PreviousRoutine = CurrentRoutine;
    CurrentRoutine = name;
}

RoutineScope::~RoutineScope() {
    // A higher count than on entry means an exception is leaving this scope, so the name stays.
    // With A calling B calling C, the name is still B after B returns.
    if (std::uncaught_exceptions() == uncaught_) CurrentRoutine = PreviousRoutine;
}

} // namespace cnv
