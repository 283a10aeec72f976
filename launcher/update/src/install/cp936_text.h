// Some warning texts of the install steps are held in the Chinese code page 936 (GBK), as the
// monitor service has always received them.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The UTF-8 text in code page 936; "" when it cannot be converted.
std::string Cp936FromUtf8(const std::string& text);

}  // namespace GAMELAUNCHER
