#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <string>

#include "support/crypto/crypto_settings.h"
#include "support/crypto/rsa_cipher.h"
#include "support/text/base64.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kModulusBytes = 256;

// Made with `openssl pkeyutl -encrypt` and the built-in public key.
const char kKnownCipher[] =
    "bI6brYL+MRjrbya3vuA5nxb1ElGTmgBPoYA1KbngmSHtJj+71SbaUxmObQx0O+jOxrMQKILXVNoFux6G5pDGIQ52IiJWRn9Cc7v4DkISyA8y"
    "fSpSkwf8XGdX04XY5wmeK1A6w02QZ8LEg9XuGvAYj6gO23at6ormeOftDRcquJsu2mWZFUWj159LdYdvWJ47c+epzJVoenXbNVRHssF+tR4r"
    "9yJ2A1R42lZiNiUZFxP8exC3QTFHE6akn+ZEyS5gFKjk0CQlTqzAOnWcxgph6fpks4ilOYJ84tUlXJuJo9f/n1vX2NnP7toEKb/VAFmyWUfF"
    "WyjbRB/pG2zkVcAiqg==";

// The built-in key pair written in the other PEM forms the helpers read.
std::string Reencode(const char* structure, int selection, bool pkcs8Private) {
  BIO* in = BIO_new_mem_buf(kDefaultRsaPrivateKeyPem, -1);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
  BIO_free(in);
  BIO* out = BIO_new(BIO_s_mem());
  if (pkcs8Private) {
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  } else {
    OSSL_ENCODER_CTX* encoder = OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr);
    OSSL_ENCODER_to_bio(encoder, out);
    OSSL_ENCODER_CTX_free(encoder);
  }
  char* data = nullptr;
  long length = BIO_get_mem_data(out, &data);
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(out);
  EVP_PKEY_free(key);
  return pem;
}

TEST(RsaKeys, BuiltInKeysHaveTheirForm) {
  const std::string& publicKey = DefaultRsaPublicKey();
  EXPECT_EQ(publicKey.size(), 450u);
  EXPECT_EQ(publicKey.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
  EXPECT_EQ(publicKey.substr(publicKey.size() - 24), "-----END PUBLIC KEY-----");
  const std::string& privateKey = DefaultRsaPrivateKey();
  EXPECT_EQ(privateKey.size(), 1674u);
  EXPECT_EQ(privateKey.rfind("-----BEGIN RSA PRIVATE KEY-----\n", 0), 0u);
}

TEST(Rsa, KnownCiphertextDecrypts) {
  std::string cipher = Base64().Decode(kKnownCipher);
  ASSERT_EQ(cipher.size(), 256u);
  EXPECT_EQ(RsaPrivateDecrypt(cipher, DefaultRsaPrivateKey()), "hello launcher");
  EXPECT_EQ(RsaPrivateDecrypt(cipher, Reencode(nullptr, 0, true)), "hello launcher");
}

TEST(Rsa, RoundTripThroughEveryKeyForm) {
  std::string pkcs1Public = Reencode("type-specific", EVP_PKEY_PUBLIC_KEY, false);
  ASSERT_NE(pkcs1Public.find("-----BEGIN RSA PUBLIC KEY-----"), std::string::npos);
  for (const std::string& publicKey : {std::string(), DefaultRsaPublicKey(), pkcs1Public}) {
    int length = -1;
    std::string cipher = RsaPublicEncrypt("secret", &length, publicKey);
    EXPECT_EQ(length, kModulusBytes);
    EXPECT_EQ(cipher.size(), static_cast<std::size_t>(kModulusBytes));
    EXPECT_EQ(RsaPrivateDecrypt(cipher, DefaultRsaPrivateKey()), "secret");
  }
}

TEST(Rsa, ChunkedRoundTrips) {
  struct Case {
    std::size_t length;
    int blocks;
  } cases[] = {{0, 1}, {1, 1}, {245, 2}, {246, 2}, {600, 3}};
  for (const auto& c : cases) {
    std::string plain(c.length, 'p');
    int length = 0;
    std::string cipher = RsaPublicEncryptChunked(plain, &length, "");
    EXPECT_EQ(length, c.blocks * kModulusBytes) << c.length;
    EXPECT_EQ(cipher.size(), static_cast<std::size_t>(length));
    EXPECT_EQ(RsaPrivateDecryptChunked(cipher, DefaultRsaPrivateKey()), plain) << c.length;
    int added = 1000;
    EXPECT_EQ(RsaPublicEncryptChunkedAdd(plain, &added, "").size(), static_cast<std::size_t>(c.blocks * kModulusBytes));
    EXPECT_EQ(added, 1000 + c.blocks * kModulusBytes);
  }
}

TEST(Rsa, FailuresGiveEmptyResults) {
  int length = 7;
  EXPECT_EQ(RsaPublicEncrypt("x", &length, "not a key"), "");
  EXPECT_EQ(RsaPublicEncrypt(std::string(246, 'x'), &length, ""), "");  // above k - 11
  EXPECT_EQ(length, 7);
  EXPECT_EQ(RsaPublicEncryptChunked("x", &length, "-----BEGIN RSA PUBLIC KEY-----\nxx\n"), "");
  EXPECT_EQ(length, 7);
  EXPECT_EQ(RsaPrivateDecrypt(std::string(256, 'c'), DefaultRsaPrivateKey()), "");
  EXPECT_EQ(RsaPrivateDecrypt(std::string(300, 'c'), DefaultRsaPrivateKey()), "");
  EXPECT_EQ(RsaPrivateDecrypt("x", ""), "");
  EXPECT_EQ(RsaPrivateDecryptChunked("x", "garbage"), "");
  EXPECT_EQ(RsaPrivateDecrypt("x", DefaultRsaPublicKey()), "");  // a public key cannot decrypt
}

}  // namespace
}  // namespace GAMELAUNCHER
