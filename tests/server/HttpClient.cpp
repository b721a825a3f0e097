/*
 * Performs blocking GET and POST requests over a single curl handle and gathers the outcome in an
 * HttpResult. Both calls end in perform(), which sets the handle up, runs the transfer and copies
 * out what the handle reports. The handle lives as long as the client, which lets libcurl reuse
 * its connection.
 */
#include "HttpClient.h"

namespace vx::server::test {
namespace {

// libcurl may call this several times for one body, so it appends. Returning any other number than
// the bytes received would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::string escaped(CURL* curl, const std::string& text) {
    char* out = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    std::string result(out);
    curl_free(out);
    return result;
}

}  // namespace

HttpClient::HttpClient() : curl_(curl_easy_init()) {}

HttpClient::~HttpClient() {
    curl_easy_cleanup(curl_);
}

void HttpClient::trust(const std::string& certificatePem) {
    trusted_ = certificatePem;
}

HttpResult HttpClient::get(const std::string& url) {
    return perform(url, nullptr);
}

HttpResult HttpClient::post(const std::string& url, const FormFields& fields) {
    const std::string body = encodeFields(fields);
    return perform(url, &body);
}

HttpResult HttpClient::perform(const std::string& url, const std::string* body) {
    HttpResult result;
    // Options stay on the handle between calls, so the URL, body target and method are set each
    // time; the previous result.body no longer belongs to this call.
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // Keeps libcurl from folding "/../" and "/./" before the path is sent.
    curl_easy_setopt(curl_, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &result.body);
    if (body) {
        curl_easy_setopt(curl_, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying; the string lives in post() until perform()
        // returns.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    } else {
        // Switches the handle back after an earlier POST.
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    }
    if (!trusted_.empty()) {
        curl_blob blob{trusted_.data(), trusted_.size(), CURL_BLOB_COPY};
        curl_easy_setopt(curl_, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    const CURLcode code = curl_easy_perform(curl_);
    if (code != CURLE_OK) {
        // A failed transfer leaves status at 0, with the reason in error.
        result.error = curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &result.status);
    long opened = 0;
    // Counts the connections opened by this transfer alone, 0 when one was reused, hence the
    // running sum.
    curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &opened);
    connections_ += opened;
    const char* type = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &type);
    if (type) result.contentType = type;
    const char* location = nullptr;
    // The target libcurl would go to if it followed redirects; null when there is none.
    curl_easy_getinfo(curl_, CURLINFO_REDIRECT_URL, &location);
    if (location) result.location = location;
    return result;
}

std::string encodeFields(const FormFields& fields) {
    CURL* curl = curl_easy_init();
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += escaped(curl, name) + "=" + escaped(curl, value);
    }
    curl_easy_cleanup(curl);
    return body;
}

}  // namespace vx::server::test
