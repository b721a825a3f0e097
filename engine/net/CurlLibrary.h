#pragma once
// libcurl, loaded when the first transfer needs it rather than by the program's loader: the
// library and the two dozen it brings (TLS, compression, name and directory services) then
// cost nothing on the way to main(), nor at all in a run that never goes online. One table of
// the entry points engine/net uses, filled once per process. Internal to engine/net: no public
// header includes it.
#include <curl/curl.h>

namespace vx {

struct CurlLibrary {
    const char* (*easyStrerror)(CURLcode code);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    void (*easyCleanup)(CURL* easy);
    CURLM* (*multiInit)();
    CURLMcode (*multiSetopt)(CURLM* multi, CURLMoption option, ...);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
    CURLMcode (*multiCleanup)(CURLM* multi);
};

// Starts loading libcurl on its own thread unless a load has started already.
void loadCurlAhead();

// The loaded and initialised library, waiting for the load first if it is still running.
// Throws std::runtime_error when libcurl cannot be loaded or initialised.
const CurlLibrary& curl();

}  // namespace vx
