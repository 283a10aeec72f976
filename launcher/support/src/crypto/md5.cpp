/*
 * Computes MD5 digests of buffers, text and files through OpenSSL's EVP interface, and turns
 * digests into 32 lowercase hex digits and back. Md5Init, Md5Update and Md5Final share an
 * Md5Context whose ok_ flag keeps any failure. After a failure, Md5Final writes zero bytes. It
 * always resets the context, so Md5Init must come before each new digest. File paths are converted
 * to UTF-8 before opening.
 */
#include "support/crypto/md5.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "internal/hex_nibble.h"
#include "posix/file_reading.h"
#include "posix/unique_fd.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kDigestBytes = 16;
// Large reads straight into one buffer: a package of a gigabyte is hashed at the speed of the
// digest itself, not of the system calls.
constexpr std::size_t kReadSize = 128 * 1024;

// Reads in 128 KiB chunks and retries a read cut short by a signal. A read error ends the data as
// end of file does, and the digest of what was read is still returned with true. It returns false
// only when the file cannot be opened.
bool DigestFile(const std::string& path, unsigned char digest[16]) {
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path.c_str());
  if (!file) return false;
  const std::unique_ptr<char[]> buffer(new char[kReadSize]);
  Md5Context context;
  Md5Init(context);
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.get(), kReadSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the end, or a read error, which ends the data as it always has
    Md5Update(context, buffer.get(), static_cast<unsigned>(got));
  }
  Md5Final(context, digest);
  return true;
}

}  // namespace

void Md5Context::Free::operator()(evp_md_ctx_st* digest) const { EVP_MD_CTX_free(digest); }

Md5Context::Md5Context() = default;
Md5Context::~Md5Context() = default;

void Md5Init(Md5Context& context) {
  // The EVP context is made once and kept, so when a context is used again, it is only initialised
  // again.
  if (!context.digest_) context.digest_.reset(EVP_MD_CTX_new());
  context.ok_ = context.digest_ && EVP_DigestInit_ex(context.digest_.get(), EVP_md5(), nullptr) == 1;
}

void Md5Update(Md5Context& context, const char* data, unsigned length) {
  if (!context.ok_ || length == 0) return;
  // Null data with a nonzero length marks the context failed, and it stays failed until the next
  // Md5Init.
  if (!data || EVP_DigestUpdate(context.digest_.get(), data, length) != 1) context.ok_ = false;
}

void Md5Final(Md5Context& context, unsigned char digest[16]) {
  unsigned int size = 0;
  if (!context.ok_ || EVP_DigestFinal_ex(context.digest_.get(), digest, &size) != 1 || size != kDigestBytes) {
    std::memset(digest, 0, kDigestBytes);
  }
  if (context.digest_) EVP_MD_CTX_reset(context.digest_.get());
  context.ok_ = false;
}

void Md5String(const char* text, unsigned char digest[16]) {
  Md5Buffer(text, text ? static_cast<int>(std::strlen(text)) : 0, digest);
}

void Md5Buffer(const char* data, int length, unsigned char digest[16]) {
  Md5Context context;
  Md5Init(context);
  // With null data or a length of zero or less, nothing is hashed, which gives the digest of empty
  // input.
  if (data && length > 0) Md5Update(context, data, static_cast<unsigned>(length));
  Md5Final(context, digest);
}

bool Md5FileW(const wchar_t* path, unsigned char digest[16]) { return path && DigestFile(WideToUtf8(path), digest); }

bool Md5FileA(const char* path, unsigned char digest[16]) { return path && DigestFile(AnsiToUtf8(path), digest); }

int Md5DigestToHex(const unsigned char digest[16], char out[33]) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < kDigestBytes; ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0x0F];
  }
  out[32] = '\0';
  return 32;
}

int Md5StringHex(const char* text, char out[33]) {
  unsigned char digest[kDigestBytes];
  Md5String(text, digest);
  return Md5DigestToHex(digest, out);
}

int Md5HexToDigest(const char* hex, unsigned char digest[16]) {
  if (!hex) return 0;
  int fields = 0;
  for (std::size_t i = 0; i < kDigestBytes; ++i) {
    int high = HexNibbleValue(hex[2 * i]);
    // Parsing stops at the first character that is not a hex digit. The bytes parsed so far are
    // written, the rest of digest keeps its old values, and the count is returned, so a full
    // digest gives 16.
    if (high < 0) break;
    int low = HexNibbleValue(hex[2 * i + 1]);
    if (low < 0) break;
    digest[i] = static_cast<unsigned char>(high * 16 + low);
    ++fields;
  }
  return fields;
}

}  // namespace GAMELAUNCHER
