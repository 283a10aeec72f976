// The toolkit's setters take a null text as the empty one.
#pragma once

#include <string>

namespace duilib_impl {

inline std::wstring OrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace duilib_impl
