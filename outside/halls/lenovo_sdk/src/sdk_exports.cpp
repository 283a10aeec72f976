// The exports of "PCGameSDK.dll".
#include <cstdio>
#include <memory>

#include "common/script_file.h"
#include "common/stand_in_files.h"
#include "lenovo_sdk_stand_in.h"

namespace {

// Made by the first call, from the script as it is then; kept until the library is unloaded.
// Null when the script is unusable: the calls then do nothing.
lenovo_sdk::LenovoSdkStandIn* TheSdk() {
  static std::unique_ptr<lenovo_sdk::LenovoSdkStandIn> sdk = [] {
    const browser_stand_in::StandInFiles files = browser_stand_in::FilesOfThisLibrary();
    browser_stand_in::Record record(files.record);
    try {
      return std::make_unique<lenovo_sdk::LenovoSdkStandIn>(
          lenovo_sdk::ParseSdkScript(browser_stand_in::ReadScriptFile(files.script)), record);
    } catch (const browser_stand_in::ScriptError& error) {
      record.Write({{"event", "ScriptError"}, {"error", error.what()}});
      std::fprintf(stderr, "PCGameSDK.dll: %s\n", error.what());
      return std::unique_ptr<lenovo_sdk::LenovoSdkStandIn>();
    }
  }();
  return sdk.get();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void LGSDKInit(lenovo_sdk::ReplyCallback callback) {
  if (lenovo_sdk::LenovoSdkStandIn* sdk = TheSdk()) sdk->Init(callback);
}

extern "C" __attribute__((visibility("default"))) void LGSDKLogin(const char16_t* text) {
  if (lenovo_sdk::LenovoSdkStandIn* sdk = TheSdk()) sdk->Login(text);
}
