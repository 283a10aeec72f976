// One AES-128-CBC pass over libcrypto without padding, whole blocks only: the core of the
// library's AES helpers.
#pragma once

#include <openssl/evp.h>

#include <cstddef>

namespace GAMELAUNCHER {

class AesCbc {
 public:
  static constexpr std::size_t kBlock = 16;

  // key and iv: 16 bytes each; a null key leaves the pass unusable.
  AesCbc(bool encrypt, const unsigned char* key, const unsigned char* iv) : ctx_(EVP_CIPHER_CTX_new()) {
    ok_ = ctx_ && key && EVP_CipherInit_ex(ctx_, EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
          EVP_CIPHER_CTX_set_padding(ctx_, 0) == 1;
  }
  ~AesCbc() { EVP_CIPHER_CTX_free(ctx_); }
  AesCbc(const AesCbc&) = delete;
  AesCbc& operator=(const AesCbc&) = delete;

  bool ok() const { return ok_; }

  // False when the pass is unusable or length is not a multiple of the block.
  bool Run(const void* in, std::size_t length, void* out) {
    int written = 0;
    return ok_ && length % kBlock == 0 &&
           EVP_CipherUpdate(ctx_, static_cast<unsigned char*>(out), &written, static_cast<const unsigned char*>(in),
                            static_cast<int>(length)) == 1 &&
           static_cast<std::size_t>(written) == length;
  }

 private:
  EVP_CIPHER_CTX* ctx_;
  bool ok_ = false;
};

}  // namespace GAMELAUNCHER
