// The form of the ids the tracking client makes (device ids, request ids): a lower-case GUID text.
#pragma once

#include <regex>
#include <string>

namespace tracking_test {

inline bool IsGuidText(const std::string& text) {
  static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  return std::regex_match(text, form);
}

}  // namespace tracking_test
