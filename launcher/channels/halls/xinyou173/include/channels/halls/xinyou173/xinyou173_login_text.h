// The text the XinYou173 login page answers with after a login: items "key=value" separated by
// "&", of which "uid" (the player's user id) and "sid" (the server id) count. Keys are compared
// exactly; a later item overwrites an earlier one.
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

struct XinYou173LoginValues {
  std::optional<std::string> userId;    // "uid"
  std::optional<std::string> serverId;  // "sid"
};

// The value of an item is the text after its first "="; an item without one has an empty value.
XinYou173LoginValues ReadXinYou173LoginText(const std::string& text);

}  // namespace GAMELAUNCHER
