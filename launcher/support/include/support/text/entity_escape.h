// Entity escaping for texts shown in web views. Each step replaces every occurrence over the whole
// text, in a fixed order: "&" is escaped first and unescaped last, so one level at a time.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// "&", blank, "<", ">", carriage return (as "<br>") and double quote.
std::wstring HtmlEscape(const std::wstring& text);
// "&quot;", "<br>" (as CR LF), "&lt;", "&gt;", "&nbsp;", "&amp;".
std::wstring HtmlUnescape(const std::wstring& text);
// "&", "<", ">", double quote and "'".
std::wstring XmlEscape(const std::wstring& text);
std::wstring XmlUnescape(const std::wstring& text);

}  // namespace GAMELAUNCHER
