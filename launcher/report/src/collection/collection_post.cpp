/*
 * Posts a body to the collection address and reads the numeric code out of its JSON reply.
 */
#include "report/collection/collection_post.h"

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {

// The client's own timeout is passed as 0 because the bounds set the limits. reply changes only on
// kHttpOk, so a failure keeps the caller's earlier text.
int PostToCollection(const std::string& url, const std::string& body, std::string& reply, const PostBounds& bounds,
                     const PostCancelCheck& cancelCheck) {
  HttpClient client;
  client.SetPostTimeouts(bounds.connectSeconds, bounds.stallSeconds, bounds.total);
  client.SetPostCancelCheck(cancelCheck);
  std::string received;
  const int noTimeout = 0;
  const int result = client.Post(url, body, received, "", noTimeout);
  if (result == kHttpOk) reply = received;
  return result;
}

// Returns false when the reply is not a JSON object or its code does not read as a 32-bit integer;
// code is then left unchanged.
bool ReadReplyCode(const std::string& reply, int& code) {
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return false;
  int32_t number = 0;
  if (!JsonInt32(JsonMember(root, "code"), number)) return false;
  code = number;
  return true;
}

}  // namespace GAMELAUNCHER
