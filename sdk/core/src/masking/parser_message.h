// Parser messages as the SDK may log them.
#pragma once

#include <string>

namespace PelmorSDKPC {

// The JSON parser's message without its "last read" excerpt, which may quote a token of the file.
std::string withoutReadText(const std::string& message);

}  // namespace PelmorSDKPC
