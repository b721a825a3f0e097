#pragma once
// The plain-text reply of each endpoint, made from the app's content.
#include "server/AppContent.h"
#include "server/Endpoints.h"
#include "server/FormFields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::server {

struct EndpointRequest {
    Endpoint endpoint;
    const AppContent& content;
    const FormFields& fields;
    std::string_view query;    // decoded text after "?"
    std::string_view baseUrl;  // scheme and host of this request, such as "http://127.0.0.1:8080"
    std::uint64_t turn = 0;    // how many requests of this kind came before: rotates lists
};

std::string endpointReply(const EndpointRequest& request);

// The clicked item a redirect asks about: its picture or page name without a picture
// extension and without "_landscape", so "com.a_landscape.jpg" and "com.a.png" both name "com.a".
std::string redirectItem(std::string_view query, const FormFields& fields);

}  // namespace vx::server
