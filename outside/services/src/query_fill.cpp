/*
 * Fills reply templates from the request's query. ValueOf picks the first parameter of a name with
 * its line breaks dropped. FillFromQuery copies text while replacing each "{{query.NAME}}".
 * FilledFromQuery first puts in the sign-in code, then fills the body and every header value.
 */
#include "query_fill.h"

#include "sign_in_code.h"

namespace services {
namespace {

constexpr const char* kOpen = "{{query.";
constexpr const char* kClose = "}}";

std::string ValueOf(const std::string& name, const QueryParameters& query) {
  for (const auto& [sentName, value] : query) {
    if (sentName != name) continue;
    std::string oneLine;
    for (char c : value) {
      if (c != '\r' && c != '\n') oneLine += c;
    }
    return oneLine;
  }
  return {};
}

std::string FillCode(const std::string& text, const std::string& code) {
  static const std::string kCode = "{{code}}";
  std::string filled = text;
  // The search resumes after the inserted code, so a code that itself holds "{{code}}" is not
  // replaced again.
  for (size_t at = filled.find(kCode); at != std::string::npos; at = filled.find(kCode, at + code.size())) {
    filled.replace(at, kCode.size(), code);
  }
  return filled;
}

}  // namespace

std::string FillFromQuery(const std::string& text, const QueryParameters& query) {
  std::string filled;
  size_t from = 0;
  for (size_t open = text.find(kOpen); open != std::string::npos; open = text.find(kOpen, from)) {
    const size_t nameStart = open + std::char_traits<char>::length(kOpen);
    const size_t close = text.find(kClose, nameStart);
    // An opening without a closing "}}" stops the scan; the rest, from that opening on, is copied
    // unchanged.
    if (close == std::string::npos) break;
    filled.append(text, from, open - from);
    filled += ValueOf(text.substr(nameStart, close - nameStart), query);
    // The search runs over the original text, not filled, so an inserted value is never scanned
    // for placeholders.
    from = close + std::char_traits<char>::length(kClose);
  }
  filled.append(text, from, std::string::npos);
  return filled;
}

Reply FilledFromQuery(const Reply& reply, const QueryParameters& query) {
  // The code first: a parameter's value may hold "{{code}}", and must stay as sent.
  const std::string code = reply.codeKey ? CodeFor(*reply.codeKey, ValueOf("nonce", query)) : std::string();
  const auto fill = [&](const std::string& text) {
    return FillFromQuery(reply.codeKey ? FillCode(text, code) : text, query);
  };
  Reply filled = reply;
  filled.body = fill(reply.body);
  for (auto& header : filled.headers) header.second = fill(header.second);
  return filled;
}

}  // namespace services
