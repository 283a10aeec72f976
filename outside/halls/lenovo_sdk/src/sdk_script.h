// The SDK stand-in's script (format in README.md).
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lenovo_sdk {

struct SdkReply {
  std::chrono::milliseconds after{0};  // after LGSDKLogin was called, or after the reply before
  std::optional<std::string> text;     // UTF-8; none: a null pointer
};

struct SdkScript {
  // The replies come from the library's own thread; else all of them on the thread that calls
  // LGSDKLogin, before it returns.
  bool ownThread = true;
  std::vector<SdkReply> replies;  // none: the library stays silent
};

// Throws browser_stand_in::ScriptError.
SdkScript ParseSdkScript(const nlohmann::json& script);

}  // namespace lenovo_sdk
