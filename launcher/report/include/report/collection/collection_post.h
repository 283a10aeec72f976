// One POST of a JSON text to the collection service, as every reporter sends it: no header of its
// own (libcurl's form content type), no cookie, and bounds so that no service can hold the caller
// long: the exit report runs on the UI thread, and the workers are joined at stop.
#pragma once

#include <chrono>
#include <string>

#include "support/net/http_client.h"

namespace GAMELAUNCHER {

struct PostBounds {
  // Seconds to connect, and seconds of silence before the post ends as timed out (HttpClient's
  // result 1). libcurl averages the speed over its last five seconds, the body sent included, so a
  // service that takes a post and stays silent holds it for about stallSeconds + 6.
  long connectSeconds = 5;
  long stallSeconds = 4;
  // The whole post, connecting included: a service that trickles bytes never looks silent.
  std::chrono::milliseconds total{10000};
};

// HttpClient's result (0 when the transfer completed, whatever the HTTP status); the reply is
// copied out only when the transfer completed. A cancel check that holds ends the post as timed
// out (see PostCancelCheck); an empty one is never asked.
int PostToCollection(const std::string& url, const std::string& body, std::string& reply, const PostBounds& bounds,
                     const PostCancelCheck& cancelCheck = {});

// True when the reply is a JSON object whose "code" member is an integer, which goes to code.
bool ReadReplyCode(const std::string& reply, int& code);

}  // namespace GAMELAUNCHER
