/*
 * Finds and parses a file's version resource. A name with a path part is read from that file's ELF
 * section. A bare name is either a system module, which gets a resource built from the reported
 * Windows version, or is searched for among the library candidates. The section holds text: a
 * fixed first line, then name=value lines that ParseVersionText turns into version numbers, file
 * type, translation and string entries.
 */
#include "internal/version/version_resource.h"

#include <sys/stat.h>

#include <cstdlib>

#include "internal/files/native_path.h"
#include "internal/process/module_search.h"
#include "internal/process/system_modules.h"
#include "internal/system/reported_version.h"
#include "internal/text/utf.h"
#include "internal/version/elf_section.h"
#include "posix/ascii_case.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

constexpr const char* kSectionName = ".dvversion";
constexpr const char* kFirstLine = "dvversion 1";
constexpr size_t kLargestSection = 65536;

// Takes one to four dot-separated decimal numbers, each at most 65535, and fills the rest with
// zero: "1.2" gives {1, 2, 0, 0}, while "1..2", "1.2.3.4.5" and "70000" fail.
bool ParseNumbers(const std::string& text, std::array<WORD, 4>& numbers) {
  numbers = {};
  size_t part = 0;
  size_t pos = 0;
  while (true) {
    size_t end = text.find('.', pos);
    std::string piece = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (part == numbers.size() || piece.empty() || piece.size() > 5 ||
        piece.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    unsigned long value = std::strtoul(piece.c_str(), nullptr, 10);
    if (value > 0xFFFF) return false;
    numbers[part++] = static_cast<WORD>(value);
    if (end == std::string::npos) return true;
    pos = end + 1;
  }
}

bool ParseTranslation(const std::string& text, std::optional<DWORD>& translation) {
  // An empty value removes the translation, and with it the block's string table.
  if (text.empty()) {
    translation.reset();
    return true;
  }
  if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  translation = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The resource the system libraries carry: the reported Windows version, as Windows stamps its
// own libraries.
VersionResource SystemLibraryResource(const std::string& name) {
  ReportedVersion version = ReadReportedVersion();
  VersionResource resource;
  resource.fileVersion = {static_cast<WORD>(version.major), static_cast<WORD>(version.minor),
                          static_cast<WORD>(version.build), 0};
  resource.productVersion = resource.fileVersion;
  resource.isLibrary = true;
  resource.translation = kDefaultTranslation;
  // Version 10.0.1234 gives the numbers {10, 0, 1234, 0} and the text "10.0.1234.0".
  std::string text =
      std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.build) + ".0";
  resource.strings = {{"FileDescription", "Win32 stand-in system library"},
                      {"FileVersion", text},
                      {"InternalName", name},
                      {"OriginalFilename", name},
                      {"ProductVersion", text}};
  return resource;
}

DWORD ReadFileResource(const std::string& path, VersionResource& resource) {
  std::string section;
  DWORD error = ReadElfSection(path, kSectionName, kLargestSection, section);
  if (error != ERROR_SUCCESS) return error;
  // The section must hold a NUL within its bytes, and any text after the first NUL is ignored.
  size_t end = section.find('\0');
  if (end == std::string::npos || !ParseVersionText(section.substr(0, end), resource)) return ERROR_INVALID_DATA;
  return ERROR_SUCCESS;
}

}  // namespace

bool ParseVersionText(const std::string& text, VersionResource& resource) {
  // The resource is cleared first so nothing from earlier contents survives, and the translation
  // starts at the default.
  resource = VersionResource{};
  resource.translation = kDefaultTranslation;
  size_t lineEnd = text.find('\n');
  // The first line must match exactly; text with no newline has no entries and fails for lack of
  // FileVersion.
  if (text.substr(0, lineEnd) != kFirstLine) return false;
  std::vector<std::string> seen;
  bool hasFileVersion = false;
  bool hasProductVersion = false;
  while (lineEnd != std::string::npos) {
    size_t start = lineEnd + 1;
    lineEnd = text.find('\n', start);
    std::string line = text.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    // Blank lines are skipped; any other line needs a non-empty name before an '='.
    if (line.empty()) continue;
    size_t equals = line.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    std::string name = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    std::string key = posix::AsciiLowered(name);
    bool repeated = false;
    // Names are compared without ASCII case and only the first of each is used, so a later
    // malformed repeat is ignored rather than rejected.
    for (const std::string& earlier : seen) repeated = repeated || earlier == key;
    if (repeated) continue;
    seen.push_back(key);
    // FileVersion and ProductVersion fall through and are also kept as strings under the name as
    // written, but FileType and Translation are not.
    if (key == "fileversion") {
      if (!ParseNumbers(value, resource.fileVersion)) return false;
      hasFileVersion = true;
    } else if (key == "productversion") {
      if (!ParseNumbers(value, resource.productVersion)) return false;
      hasProductVersion = true;
    } else if (key == "filetype") {
      if (value != "app" && value != "dll") return false;
      resource.isLibrary = value == "dll";
      continue;
    } else if (key == "translation") {
      if (!ParseTranslation(value, resource.translation)) return false;
      continue;
    }
    resource.strings.emplace_back(name, value);
  }
  // FileVersion is required; a missing ProductVersion copies it.
  if (!hasFileVersion) return false;
  if (!hasProductVersion) resource.productVersion = resource.fileVersion;
  return true;
}

DWORD FindVersionResource(const wchar_t* fileName, VersionResource& resource) {
  if (!fileName || !*fileName) return ERROR_INVALID_PARAMETER;
  std::wstring wide = fileName;
  // Slashes, backslashes or a leading drive letter mark a path; anything else is a bare module
  // name.
  bool bare = wide.find_first_of(L"/\\") == std::wstring::npos && !StartsWithDriveLetter(wide);
  if (!bare) {
    std::string path;
    DWORD error = TranslatePath(fileName, path);
    return error != ERROR_SUCCESS ? error : ReadFileResource(path, resource);
  }
  std::string name = ToUtf8(wide);
  if (IsSystemModuleName(name)) {
    resource = SystemLibraryResource(name);
    return ERROR_SUCCESS;
  }
  // The first candidate that is a regular file gives the answer, even if reading its section then
  // fails.
  for (const std::string& candidate : LibraryCandidates(name)) {
    if (IsRegularFile(candidate)) return ReadFileResource(candidate, resource);
  }
  return ERROR_FILE_NOT_FOUND;
}

}  // namespace win32_impl
