// In-place replacement used to fill URL and text templates.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Replaces every occurrence of from by to; the same rule as ReplaceAll (string_replace.h): the
// search goes on after each inserted text, and an empty from changes nothing.
void StrReplaceAll(std::string& text, const std::string& from, const std::string& to);

}  // namespace GAMELAUNCHER
