/*
 * Generates a P-256 key pair and an X.509 certificate signed with that same key, all in memory,
 * and returns both as PEM text. Each OpenSSL object belongs to a unique_ptr with the matching free
 * function, so when `require()` throws midway, what was built so far is released. The subject is
 * set before it is copied as issuer, and fields and extensions come before signing, because the
 * signature covers them.
 */
#include "server/SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace vx::server {
namespace {

template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* pointer) const {
        Free(pointer);
    }
};

using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}

// Copies the bytes out: `data` points into the BIO's own buffer, which goes away with the BIO.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here, as it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so `extension` still frees its own object; -1 appends.
    require(X509_add_ext(cert, extension.get(), -1) == 1, "add extension");
}

}  // namespace

CertificatePair makeSelfSignedCertificate(int days) {
    KeyPtr key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation");

    CertPtr cert(X509_new());
    require(cert != nullptr, "certificate");
    // The version field counts from zero: 2 means X.509 v3, which extensions need.
    require(X509_set_version(cert.get(), 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting a minute in the past tolerates a client clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(days) * 24 * 3600);
    require(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    require(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    // X509_sign returns the signature's size, not 1, on success.
    require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    require(certBio && keyBio, "memory");
    require(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
    // Without a cipher the key is written unencrypted.
    require(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    return {bioText(certBio.get()), bioText(keyBio.get())};
}

}  // namespace vx::server
