/*
 * Makes RSA keys and X.509 certificates for tests: a signing authority, and loopback leaf
 * certificates that are self-signed or issued by that authority. MakeCertificate fills in version,
 * serial, validity, subject and extensions, then signs with SHA-256. Each class owns its key and
 * certificate and frees both on destruction, and pem renders the certificate as PEM text.
 */
#include "kit/test_certificate.h"

#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace kit {
namespace {

// Setting the issuer and subject in the context lets the extension text refer to them.
// X509_add_ext stores its own copy, so the extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("cannot make a certificate extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for key, signed by issuerKey; a null issuer makes it self-signed.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, bool authority, X509* issuer, EVP_PKEY* issuerKey) {
  // A process-wide counter gives each certificate a distinct serial, and being atomic keeps it
  // distinct across test threads.
  static std::atomic<long> serial{1};
  X509* certificate = X509_new();
  if (!certificate) throw std::runtime_error("cannot make a test certificate");
  // The value 2 means X.509 v3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
  // Validity starts an hour back to allow for clock skew and lasts 24 hours.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A self-signed certificate names its own subject as issuer.
  X509* signer = issuer ? issuer : certificate;
  X509_set_issuer_name(certificate, X509_get_subject_name(signer));
  if (authority) {
    AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1");
  }
  // With no issuer key the certificate signs itself with its own key. On failure the certificate
  // is freed before throwing.
  if (X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256()) == 0) {
    X509_free(certificate);
    throw std::runtime_error("cannot sign the test certificate");
  }
  return certificate;
}

EVP_PKEY* MakeKey() {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  if (!key) throw std::runtime_error("cannot make a test key");
  return key;
}

std::string Pem(X509* certificate) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(bio.get(), certificate);
  char* data = nullptr;
  long length = BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);
  return std::string(data, static_cast<size_t>(length));
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() : key_(MakeKey()) {
  static std::atomic<int> count{0};
  // A numbered common name keeps the authorities made in one process apart.
  const std::string name = "kit test CA " + std::to_string(++count);
  certificate_ = MakeCertificate(key_, name.c_str(), true, nullptr, nullptr);
}

TestCertificateAuthority::~TestCertificateAuthority() {
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

std::string TestCertificateAuthority::pem() const { return Pem(certificate_); }

TestCertificate::TestCertificate() : key_(MakeKey()) {
  certificate_ = MakeCertificate(key_, "127.0.0.1", false, nullptr, nullptr);
}

TestCertificate::TestCertificate(const TestCertificateAuthority& issuer) : key_(MakeKey()) {
  certificate_ = MakeCertificate(key_, "127.0.0.1", false, issuer.certificate(), issuer.key());
}

TestCertificate::~TestCertificate() {
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

std::string TestCertificate::pem() const { return Pem(certificate_); }

}  // namespace kit
