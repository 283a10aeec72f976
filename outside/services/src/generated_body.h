// Reply bodies made as they go out, never held whole: a scripted body repeated many times over, or
// without end, or gzip-compressed, as a hostile or broken server sends more than any answer needs.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace services {

// The text `times` times over, with its Content-Length; cut as SetStreamedBody cuts. An empty text
// gives an empty body.
void SetRepeatedBody(httplib::Response& response, const std::string& text, std::uint64_t times,
                     std::optional<std::uint64_t> cutAfter);
// The text over and over until the client hangs up or the server stops; chunked, no length.
void SetEndlessBody(httplib::Response& response, const std::string& text);
// The text `times` times over (without end when not given), gzip-compressed as it goes, with
// "Content-Encoding: gzip"; chunked, no length.
void SetGzipBody(httplib::Response& response, const std::string& text, std::optional<std::uint64_t> times);

}  // namespace services
