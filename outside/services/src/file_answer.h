// The answer of a files route: the file the request names under the route's folder, whole (200)
// or the one byte range it asks for (206, Content-Range); 416 for bytes the file does not have;
// 404 for a name that gives no file there. HEAD gets the same status and headers without the body.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace services {

// name: the request path after the route's prefix, as sent. cutAfter: as for any answer, the body
// bytes after which the connection ends; bytesPerSecond: the pace of the body (SetStreamedBody).
void AnswerWithFile(const httplib::Request& request, const std::string& folder, const std::string& name,
                    std::optional<std::uint64_t> cutAfter, std::optional<std::uint64_t> bytesPerSecond,
                    httplib::Response& response);

}  // namespace services
