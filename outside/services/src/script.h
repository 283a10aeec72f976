// The script: which reply each request gets, by method, path and query.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "body_signature.h"
#include "concat_sign.h"
#include "form_sign.h"
#include "sign_in_code.h"
#include "tail_sign.h"

namespace services {

// A reply held until the services have had that many requests for the path (the request path as
// sent, query not included; whichever route took them, the held one included).
struct HeldUntil {
  std::string path;
  std::uint64_t requests = 1;
};

struct Reply {
  enum class Action {
    Answer,  // status, headers and body (a files route: the file the request names)
    Stall,   // no answer until the client hangs up or the server stops
    Close,   // the connection ends (FIN) without a byte of reply
    Reset,   // the connection is reset (RST) without a byte of reply
  };
  Action action = Action::Answer;
  std::optional<HeldUntil> heldUntil;  // before the delay
  std::chrono::milliseconds delay{0};  // before the action
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The connection ends once this many body bytes are out, whatever Content-Length says; a body
  // no longer than that is not cut.
  std::optional<std::uint64_t> cutAfter;
  // Files routes: the file goes out no faster than this, as over a slow link.
  std::optional<std::uint64_t> bytesPerSecond;
  // "{{query.NAME}}" in the header values and body stands for the request's parameter (query_fill.h).
  bool fromQuery = false;
  // With fromQuery, "{{code}}" stands for the code issued under this key for the request's nonce
  // parameter (sign_in_code.h).
  std::optional<std::string> codeKey;
  // The body goes out this many times over, or without end, or gzip-compressed (generated_body.h).
  std::uint64_t repeat = 1;
  bool endless = false;
  bool gzip = false;
};

// A query as name-value pairs, decoded, in the order sent.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

struct Route {
  std::string method;  // empty (files routes only): GET and HEAD
  std::string path;
  bool prefix = false;                       // path starts the request paths it takes, instead of being the whole path
  std::map<std::string, std::string> query;  // parameters the request must have, with these values
  std::string folder;                        // not empty: the route serves the files in it
  std::optional<BodySignature> signature;    // the request must be signed so
  std::optional<CodeCheck> codeCheck;        // the request body's code must belong to its nonce
  std::optional<TailSign> tailSign;          // the request's form body must end in its sign
  std::optional<FormSign> formSign;          // the request's form must be signed so
  std::optional<ConcatSign> concatSign;      // the request's url-encoded form must be signed so
  std::vector<Reply> replies;                // never empty: the next request gets the next one, the last one repeats

  // signedWith tells whether the request is signed as a signature says.
  bool Takes(const std::string& requestMethod, const std::string& requestPath, const QueryParameters& requestQuery,
             const std::string& requestBody, const std::function<bool(const BodySignature&)>& signedWith) const;
};

struct Script {
  std::vector<Route> routes;  // the first route that takes a request answers it
};

struct ScriptOrError {
  std::optional<Script> script;
  std::string error;
};

// folder: the script's own, against which a files route's relative folder is read.
ScriptOrError ParseScript(const std::string& text, const std::string& folder);

}  // namespace services
