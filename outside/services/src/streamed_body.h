// A reply body sent as it is read, block by block, instead of held whole: files of any size go out
// this way. It can also be paced, or cut: the connection ends once a given number of body bytes are out,
// though Content-Length announced them all, as when a server or the network drops a download.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services {

// Puts `count` bytes of the body from `offset` on into `block`; false when it cannot, which ends
// the connection.
using BlockReader = std::function<bool(std::uint64_t offset, size_t count, std::string& block)>;

// Sets the body (and Content-Length) of the response; Content-Type is left for the caller. The
// connection ends after cutAfter body bytes when it is given and the body is longer. With
// bytesPerSecond the body goes out no faster than that, as from a slow link: each byte leaves no
// sooner than its offset at that pace after the first, in blocks of at most a tenth of a second's
// bytes (so a stop waits no longer than that).
void SetStreamedBody(httplib::Response& response, std::uint64_t length, BlockReader read,
                     std::optional<std::uint64_t> cutAfter, std::optional<std::uint64_t> bytesPerSecond = std::nullopt);

}  // namespace services
