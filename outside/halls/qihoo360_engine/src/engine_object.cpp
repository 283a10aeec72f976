/*
 * Implements the engine methods a caller drives. The pay call records its seven texts and returns
 * the scripted result. GetGameParam answers a size query followed by a copy, taking its texts from
 * the scripted list.
 */
#include "engine_object.h"

#include <cstring>

namespace engine360 {

bool Engine::ShowMiniPaySalesWnd(const char* userId, const char* channelSkey, const char* amount, const char* roleId,
                                 const char* productId, const char* strExt, const char* appKey) {
  nlohmann::json args = nlohmann::json::array();
  for (const char* text : {userId, channelSkey, amount, roleId, productId, strExt, appKey}) {
    args.push_back(browser_stand_in::NarrowText(text));
  }
  record_.Write({{"call", "ShowMiniPaySalesWnd"}, {"args", args}});
  return script_.payResult;
}

int Engine::GetGameParam(char* buffer, int size) {
  int result = 0;
  // A null buffer is a size query. It takes the next scripted text and stays on the last one once
  // the list runs out. It returns the length, plus 1 for the NUL when "terminated": "ab" gives 3,
  // and an empty text gives 0.
  if (!buffer) {
    if (!script_.gameParams.empty()) {
      asked_ = script_.gameParams[nextParam_];
      if (nextParam_ + 1 < script_.gameParams.size()) ++nextParam_;
    }
    result = asked_.empty() ? 0 : static_cast<int>(asked_.size()) + (script_.terminated ? 1 : 0);
  } else {
    const size_t needed = asked_.size() + (script_.terminated ? 1 : 0);
    // The copy uses the text of the last size query. It fails (0) when size is negative or smaller
    // than needed, or when that text is empty.
    if (size >= 0 && static_cast<size_t>(size) >= needed && !asked_.empty()) {
      std::memcpy(buffer, asked_.data(), asked_.size());
      if (script_.terminated) buffer[asked_.size()] = '\0';
      result = 1;
    }
  }
  record_.Write({{"call", "GetGameParam"}, {"buffer", buffer != nullptr}, {"size", size}, {"result", result}});
  return result;
}

}  // namespace engine360
