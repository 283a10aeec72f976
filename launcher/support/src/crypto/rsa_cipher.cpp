/*
 * Does RSA encryption and decryption with PKCS#1 v1.5 padding through OpenSSL, with keys read from
 * PEM text. An empty public-key text means the built-in key, and a key of a type other than RSA is
 * refused. Transform runs one operation. The chunked functions split the input into pieces that
 * fit one operation each and join the results. An unreadable key gives an empty string.
 */
#include "support/crypto/rsa_cipher.h"

#include <openssl/bio.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

#include "support/crypto/crypto_settings.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kPkcs1Overhead = 11;
constexpr char kPkcs1PublicMarker[] = "-----BEGIN RSA PUBLIC KEY-----";

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

// Never asks for a pass phrase: an encrypted key is an unreadable key.
int NoPassphrase(char*, int, int, void*) { return 0; }

Key OnlyRsa(EVP_PKEY* key) {
  Key owned(key);
  // A key of any other type is dropped, so every later step sees only RSA keys.
  if (owned && !EVP_PKEY_is_a(owned.get(), "RSA")) owned.reset();
  return owned;
}

Key ReadPrivateKey(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return nullptr;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, NoPassphrase, nullptr);
  BIO_free(bio);
  return OnlyRsa(key);
}

Key ReadPkcs1PublicKey(const std::string& pem) {
  EVP_PKEY* key = nullptr;
  OSSL_DECODER_CTX* decoder =
      OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
  if (!decoder) return nullptr;
  const auto* data = reinterpret_cast<const unsigned char*>(pem.data());
  std::size_t length = pem.size();
  if (OSSL_DECODER_from_data(decoder, &data, &length) != 1) key = nullptr;
  OSSL_DECODER_CTX_free(decoder);
  return OnlyRsa(key);
}

Key ReadPublicKey(const std::string& pem) {
  const std::string& text = pem.empty() ? DefaultRsaPublicKey() : pem;
  // Text with the PKCS#1 header goes to the decoder; any other text is read as a
  // SubjectPublicKeyInfo PEM ("BEGIN PUBLIC KEY").
  if (text.find(kPkcs1PublicMarker) != std::string::npos) return ReadPkcs1PublicKey(text);
  BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
  if (!bio) return nullptr;
  EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, NoPassphrase, nullptr);
  BIO_free(bio);
  return OnlyRsa(key);
}

// One PKCS#1 v1.5 operation; false when it fails.
bool Transform(EVP_PKEY* key, bool encrypt, const unsigned char* in, std::size_t length, std::string& out) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
  if (!ctx) return false;
  static const unsigned char kNothing = 0;
  // Input of zero length still gets a valid pointer to pass on.
  if (!in) in = &kNothing;
  bool ok = (encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
  // The key's size in bytes, k, bounds the output of either operation: 256 bytes for a 2048-bit
  // key.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
  std::size_t written = buffer.size();
  ok = ok && (encrypt ? EVP_PKEY_encrypt(ctx, buffer.data(), &written, in, length)
                      : EVP_PKEY_decrypt(ctx, buffer.data(), &written, in, length)) == 1;
  EVP_PKEY_CTX_free(ctx);
  if (ok) out.assign(reinterpret_cast<const char*>(buffer.data()), written);
  return ok;
}

const unsigned char* BytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Enciphers the input in blocks of k - 11 bytes; calls onBlock with each block's length.
template <class OnBlock>
std::string EncryptChunked(const std::string& input, const std::string& pem, OnBlock onBlock, bool& keyRead) {
  Key key = ReadPublicKey(pem);
  keyRead = key != nullptr;
  if (!key) return std::string();
  const std::size_t block = static_cast<std::size_t>(EVP_PKEY_get_size(key.get())) - kPkcs1Overhead;
  std::string result;
  // With a 2048-bit key, block is 256 - 11 = 245. 500 bytes take passes of 245, 245 and 10 bytes,
  // giving 768 cipher bytes. An input that is an exact number of blocks, such as 490 bytes, ends
  // with a zero-byte pass. If that pass succeeds, it adds one more cipher block.
  const std::size_t passes = input.size() / block + 1;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::size_t offset = pass * block;
    const std::size_t length = std::min(block, input.size() - offset);
    std::string cipher;
    // A block that fails is left out of the result, and onBlock is not called for it.
    if (!Transform(key.get(), true, BytesOf(input) + offset, length, cipher)) continue;
    result += cipher;
    onBlock(static_cast<int>(cipher.size()));
  }
  return result;
}

}  // namespace

// Built once, on first use, from the configured PEM text, and kept for the rest of the process.
const std::string& DefaultRsaPublicKey() {
  static const std::string key = kDefaultRsaPublicKeyPem;
  return key;
}

const std::string& DefaultRsaPrivateKey() {
  static const std::string key = kDefaultRsaPrivateKeyPem;
  return key;
}

std::string RsaPrivateDecrypt(const std::string& input, std::string pemPrivateKey) {
  Key key = ReadPrivateKey(pemPrivateKey);
  std::string plain;
  if (!key || !Transform(key.get(), false, BytesOf(input), input.size(), plain)) return std::string();
  return plain;
}

std::string RsaPrivateDecryptChunked(const std::string& input, std::string pemPrivateKey) {
  Key key = ReadPrivateKey(pemPrivateKey);
  if (!key) return std::string();
  const auto block = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
  std::string result;
  // Each pass deciphers up to k bytes and appends the plain text only on success; a failing pass
  // is skipped. pass * block never exceeds the input size, so the subtraction cannot wrap.
  const std::size_t passes = input.size() / block + 1;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::size_t offset = pass * block;
    std::string plain;
    if (Transform(key.get(), false, BytesOf(input) + offset, std::min(block, input.size() - offset), plain)) {
      result += plain;
    }
  }
  return result;
}

std::string RsaPublicEncrypt(const std::string& input, int* outLength, std::string pemPublicKey) {
  Key key = ReadPublicKey(pemPublicKey);
  std::string cipher;
  if (!key || !Transform(key.get(), true, BytesOf(input), input.size(), cipher)) return std::string();
  // outLength is set only on success; a failure leaves it unchanged and returns an empty string.
  if (outLength) *outLength = static_cast<int>(cipher.size());
  return cipher;
}

std::string RsaPublicEncryptChunked(const std::string& input, int* outLength, std::string pemPublicKey) {
  int total = 0;
  bool keyRead = false;
  std::string cipher = EncryptChunked(
      input, pemPublicKey, [&total](int length) { total += length; }, keyRead);
  // The total counts only the blocks that were enciphered; an unreadable key leaves outLength
  // unchanged.
  if (keyRead && outLength) *outLength = total;
  return cipher;
}

std::string RsaPublicEncryptChunkedAdd(const std::string& input, int* outLength, std::string pemPublicKey) {
  bool keyRead = false;
  return EncryptChunked(
      input, pemPublicKey,
      [outLength](int length) {
        // This adds to the caller's value rather than setting it, so outLength must hold its start
        // value before the call.
        if (outLength) *outLength += length;
      },
      keyRead);
}

}  // namespace GAMELAUNCHER
