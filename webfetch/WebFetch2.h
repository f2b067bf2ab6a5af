#pragma once
/*
 * WebFetch2: fetches one URL over HTTP into a buffer of the library's own, from which the
 * caller copies it out. Callers load libWebFetch2.so by name at run time (dlopen) and bind
 * the exports by name (dlsym); the function-pointer types below are for them.
 *
 * The C form of the four exports:
 *
 *   HttpReadBuffer (buffer: address of the caller's memory)        -> none
 *     void HttpReadBuffer(char *buffer)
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
 * Use: n = WebFetchBuffer(url, 0, 0, 1000); then HttpReadBuffer(p) with p pointing at
 * n + 1 bytes: the answer lands in p[1] .. p[n]; p[0] is left as it was and no
 * terminating zero is written. A failed fetch gives n = 0 and copies nothing.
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
WEBFETCH2_API int32_t WebFetchBuffer(const char* url, int32_t dial, int32_t threaded,
                                     int32_t waitTenths);
WEBFETCH2_API void WebFetchEnableLog(const char* fileName);
WEBFETCH2_API void WebFetchDisableLog(void);

typedef void (*HttpReadBufferProc)(char* buffer);
typedef int32_t (*WebFetchBufferProc)(const char* url, int32_t dial, int32_t threaded,
                                      int32_t waitTenths);
typedef void (*WebFetchEnableLogProc)(const char* fileName);
typedef void (*WebFetchDisableLogProc)(void);

#ifdef __cplusplus
}
#endif
