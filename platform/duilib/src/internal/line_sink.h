// Where the toolkit's text lines for people and tests go: "1" is standard error, any other text a
// file the line is appended to. Each line is written whole with one write, so the lines of several
// threads and processes sharing the file do not mix.
#pragma once

#include <string>

namespace duilib_impl {

void AppendLine(const std::string& destination, const std::string& line);

}  // namespace duilib_impl
