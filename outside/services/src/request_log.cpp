/*
 * Writes one JSON line per request to an append-only descriptor. Write builds the line without the
 * lock, from a UTC timestamp, the target split at '?', the headers merged per name and the body as
 * text or base64. It then takes the lock to number the line and write it.
 */
#include "request_log.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

namespace services {
namespace {

using Json = nlohmann::json;

// Milliseconds are the total count modulo 1000: 5678 ms since the epoch gives 678, so the text
// ends in ".678Z"; the seconds part is formatted in UTC by gmtime_r.
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
  return std::string(text, length) + fraction;
}

bool IsUtf8(const std::string& bytes) {
  try {
    Json(bytes).dump();  // the strict dump refuses what is not UTF-8
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The buffer holds four characters per started group of three bytes, plus the NUL that
// EVP_EncodeBlock adds: 5 bytes need 9, it returns 8, and that length is kept; an empty body gives
// an empty text.
std::string Base64(const std::string& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// A name sent twice has its values joined in iteration order: Accept: a then Accept: b gives "a,
// b".
Json HeadersObject(const httplib::Headers& headers) {
  Json object = Json::object();
  for (const auto& [name, value] : headers) {
    Json& entry = object[name];
    entry = entry.is_null() ? value : entry.get<std::string>() + ", " + value;
  }
  return object;
}

// A partial write continues from where it stopped; an interrupted call is retried, and any other
// failure or a zero-byte write returns false.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

// Only the first '?' splits: "/a?b=c?d" gives "/a" and "b=c?d".
std::pair<std::string, std::string> SplitTarget(const std::string& target) {
  const size_t mark = target.find('?');
  if (mark == std::string::npos) return {target, ""};
  return {target.substr(0, mark), target.substr(mark + 1)};
}

std::string RequestLog::Open(const std::string& path) {
  file_.reset(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  return file_ ? "" : "cannot open " + path + ": " + std::strerror(errno);
}

void RequestLog::Write(const httplib::Request& request, const httplib::Headers& headers) {
  const auto [path, query] = SplitTarget(request.target);
  const bool text = IsUtf8(request.body);
  Json line = {
      {"time", UtcNow()},   {"method", request.method},          {"path", path},
      {"query", query},     {"headers", HeadersObject(headers)}, {"body", text ? request.body : Base64(request.body)},
      {"bodyBase64", !text}};
  std::lock_guard<std::mutex> lock(mutex_);
  // The number is taken under the same lock as the write, so lines appear in seq order; it rises
  // even when no file is open.
  line["seq"] = ++sequence_;
  if (!file_) return;
  // Texts other than the body are not checked for UTF-8; a stray byte there reads as U+FFFD.
  if (!WriteAll(file_.get(), line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n")) {
    std::cerr << "services: cannot write the request log: " << std::strerror(errno) << "\n";
  }
}

}  // namespace services
