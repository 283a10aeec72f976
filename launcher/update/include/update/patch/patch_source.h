// Where the runtime patch comes from and whether it may be run, read from the configured patch
// URL (patch_update). The configuration may pin the file's SHA-256 in the URL's fragment,
// "https://host/path/setup.exe#sha256=<64 hex digits>": the fragment is never sent, and the
// downloader checks the file against it before it is kept. Without a pin only an https URL is
// accepted, whose peer the transfer policy verifies. A fragment that is not such a pin is refused:
// the configuration asked for a check that cannot be made.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct PatchSource {
  std::string url;       // what is fetched: the configured URL without its fragment
  std::string sha256;    // the pinned digest in lower-case hex; empty when none
  std::string fileName;  // the local file name, safe to append to a folder
  bool trusted = false;  // pinned, or https without a fragment
};

PatchSource ReadPatchSource(const std::string& configuredUrl);

// The name after the URL's last '/' (query and fragment left out), with every character other
// than letters, digits, '.', '_' and '-' made '_'; kDefaultPatchFileName when that is empty,
// longer than 128 characters, starts with '.' or holds "..".
std::string SafePatchFileName(const std::string& url);
inline constexpr const char* kDefaultPatchFileName = "runtime_setup.exe";

}  // namespace GAMELAUNCHER
