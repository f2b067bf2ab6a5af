#include "WebFetchClient.h"

#include "WebFetch2.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace webfetch {
namespace {

struct Library {
    WebFetchBufferProc fetch = nullptr;
    HttpReadBufferSizeProc read = nullptr;
};

std::mutex gMutex;
std::map<std::string, Library> gLoaded;  // by the library's path; never unloaded

template <typename Proc>
Proc Bind(void* handle, const char* name, const std::string& path) {
    if (auto* symbol = dlsym(handle, name)) return reinterpret_cast<Proc>(symbol);
    throw LibraryError(std::string("export ") + name + " not found in " + path);
}

const Library& Load(const std::string& folder) {
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kLibraryFileName;
    if (const auto it = gLoaded.find(path); it != gLoaded.end()) return it->second;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw LibraryError("cannot load " + path + (why ? std::string(": ") + why : ""));
    }
    Library library;
    try {
        library.fetch = Bind<WebFetchBufferProc>(handle, "WebFetchBuffer", path);
        library.read = Bind<HttpReadBufferSizeProc>(handle, "HttpReadBufferSize", path);
    } catch (...) {
        dlclose(handle);
        throw;
    }
    return gLoaded.emplace(path, library).first->second;
}

} // namespace

std::string FetchThroughLibrary(const std::string& folder, const std::string& url,
                                const FetchMode& mode) {
    std::lock_guard lock(gMutex);
    const Library& library = Load(folder);
    const int32_t length = library.fetch(url.c_str(), mode.dial ? 1 : 0, mode.threaded ? 1 : 0,
                                         mode.waitTenths);
    if (length <= 0) return {};
    // One byte more for the terminating zero the bounded copy writes.
    std::string answer(static_cast<std::size_t>(length) + 1, '\0');
    const int32_t whole = library.read(answer.data(), length + 1);
    answer.resize(static_cast<std::size_t>(std::clamp(whole, 0, length)));
    return answer;
}

} // namespace webfetch
