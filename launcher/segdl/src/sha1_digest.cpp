/*
 * Computes SHA-1 through OpenSSL's EVP interface, with the context kept in State and the finished
 * digest in a 20-byte array. reset starts a new hash and zeroes the digest, update feeds bytes,
 * and final writes the digest that report and getHash read; before final they see zeros.
 */
#include "sha1_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/file_reading.h"
#include "posix/unique_fd.h"

namespace segdl {

struct Sha1Digest::State {
  // EVP_MD_CTX_free releases the context when State is destroyed.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Sha1Digest::Sha1Digest() : state_(std::make_unique<State>()) { reset(); }

Sha1Digest::~Sha1Digest() { reset(); }

void Sha1Digest::reset() {
  EVP_DigestInit_ex(state_->context.get(), EVP_sha1(), nullptr);
  std::memset(digest_, 0, sizeof digest_);
}

void Sha1Digest::update(const unsigned char* data, unsigned int length) {
  // Null data or a zero length is skipped instead of being passed to OpenSSL.
  if (data && length > 0) EVP_DigestUpdate(state_->context.get(), data, length);
}

void Sha1Digest::final() {
  unsigned int length = 0;
  EVP_DigestFinal_ex(state_->context.get(), digest_, &length);
}

std::string Sha1Digest::report(ReportType type) const {
  std::string text;
  char piece[8];
  for (unsigned char byte : digest_) {
    // Byte 10 gives "0a" in hex but "10" in digits, so digit reports vary in length; 8 chars fit
    // "255" and its NUL.
    snprintf(piece, sizeof piece, type == REPORT_HEX ? "%02x" : "%u", static_cast<unsigned>(byte));
    text += piece;
  }
  return text;
}

bool Sha1Digest::getHash(unsigned char* hash) const {
  if (!hash) return false;
  // hash must have room for 20 bytes.
  std::memcpy(hash, digest_, sizeof digest_);
  return true;
}

bool Sha1Digest::hashFile(const std::string& path) {
  const posix::UniqueFd file = posix::OpenRegularFileForReading(path.c_str());
  if (!file) return false;
  // reset comes after the open, so a failed open leaves the previous digest untouched.
  reset();
  unsigned char chunk[8000];
  for (;;) {
    ssize_t count = read(file.get(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    // On a read error the hash is left unfinished and digest stays zeroed from reset.
    if (count < 0) return false;
    if (count == 0) break;
    update(chunk, static_cast<unsigned int>(count));
  }
  final();
  return true;
}

}  // namespace segdl
