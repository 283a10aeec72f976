// Zip extraction: whatever the archive, extracting it into a fresh folder never writes outside
// that folder. The archive and the folder are removed after each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "fuzz_check.h"
#include "support/text/text_conversion.h"
#include "support/zip/unzip_to_directory.h"
#include "temp_folder.h"

using fuzz::Require;

namespace {

namespace fs = std::filesystem;

// Everything below root, as paths relative to it.
std::set<std::string> Contents(const fs::path& root) {
  std::set<std::string> found;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    found.insert(it->path().lexically_relative(root).string());
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The archive sits beside the destination, a few folders up, where an entry escaping the
  // destination by ".." or an absolute-looking name would show.
  fuzz::TempFolder world;
  const fs::path archive = world.path() / "package.zip";
  const std::string inner = "a/b/c/d/out/";
  const fs::path destination = world.path() / inner;
  {
    std::ofstream file(archive, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(static_cast<bool>(file), "the archive can be written");
  }
  std::error_code error;
  fs::create_directories(destination, error);
  Require(!error, "the destination can be made");
  const std::set<std::string> before = Contents(world.path());

  GAMELAUNCHER::UnzipToDirectory(GAMELAUNCHER::Utf8ToWide(archive.string()),
                                 GAMELAUNCHER::Utf8ToWide(destination.string()), nullptr, nullptr);

  for (const std::string& path : Contents(world.path())) {
    bool inside = before.count(path) > 0 || path.rfind(inner, 0) == 0;
    Require(inside, "extraction writes only inside its destination");
  }
  return 0;
}
