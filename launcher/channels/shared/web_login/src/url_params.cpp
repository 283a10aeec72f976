/*
 * Splits a query into its name=value parameters, to read one by name or to mask every value of a
 * name, leaving the rest of the address as written.
 */
#include "channels/shared/web_login/url_params.h"

#include <functional>

namespace GAMELAUNCHER {
namespace {

// Calls visit with each "name=value" parameter of the text and its offset in it.
void ForEachParam(std::string_view text, const std::function<bool(std::string_view, size_t)>& visit) {
  size_t begin = 0;
  // "<=" visits an empty text as one empty parameter and a trailing "&" as an empty last one;
  // "a=1&b=2" gives "a=1" at 0 and "b=2" at 4.
  while (begin <= text.size()) {
    const size_t end = std::min(text.find('&', begin), text.size());
    if (!visit(text.substr(begin, end - begin), begin)) return;
    begin = end + 1;
  }
}

bool HasName(std::string_view param, std::string_view key) {
  // A name without "=", as "uid", never matches; "uid=" matches with an empty value.
  return param.size() > key.size() && param.compare(0, key.size(), key) == 0 && param[key.size()] == '=';
}

}  // namespace

std::string_view QueryOf(std::string_view address) {
  const size_t mark = address.find('?');
  if (mark == std::string_view::npos) return {};
  const std::string_view rest = address.substr(mark + 1);
  return rest.substr(0, rest.find('#'));
}

std::optional<std::string> GetParamValue(std::string_view text, std::string_view key) {
  std::optional<std::string> value;
  ForEachParam(text, [&](std::string_view param, size_t) {
    if (!HasName(param, key)) return true;
    value = std::string(param.substr(key.size() + 1));
    return false;
  });
  return value;
}

std::string MaskParamValue(std::string_view address, std::string_view key) {
  const std::string_view query = QueryOf(address);
  if (query.empty()) return std::string(address);
  // The query is a view into address, so its offset is where the unchanged prefix ends.
  const size_t queryStart = static_cast<size_t>(query.data() - address.data());
  std::string masked(address.substr(0, queryStart));
  // "p?code=abc&s=1#t" with key code gives "p?code=***&s=1#t".
  ForEachParam(query, [&](std::string_view param, size_t offset) {
    if (offset != 0) masked += '&';
    masked += HasName(param, key) ? std::string(key) + "=***" : std::string(param);
    return true;
  });
  masked += address.substr(queryStart + query.size());
  return masked;
}

}  // namespace GAMELAUNCHER
