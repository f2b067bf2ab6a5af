#pragma once
// The full edition's endorsement import at the end of a connection operation: it checks
// that RecAv holds anything, announces how many files wait, hands the folder to
// SendToTable pattern by pattern (avt*.*, avc*.*, AVI*.*; none once the stop flag is
// set) and raises one alert when any file failed. Per-file outcomes are SendToTable's.

// No arguments, no result; errors are logged and bulletined here, never raised.
void ImportaAVCNX();
