#pragma once
/*
 * WebFetch2: fetches one URL over HTTP into a buffer of the library's own, from which the
 * caller copies it out. Callers load libWebFetch2.so by name at run time (dlopen) and bind
 * the exports by name (dlsym); the function-pointer types below are for them.
 *
 * The C form of the exports:
 *
 *   HttpReadBuffer (buffer: address of the caller's memory)        -> none
 *     void HttpReadBuffer(char *buffer)
 *   HttpReadBufferSize (buffer: address of the caller's memory; size: how many bytes it
 *                       holds, 32-bit signed)                       -> 32-bit signed
 *     int32_t HttpReadBufferSize(char *buffer, int32_t size)
 *   WebFetchBuffer (url: zero-terminated 8-bit text; dial, threaded: 32-bit values whose
 *                   low byte is the flag; waitTenths: 32-bit signed) -> 32-bit signed
 *     int32_t WebFetchBuffer(const char *url, int32_t dial, int32_t threaded,
 *                            int32_t waitTenths)
 *   WebFetchEnableLog (fileName: zero-terminated 8-bit text, or null) -> none
 *     void WebFetchEnableLog(const char *fileName)
 *   WebFetchDisableLog ()                                           -> none
 *     void WebFetchDisableLog(void)
 *
 * Texts are 8-bit bytes passed through as they are (the suite's are Windows-1252). The
 * exports use the platform's C calling convention and are found by name only (an ELF
 * library has no ordinals). Every other symbol of the library is hidden.
 *
 * WebFetchBuffer fetches and returns the answer's length n (0 for a failed fetch). The
 * text mode (threaded 0) ends every line with CR LF and writes the bytes as received to
 * "debug-buffer.dat" in the library's folder; the threaded mode keeps the bytes as they
 * are and gives up after waitTenths tenths of a second. An answer holds at most
 * 1,073,741,823 bytes as received (twice that in the text mode), so n always fits 32 bits.
 *
 * Copying the answer out, two ways:
 *
 *   HttpReadBufferSize(p, size) -- what the suite's callers use. Copies at most size - 1
 *     bytes of the answer into p[0] .. and a terminating zero after them; never writes
 *     past p[size - 1]; with size 0 or less it writes nothing. It returns n, the whole
 *     answer's length, so a result of size or more tells that the copy was cut. Any
 *     answer, of any length, is safe with any size the caller really has.
 *
 *   HttpReadBuffer(p) -- the older form, kept as it was: the whole answer lands in p[1] ..
 *     p[n]; p[0] is left as it was and no terminating zero is written. The caller must
 *     have n + 1 bytes, and the library cannot check it. It serves exactly the answers
 *     whose length the caller keeps without loss: every answer when n is kept in 32 bits;
 *     only answers of at most 32,767 bytes when it is kept as a 16-bit signed number (a
 *     70,000-byte answer seen as 4,464 overruns the caller's buffer by 65,536 bytes), and
 *     at most 65,535 bytes for 16 bits unsigned. A caller with a narrower length than 32
 *     bits uses HttpReadBufferSize.
 *
 * Both may be called any number of times; each copies the same bytes until the next
 * WebFetchBuffer.
 *
 * The exports are meant for one caller thread making one fetch at a time; calls from
 * several threads are serialised.
 */
#include <stdint.h>

#if defined(WEBFETCH2_BUILDING)
#define WEBFETCH2_API __attribute__((visibility("default")))
#else
#define WEBFETCH2_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

WEBFETCH2_API void HttpReadBuffer(char* buffer);
WEBFETCH2_API int32_t HttpReadBufferSize(char* buffer, int32_t size);
WEBFETCH2_API int32_t WebFetchBuffer(const char* url, int32_t dial, int32_t threaded,
                                     int32_t waitTenths);
WEBFETCH2_API void WebFetchEnableLog(const char* fileName);
WEBFETCH2_API void WebFetchDisableLog(void);

typedef void (*HttpReadBufferProc)(char* buffer);
typedef int32_t (*HttpReadBufferSizeProc)(char* buffer, int32_t size);
typedef int32_t (*WebFetchBufferProc)(const char* url, int32_t dial, int32_t threaded,
                                      int32_t waitTenths);
typedef void (*WebFetchEnableLogProc)(const char* fileName);
typedef void (*WebFetchDisableLogProc)(void);

#ifdef __cplusplus
}
#endif
