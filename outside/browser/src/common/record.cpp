/*
 * Turns texts from the launcher into JSON values the record can hold, and appends each record line
 * to the file in a single write under O_APPEND. The file is opened and closed again for every
 * line, so no handle is kept between calls.
 */
#include "common/record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "posix/unique_fd.h"
#include "posix/utf8_text.h"

namespace browser_stand_in {
namespace {

// Gives two lowercase hex digits per byte, high half first. For example, the byte 0xA7 gives "a7",
// so the output is always twice as long as the input.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
  }
  return out;
}

}  // namespace

void Record::Write(nlohmann::json line) const {
  line["pid"] = static_cast<long>(getpid());
  std::string text = line.dump() + "\n";
  posix::UniqueFd file(open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!file || write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::fprintf(stderr, "stand-in: cannot append to %s\n", path_.c_str());
  }
}

nlohmann::json NarrowText(const std::string& text) {
  try {
    nlohmann::json value = text;
    (void)value.dump();  // throws for bytes that are not UTF-8
    return value;
  } catch (const nlohmann::json::exception&) {
    return nlohmann::json{{"hex", Hex(text)}};
  }
}

nlohmann::json NarrowText(const char* text) { return text ? NarrowText(std::string(text)) : nlohmann::json(); }

nlohmann::json WideText(const std::wstring& text) { return posix::Utf8FromWide(text); }

nlohmann::json WideText(const wchar_t* text) { return text ? WideText(std::wstring(text)) : nlohmann::json(); }

}  // namespace browser_stand_in
