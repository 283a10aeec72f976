// The SHA-1 hasher: incremental update, final digest, text reports and whole files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace segdl {

class Sha1Digest {
 public:
  enum ReportType { REPORT_HEX = 0, REPORT_DIGIT = 1 };

  Sha1Digest();
  virtual ~Sha1Digest();
  Sha1Digest(const Sha1Digest&) = delete;
  Sha1Digest& operator=(const Sha1Digest&) = delete;

  void reset();
  void update(const unsigned char* data, unsigned int length);
  void final();
  // REPORT_HEX: 40 lower-case hex digits; REPORT_DIGIT: the 20 byte values in decimal, unseparated.
  std::string report(ReportType type = REPORT_HEX) const;
  // Copies the 20 digest bytes.
  bool getHash(unsigned char* hash) const;
  // Resets, then hashes the file read in 8000-byte chunks and finishes; false when it cannot be read.
  bool hashFile(const std::string& path);

 private:
  struct State;
  std::unique_ptr<State> state_;
  unsigned char digest_[20] = {};
};

}  // namespace segdl
