// A self-signed certificate for 127.0.0.1 made in memory, for tests that need a TLS server.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace kit {

class TestCertificate {
 public:
  TestCertificate();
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
