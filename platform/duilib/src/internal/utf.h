// UTF-8 and the wide strings of the toolkit.
#pragma once

#include <string>
#include <string_view>

namespace duilib_impl {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace duilib_impl
