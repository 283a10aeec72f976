// The script: which reply each request gets, by method and path.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services {

struct Reply {
  enum class Action {
    Answer,  // status, headers and body
    Stall,   // no answer until the client hangs up or the server stops
    Close,   // the connection ends (FIN) without a byte of reply
    Reset,   // the connection is reset (RST) without a byte of reply
  };
  Action action = Action::Answer;
  std::chrono::milliseconds delay{0};  // before the action
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct Route {
  std::string method;
  std::string path;
  bool prefix = false;         // path starts the request paths it takes, instead of being the whole path
  std::vector<Reply> replies;  // never empty: the next request gets the next one, the last one repeats

  bool Takes(const std::string& requestMethod, const std::string& requestPath) const;
};

struct Script {
  std::vector<Route> routes;  // the first route that takes a request answers it
};

struct ScriptOrError {
  std::optional<Script> script;
  std::string error;
};

ScriptOrError ParseScript(const std::string& text);

}  // namespace services
