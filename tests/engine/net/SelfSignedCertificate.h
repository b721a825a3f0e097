#pragma once
// A throw-away TLS identity for 127.0.0.1 and localhost, made with OpenSSL at test time so no
// key material lives in the repository.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>

namespace vx::test {

struct SelfSignedCertificate {
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertFree {
        void operator()(X509* cert) const { X509_free(cert); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, CertFree> certificate;

    static SelfSignedCertificate make();
    void writeCertificatePem(const std::filesystem::path& file) const;
};

}  // namespace vx::test
