#include "report/hardware/hardware_reply.h"

#include <json/value.h>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

bool IsHardwareReportAcknowledged(const std::string& reply) {
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return false;
  const Json::Value& code = root["code"];
  try {
    return code.asInt() == 0;
  } catch (const Json::Exception&) {
    return false;
  }
}

}  // namespace GAMELAUNCHER
