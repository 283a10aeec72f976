/*
 * Cuts a parser message at "; last read:" so that quoted input never reaches a log.
 */
#include "masking/parser_message.h"

namespace PelmorSDKPC {

std::string withoutReadText(const std::string& message) {
  const size_t excerpt = message.find("; last read:");
  return excerpt == std::string::npos ? message : message.substr(0, excerpt);
}

}  // namespace PelmorSDKPC
