#include "internal/zip_entry_mode.h"

namespace GAMELAUNCHER {
namespace {

constexpr uLong kUnixHost = 3;
constexpr mode_t kPlainFileMode = 0666;

}  // namespace

mode_t FileModeOfEntry(const unz_file_info64& info) {
  if ((info.version >> 8) != kUnixHost) return kPlainFileMode;
  const auto permissions = static_cast<mode_t>((info.external_fa >> 16) & 0777);
  // A Unix entry without permission bits was written by a tool that kept none.
  return permissions != 0 ? permissions : kPlainFileMode;
}

}  // namespace GAMELAUNCHER
