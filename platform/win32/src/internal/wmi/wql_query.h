// The one form of WQL query the stand-in answers.
#pragma once

#include <string>

namespace win32_impl {

// "SELECT * FROM <class>": keywords without case, blanks between the words (none needed around
// "*") and around the query; the class name is letters, digits and '_'. False for anything else.
bool ParseSelectAll(const std::wstring& query, std::wstring& className);

}  // namespace win32_impl
