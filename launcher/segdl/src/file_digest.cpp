/*
 * Computes a whole-file digest as lower-case hex. MakeHasher picks one implementation of the small
 * Hasher interface per HashType: EVP contexts from OpenSSL for MD5 and SHA-256, the local
 * Sha1Digest for SHA-1, and zlib's crc32 for CRC-32. ComputeDigest feeds the file to it in fixed
 * chunks read with pread and turns the final value into text.
 */
#include "file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "options.h"
#include "posix/file_reading.h"
#include "posix/unique_fd.h"
#include "sha1_digest.h"

namespace segdl {
namespace {

// Chunk size of each read, and the one buffer allocated per digest.
constexpr size_t kChunk = 65536;

std::string Hex(const unsigned char* bytes, unsigned int length) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // Each byte becomes two digits, high nibble first: 0xA3 gives "a3".
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Fed any number of update() calls in order, then finalText() once.
class Hasher {
 public:
  virtual ~Hasher() = default;
  virtual void update(const unsigned char* data, size_t length) = 0;
  virtual std::string finalText() = 0;
};

class EvpHasher : public Hasher {
 public:
  explicit EvpHasher(const EVP_MD* type) : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    EVP_DigestInit_ex(context_.get(), type, nullptr);
  }
  void update(const unsigned char* data, size_t length) override { EVP_DigestUpdate(context_.get(), data, length); }
  std::string finalText() override {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest, &length);
    return Hex(digest, length);
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

class Sha1Hasher : public Hasher {
 public:
  void update(const unsigned char* data, size_t length) override {
    digest_.update(data, static_cast<unsigned int>(length));
  }
  std::string finalText() override {
    digest_.final();
    return digest_.report(Sha1Digest::REPORT_HEX);
  }

 private:
  Sha1Digest digest_;
};

class Crc32Hasher : public Hasher {
 public:
  void update(const unsigned char* data, size_t length) override {
    crc_ = crc32(crc_, data, static_cast<uInt>(length));
  }
  std::string finalText() override {
    char text[16];
    // Zero-padded to eight hex digits, so a CRC of 0x1f gives "0000001f".
    snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc_));
    return text;
  }

 private:
  // Starts from zlib's initial CRC value, so the first update begins a fresh checksum.
  uLong crc_ = crc32(0L, Z_NULL, 0);
};

std::unique_ptr<Hasher> MakeHasher(HashType type) {
  switch (type) {
    case MD5:
      return std::make_unique<EvpHasher>(EVP_md5());
    case CRC32:
      return std::make_unique<Crc32Hasher>();
    case SHA1:
      return std::make_unique<Sha1Hasher>();
    case SHA256:
      return std::make_unique<EvpHasher>(EVP_sha256());
  }
  // Reached only for a value outside the four listed types; callers turn the null result into
  // CALCULATE_HASH_FAILED.
  return nullptr;
}

}  // namespace

Result ComputeDigest(int fd, HashType type, Options* options, std::string& text) {
  std::unique_ptr<Hasher> hasher = MakeHasher(type);
  if (fd < 0 || !hasher) return CALCULATE_HASH_FAILED;
  std::unique_ptr<unsigned char[]> chunk = std::make_unique<unsigned char[]>(kChunk);
  for (off_t offset = 0;;) {
    // pread reads at an explicit offset, so the descriptor's own file position is left as it was.
    ssize_t count = pread(fd, chunk.get(), kChunk, offset);
    // A read interrupted by a signal is simply retried at the same offset.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return CALCULATE_HASH_FAILED;
    if (count == 0) break;
    // The stop is checked once per chunk read, so a stop ends a large digest after at most one
    // more chunk.
    if (options && options->stopRequested()) return CANCELED;
    hasher->update(chunk.get(), static_cast<size_t>(count));
    offset += count;
  }
  text = hasher->finalText();
  return SUCCESSED;
}

Result ComputeDigest(const std::string& path, HashType type, Options* options, std::string& text) {
  // The type is checked first so an unknown type never opens the file.
  if (!MakeHasher(type)) return CALCULATE_HASH_FAILED;
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path.c_str());
  if (!file) return CALCULATE_HASH_FAILED;
  return ComputeDigest(file.get(), type, options, text);
}

}  // namespace segdl
