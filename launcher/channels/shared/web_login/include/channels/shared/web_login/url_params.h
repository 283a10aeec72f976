// Parameters of "key=value&key=value" texts, as the query of an address a login page lands on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace GAMELAUNCHER {

// The query of an address: what follows its first "?" up to a "#"; empty without one.
std::string_view QueryOf(std::string_view address);
// The value of the first parameter whose whole name is key ("uid" is not found in "xuid=5"), as
// written (not decoded), up to the next "&"; nothing when no parameter has that name.
std::optional<std::string> GetParamValue(std::string_view text, std::string_view key);
// The address with the value of every query parameter named key replaced by ***: what a log may
// show of an address that carries a login code.
std::string MaskParamValue(std::string_view address, std::string_view key);

}  // namespace GAMELAUNCHER
