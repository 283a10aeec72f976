/*
 * Computes a SHA-1 digest through an OpenSSL EVP context kept in a private State, fed by update or
 * by hashFile, and renders the stored digest bytes as text.
 */
#include "sha1_digest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

namespace segdl {

struct Sha1Digest::State {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~State() { EVP_MD_CTX_free(context); }
};

Sha1Digest::Sha1Digest() : state_(new State) { reset(); }

Sha1Digest::~Sha1Digest() {
  reset();
  delete state_;
}

void Sha1Digest::reset() {
  EVP_DigestInit_ex(state_->context, EVP_sha1(), nullptr);
  // Zeroing the digest makes report and getHash return zeros until final runs again.
  std::memset(digest_, 0, sizeof digest_);
}

void Sha1Digest::update(const unsigned char* data, unsigned int length) {
  if (data && length > 0) EVP_DigestUpdate(state_->context, data, length);
}

void Sha1Digest::final() {
  unsigned int length = 0;
  EVP_DigestFinal_ex(state_->context, digest_, &length);
}

std::string Sha1Digest::report(ReportType type) const {
  std::string text;
  char piece[8];
  for (unsigned char byte : digest_) {
    // Hex gives two digits per byte; the other type prints each byte as unpadded decimal, so the
    // text length varies.
    snprintf(piece, sizeof piece, type == REPORT_HEX ? "%02x" : "%u", static_cast<unsigned>(byte));
    text += piece;
  }
  return text;
}

bool Sha1Digest::getHash(unsigned char* hash) const {
  if (!hash) return false;
  // The caller's buffer must hold the whole digest array.
  std::memcpy(hash, digest_, sizeof digest_);
  return true;
}

bool Sha1Digest::hashFile(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  // Any earlier input is discarded, so the digest covers this file alone.
  reset();
  unsigned char chunk[8000];
  size_t count = 0;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) update(chunk, static_cast<unsigned int>(count));
  fclose(file);
  final();
  return true;
}

}  // namespace segdl
