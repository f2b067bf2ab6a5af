#pragma once
// How the suite's programs call WebFetch2: the library is loaded by name from a folder at
// the first call and stays loaded for the life of the process; the answer is copied out
// with the bounded export, so an answer of any length arrives whole and nothing is written
// past the buffer.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace webfetch {

// The library file as the programs find it in their folder.
inline constexpr const char* kLibraryFileName = "libWebFetch2.so";

// The library could not be loaded, or lacks one of the exports the call needs.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FetchMode {
    bool dial = false;
    bool threaded = false;       // the threaded mode, which gives up after waitTenths
    int32_t waitTenths = 1000;   // tenths of a second; counts only when threaded
};

// Fetches the URL through the library in `folder` and returns the answer's bytes: in the
// text mode every line ended by CR LF, in the threaded mode as they came. A failed fetch
// gives an empty answer (the library reports no error). Throws LibraryError when the
// library or an export cannot be found; calls from several threads take turns.
std::string FetchThroughLibrary(const std::string& folder, const std::string& url,
                                const FetchMode& mode = {});

} // namespace webfetch
