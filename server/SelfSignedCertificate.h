#pragma once
// A throw-away certificate for local TLS: the embedded server's listener and its tests. The
// client trusts exactly this certificate (for example with libcurl's CA blob), so TLS stays
// verified without any file on disk.
#include <string>

namespace vx::server {

struct CertificatePair {
    std::string certificatePem;
    std::string privateKeyPem;
};

// An ECDSA P-256 certificate for "localhost" and 127.0.0.1, valid from now for `days`.
// Throws std::runtime_error when OpenSSL fails.
CertificatePair makeSelfSignedCertificate(int days = 2);

}  // namespace vx::server
