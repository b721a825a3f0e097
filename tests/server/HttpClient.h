#pragma once
// A small blocking HTTP client for the server tests (libcurl easy interface). One client keeps
// one connection alive across calls, as the game's clients do.
#include "server/FormFields.h"

#include <curl/curl.h>

#include <string>

namespace vx::server::test {

struct HttpResult {
    long status = 0;
    std::string body;
    std::string contentType;
    std::string location;
    std::string error;  // libcurl's message when the transfer failed
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult get(const std::string& url);
    HttpResult post(const std::string& url, const FormFields& fields);
    // Trust exactly this PEM certificate for https URLs (verification stays on).
    void trust(const std::string& certificatePem);
    long connectionsOpened() const { return connections_; }

private:
    HttpResult perform(const std::string& url, const std::string* body);

    CURL* curl_;
    std::string trusted_;
    long connections_ = 0;
};

// The form body the way the game sends it.
std::string encodeFields(const FormFields& fields);

}  // namespace vx::server::test
