/*
 * Escapes and unescapes HTML and XML entities by applying ordered replace-all steps to the whole
 * string. Each step works on the output of the step before it, so the order in each list is what
 * keeps the steps from interfering.
 */
#include "support/text/entity_escape.h"

#include <initializer_list>
#include <utility>

#include "support/text/string_replace.h"

namespace GAMELAUNCHER {
namespace {

using Steps = std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>;

std::wstring ApplySteps(std::wstring text, Steps steps) {
  for (const auto& [from, to] : steps) ReplaceAllW(text, from, to);
  return text;
}

}  // namespace

// "&" goes first so that ampersands added by later steps are not escaped again. "\r" becomes
// "<br>" after "<" is escaped, so the tag stays literal, and "\r\n" becomes "<br>\n".
std::wstring HtmlEscape(const std::wstring& text) {
  return ApplySteps(
      text,
      {{L"&", L"&amp;"}, {L" ", L"&nbsp;"}, {L"<", L"&lt;"}, {L">", L"&gt;"}, {L"\r", L"<br>"}, {L"\"", L"&quot;"}});
}

// "&amp;" goes last so "&amp;lt;" becomes "&lt;" and not "<". "<br>" becomes "\r\n", so an escaped
// "\r\n" comes back as "\r\n\n".
std::wstring HtmlUnescape(const std::wstring& text) {
  return ApplySteps(
      text,
      {{L"&quot;", L"\""}, {L"<br>", L"\r\n"}, {L"&lt;", L"<"}, {L"&gt;", L">"}, {L"&nbsp;", L" "}, {L"&amp;", L"&"}});
}

std::wstring XmlEscape(const std::wstring& text) {
  return ApplySteps(text, {{L"&", L"&amp;"}, {L"<", L"&lt;"}, {L">", L"&gt;"}, {L"\"", L"&quot;"}, {L"'", L"&apos;"}});
}

// "&amp;" goes last here too, so a literal "&amp;gt;" decodes to "&gt;" and is not decoded twice.
std::wstring XmlUnescape(const std::wstring& text) {
  return ApplySteps(text, {{L"&lt;", L"<"}, {L"&gt;", L">"}, {L"&quot;", L"\""}, {L"&apos;", L"'"}, {L"&amp;", L"&"}});
}

}  // namespace GAMELAUNCHER
