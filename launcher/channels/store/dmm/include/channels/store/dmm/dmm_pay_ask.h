// The game's "pay_ask" text: the DMM points to spend, "|", then the URL-encoded address of the
// item (which the launcher does not use).
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The points of a text of exactly two fields; "" for any other text, and for an empty first field.
std::string DmmPayAskPoints(const std::string& params);

}  // namespace GAMELAUNCHER
