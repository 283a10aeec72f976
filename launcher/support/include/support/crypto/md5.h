// MD5 digests (RFC 1321) of strings, byte ranges and files, over libcrypto. A digest is 16 bytes;
// its hex text 32 lower-case digits and a terminating zero.
#pragma once

#include <memory>

struct evp_md_ctx_st;

namespace GAMELAUNCHER {

// One running digest: Md5Init, any number of Md5Update, Md5Final.
class Md5Context {
 public:
  Md5Context();
  ~Md5Context();
  Md5Context(const Md5Context&) = delete;
  Md5Context& operator=(const Md5Context&) = delete;

 private:
  friend void Md5Init(Md5Context& context);
  friend void Md5Update(Md5Context& context, const char* data, unsigned length);
  friend void Md5Final(Md5Context& context, unsigned char digest[16]);

  struct Free {
    void operator()(evp_md_ctx_st* digest) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> digest_;
  bool ok_ = false;
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const char* data, unsigned length);
// Writes the digest and wipes the context; a context that failed gives 16 zero bytes.
void Md5Final(Md5Context& context, unsigned char digest[16]);

// The digest of the text up to its terminating zero.
void Md5String(const char* text, unsigned char digest[16]);
void Md5Buffer(const char* data, int length, unsigned char digest[16]);
// Reads the file in binary reads of 128 KiB; false, with no digest, when it cannot be opened.
bool Md5FileW(const wchar_t* path, unsigned char digest[16]);
bool Md5FileA(const char* path, unsigned char digest[16]);
// "%02x" of each byte into out[33]; returns 32.
int Md5DigestToHex(const unsigned char digest[16], char out[33]);
// Md5String, then its hex text; returns 32.
int Md5StringHex(const char* text, char out[33]);
// Reads up to sixteen two-digit hex fields; returns the number read.
int Md5HexToDigest(const char* hex, unsigned char digest[16]);

}  // namespace GAMELAUNCHER
