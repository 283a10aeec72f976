// The patch installer stand-in placed where a test's services serve it, and the pin a patch URL
// carries for a file: the SHA-256 of its bytes in lower-case hex. The update tests and the
// application's runtime-check tests both serve it.
#pragma once

#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "kit/placed_program.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {

inline std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// Places the installer stand-in at path; its pin.
inline std::string PlacePinnedInstaller(const std::string& path) {
  kit::PlaceProgram(kit::PatchInstallerProgramPath(), path);
  return Sha256Hex(kit::ReadFile(path));
}

}  // namespace GAMELAUNCHER
