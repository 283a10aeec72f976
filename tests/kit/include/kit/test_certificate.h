// Certificates for 127.0.0.1 made in memory, for tests that need a TLS server: a self-signed one,
// or one issued by a test certificate authority, which clients can be told to trust.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace kit {

// A CA certificate and key (each with a name of its own), which issues TestCertificates.
class TestCertificateAuthority {
 public:
  TestCertificateAuthority();
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }
  // The CA certificate in PEM, for clients told to trust it.
  std::string pem() const;

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
};

class TestCertificate {
 public:
  // Self-signed.
  TestCertificate();
  // Issued by the authority.
  explicit TestCertificate(const TestCertificateAuthority& issuer);
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }
  // The certificate in PEM, for clients told to trust it.
  std::string pem() const;

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
};

}  // namespace kit
