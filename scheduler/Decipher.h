#pragma once
// Deciphering received packages that arrived enciphered. The cipher is an outside
// library's: libvexor.so, loaded at run time from the program folder only (never from the
// system's search path), whose
//   int32_t DecriptBuffer(const char* in, const char* key, int32_t length, char* out)
// leaves in `out` as many deciphered bytes as `in` holds. The key is the DECIPHERKEY
// setting of instalacao.ini, stored scrambled and never logged; without it, or without
// the library or its symbol, deciphering is unavailable: a processing-log line says so and
// the file is not deciphered.

#include <QString>

// The library's file name in the program folder.
inline constexpr const char* kDecipherLibrary = "libvexor.so";

// For a file of INBOX: true when it already was a plain zip package (its first bytes
// "PK"), or its deciphered copy now stands in its place in INBOX (written in TEMP,
// flushed, then put in place of the received file by one rename); false when deciphering
// is unavailable or the copy could not be put in place. A file that cannot be read or
// written raises AppError (the caller's error path).
bool DecipherReceivedFile(const QString& fileName);
