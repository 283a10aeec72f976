/*
 * Parses the configured patch URL: the part before '#' is the download address, a fragment of the
 * form sha256=<64 hex digits> pins the file's digest, and a file name for the download is taken
 * from the address's last segment.
 */
#include "update/patch/patch_source.h"

#include <algorithm>
#include <cctype>

#include "support/text/compare_no_case.h"

namespace GAMELAUNCHER {

namespace {

constexpr char kPinPrefix[] = "sha256=";
constexpr std::size_t kSha256HexLength = 64;
// Well inside every file system's name limit, with room for the downloader's own suffixes.
constexpr std::size_t kMaxNameLength = 128;

bool IsSafeNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
}

// The pinned digest in lower case; empty when the fragment is not a pin.
std::string ReadPin(const std::string& fragment) {
  const std::string prefix = kPinPrefix;
  if (!StartsWithNoCase(fragment, prefix)) return "";
  std::string digest = fragment.substr(prefix.size());
  if (digest.size() != kSha256HexLength) return "";
  for (char& c : digest) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return digest;
}

}  // namespace

std::string SafePatchFileName(const std::string& url) {
  // Query and fragment are dropped before the last '/' is looked for, so "a/b.zip?x=/y" yields
  // "b.zip".
  const std::string address = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = address.rfind('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  // Each character other than a letter, digit, '.', '_' or '-' becomes '_', so "my patch.exe"
  // becomes "my_patch.exe" and no '/' or '\' survives.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !IsSafeNameCharacter(c); }, '_');
  // A name that is empty, longer than 128 characters, starts with '.' or contains ".." gets the
  // default name instead, which also rules out "." and "..".
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.' || name.find("..") != std::string::npos) {
    return kDefaultPatchFileName;
  }
  return name;
}

PatchSource ReadPatchSource(const std::string& configuredUrl) {
  PatchSource source;
  const std::size_t hash = configuredUrl.find('#');
  source.url = configuredUrl.substr(0, hash);
  source.fileName = SafePatchFileName(source.url);
  if (hash != std::string::npos) {
    // With a fragment, source.trusted is set only when the pin parses, even for an https address;
    // without one, it is set only for https.
    source.sha256 = ReadPin(configuredUrl.substr(hash + 1));
    source.trusted = !source.sha256.empty();
  } else {
    source.trusted = StartsWithNoCase(source.url, "https://");
  }
  return source;
}

}  // namespace GAMELAUNCHER
