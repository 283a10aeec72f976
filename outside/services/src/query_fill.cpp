#include "query_fill.h"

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

}  // namespace

std::string FillFromQuery(const std::string& text, const QueryParameters& query) {
  std::string filled;
  size_t from = 0;
  for (size_t open = text.find(kOpen); open != std::string::npos; open = text.find(kOpen, from)) {
    const size_t nameStart = open + std::char_traits<char>::length(kOpen);
    const size_t close = text.find(kClose, nameStart);
    if (close == std::string::npos) break;
    filled.append(text, from, open - from);
    filled += ValueOf(text.substr(nameStart, close - nameStart), query);
    from = close + std::char_traits<char>::length(kClose);
  }
  filled.append(text, from, std::string::npos);
  return filled;
}

Reply FilledFromQuery(const Reply& reply, const QueryParameters& query) {
  Reply filled = reply;
  filled.body = FillFromQuery(reply.body, query);
  for (auto& header : filled.headers) header.second = FillFromQuery(header.second, query);
  return filled;
}

}  // namespace services
