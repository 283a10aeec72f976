#include "report/hardware/hardware_reply.h"

#include <json/value.h>

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

bool IsHardwareReportAcknowledged(const std::string& reply) {
  Json::Value root;
  if (!ParseJsonObject(reply, root)) return false;
  // A reply without a code acknowledges too.
  const Json::Value& code = JsonMember(root, "code");
  int32_t number = 0;
  return code.isNull() || (JsonInt32(code, number) && number == 0);
}

}  // namespace GAMELAUNCHER
