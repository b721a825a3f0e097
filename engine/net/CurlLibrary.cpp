#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <future>
#include <stdexcept>
#include <string>

namespace vx {
namespace {

// The name the runtime linker knows libcurl's ABI by; it has not changed since libcurl 7.16.
constexpr const char* kLibraryName = "libcurl.so.4";

template <class Entry>
void resolve(void* library, const char* name, Entry& entry) {
    void* symbol = dlsym(library, name);
    if (!symbol) throw std::runtime_error(std::string("libcurl has no ") + name);
    entry = reinterpret_cast<Entry>(symbol);
}

// libcurl stays loaded and initialised until the process ends: undoing curl_global_init is
// not safe while another client might still run.
CurlLibrary load() {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("cannot load libcurl: ") + dlerror());
    CURLcode (*globalInit)(long flags) = nullptr;
    resolve(library, "curl_global_init", globalInit);
    CurlLibrary curl{};
    resolve(library, "curl_easy_strerror", curl.easyStrerror);
    resolve(library, "curl_easy_init", curl.easyInit);
    resolve(library, "curl_easy_setopt", curl.easySetopt);
    resolve(library, "curl_easy_getinfo", curl.easyGetinfo);
    resolve(library, "curl_easy_cleanup", curl.easyCleanup);
    resolve(library, "curl_multi_init", curl.multiInit);
    resolve(library, "curl_multi_setopt", curl.multiSetopt);
    resolve(library, "curl_multi_add_handle", curl.multiAddHandle);
    resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle);
    resolve(library, "curl_multi_perform", curl.multiPerform);
    resolve(library, "curl_multi_poll", curl.multiPoll);
    resolve(library, "curl_multi_info_read", curl.multiInfoRead);
    resolve(library, "curl_multi_cleanup", curl.multiCleanup);
    const CURLcode result = globalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw std::runtime_error(std::string("curl_global_init: ") + curl.easyStrerror(result));
    return curl;
}

// The one load of the process, started by whichever of loadCurlAhead() and curl() comes first.
const std::shared_future<CurlLibrary>& loading() {
    static const std::shared_future<CurlLibrary> future = std::async(std::launch::async, load).share();
    return future;
}

}  // namespace

void loadCurlAhead() { loading(); }

const CurlLibrary& curl() {
    static const CurlLibrary& library = loading().get();
    return library;
}

}  // namespace vx
