/*
 * Makes an EC key and a certificate signed with that same key through OpenSSL, and can write the
 * certificate, without the key, to a PEM file. Steps that are checked throw std::runtime_error on
 * failure.
 */
#include "SelfSignedCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace vx::test {
namespace {

constexpr long kValidSeconds = 24 * 3600;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject, as it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // Adds a copy, so the extension made here still has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::make() {
    SelfSignedCertificate result;
    // An EC key is made in microseconds, unlike RSA.
    result.key.reset(EVP_EC_gen("P-256"));
    check(result.key != nullptr, "key");
    result.certificate.reset(X509_new());
    X509* cert = result.certificate.get();
    check(cert != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, the first with extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds);
    X509_set_pubkey(cert, result.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last, because the signature covers the fields and extensions set above.
    check(X509_sign(cert, result.key.get(), EVP_sha256()) > 0, "signature");
    return result;
}

void SelfSignedCertificate::writeCertificatePem(const std::filesystem::path& file) const {
    FILE* out = std::fopen(file.c_str(), "wb");
    check(out != nullptr, "open pem file");
    const bool written = PEM_write_X509(out, certificate.get()) == 1;
    // fclose runs even after a failed write, so the file is released, and its result counts
    // because buffered data may fail only then.
    check(std::fclose(out) == 0 && written, "write pem file");
}

}  // namespace vx::test
