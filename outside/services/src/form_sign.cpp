/*
 * Checks the sign of a multipart form. FormFields splits the body into name/value pairs, and
 * SentTimeIsNear checks "ts" against the clock when the rule is timed. FormSignHolds then rebuilds
 * the signed text from the sorted map and compares its MD5.
 */
#include "form_sign.h"

#include "md5_hex.h"

#include <cstdlib>
#include <ctime>
#include <map>

namespace services {
namespace {

constexpr long long kTsToleranceSeconds = 300;

// The fields of a multipart body; its first line names the boundary.
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  const std::size_t firstLineEnd = body.find("\r\n");
  // A body not starting with "--" or without a line end gives no fields, so the check fails for
  // lack of "sign".
  if (body.compare(0, 2, "--") != 0 || firstLineEnd == std::string::npos) return fields;
  const std::string delimiter = "\r\n" + body.substr(0, firstLineEnd);
  std::size_t partStart = firstLineEnd + 2;
  for (;;) {
    const std::size_t headersEnd = body.find("\r\n\r\n", partStart);
    const std::size_t partEnd = body.find(delimiter, partStart);
    // A part whose headers do not end before the next delimiter ends the scan; fields found so far
    // are kept.
    if (headersEnd == std::string::npos || partEnd == std::string::npos || headersEnd > partEnd) break;
    const std::string headers = body.substr(partStart, headersEnd - partStart);
    const std::size_t nameStart = headers.find("name=\"");
    if (nameStart != std::string::npos) {
      const std::size_t nameEnd = headers.find('"', nameStart + 6);
      if (nameEnd != std::string::npos) {
        fields[headers.substr(nameStart + 6, nameEnd - nameStart - 6)] =
            body.substr(headersEnd + 4, partEnd - headersEnd - 4);
      }
    }
    partStart = partEnd + delimiter.size();
    if (body.compare(partStart, 2, "--") == 0) break;
    partStart += 2;  // the line end after the boundary
  }
  return fields;
}

}  // namespace

bool SentTimeIsNear(const std::string& seconds) {
  if (seconds.empty()) return false;
  char* end = nullptr;
  const long long sent = std::strtoll(seconds.c_str(), &end, 10);
  // The whole text must parse, so "123x" stops strtoll early and fails; the tolerance runs both
  // ways, so a time up to 300 seconds ahead also holds.
  return *end == '\0' && std::llabs(static_cast<long long>(std::time(nullptr)) - sent) <= kTsToleranceSeconds;
}

bool FormSignHolds(const FormSign& check, const std::string& body) {
  const std::map<std::string, std::string> fields = FormFields(body);
  const auto sign = fields.find("sign");
  const auto ts = fields.find("ts");
  if (sign == fields.end()) return false;
  // Untimed rules skip this, yet a "ts" that is sent still enters the signed text.
  if (check.timed && (ts == fields.end() || !SentTimeIsNear(ts->second))) return false;
  std::string text;
  // std::map iterates in byte order of names, which gives the sorted order the sign needs.
  for (const auto& [name, value] : fields) {
    if (name == "sign") continue;
    if (!text.empty()) text += '&';
    text += name + "=" + value;
  }
  return sign->second == Md5Hex(text + check.key);
}

}  // namespace services
