// Texts in the Chinese code page 936 (GBK), in which some peers read them: the monitor service's
// install warnings, the answers of some halls and pages.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The UTF-8 text in code page 936, a character without a form there written as "?"; "" when the
// text is empty or cannot be converted.
std::string GbkFromUtf8(const std::string& text);

}  // namespace GAMELAUNCHER
