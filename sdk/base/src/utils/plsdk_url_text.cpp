// URL encoding and decoding, and masking values for log lines.
#include <sstream>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/log/plsdk_secret_mask.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kUrlTextTag = "PLSDKUtils";

bool isUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '_' || byte == '.' || byte == '~';
}

// The two bytes read as a stream reads a hexadecimal integer (blanks skipped, a sign taken,
// stopping at the first byte that is no digit); false when no integer was read.
bool readHexPair(const std::string& pair, unsigned char& byte) {
  std::istringstream stream(pair);
  long value = 0;
  stream >> std::hex >> value;
  if (stream.fail()) return false;
  byte = static_cast<unsigned char>(static_cast<unsigned long>(value) & 0xFF);
  return true;
}

// Masks the value of each "name=value" of a query or fragment.
std::string maskParameters(const std::string& parameters) {
  std::string masked;
  size_t start = 0;
  while (start <= parameters.size()) {
    size_t end = parameters.find('&', start);
    if (end == std::string::npos) end = parameters.size();
    std::string parameter = parameters.substr(start, end - start);
    size_t equals = parameter.find('=');
    masked += equals == std::string::npos
                  ? parameter
                  : parameter.substr(0, equals + 1) + PLSDKUtils::maskValue(parameter.substr(equals + 1));
    if (end < parameters.size()) masked += '&';
    start = end + 1;
  }
  return masked;
}

}  // namespace

// Only lengths are logged: the values are sign-in and payment parameters, and codes returned.
std::string PLSDKUtils::urlEncode(const std::string& value) {
  auto* logger = PLSDKLogger::getInstance();
  logger->logf(PLSDKLogLevel::INFO, kUrlTextTag, "URL encoding value ({} bytes)", value.size());
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size() * 3);
  for (unsigned char byte : value) {
    if (isUnreserved(byte)) {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  logger->logf(PLSDKLogLevel::INFO, kUrlTextTag, "URL encoded result ({} bytes)", encoded.size());
  return encoded;
}

std::string PLSDKUtils::urlDecode(const std::string& value) {
  auto* logger = PLSDKLogger::getInstance();
  logger->logf(PLSDKLogLevel::INFO, kUrlTextTag, "URL decoding value ({} bytes)", value.size());
  std::string decoded;
  decoded.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char byte = 0;
    if (value[i] == '%' && i + 2 < value.size() && readHexPair(value.substr(i + 1, 2), byte)) {
      decoded += static_cast<char>(byte);
      i += 2;
    } else if (value[i] == '+') {
      decoded += ' ';
    } else {
      decoded += value[i];
    }
  }
  logger->logf(PLSDKLogLevel::INFO, kUrlTextTag, "URL decoded result ({} bytes)", decoded.size());
  return decoded;
}

std::string PLSDKUtils::maskValue(const std::string& value) { return maskSecret(value); }

std::string PLSDKUtils::maskUrl(const std::string& url) {
  size_t query = url.find_first_of("?#");
  if (query == std::string::npos) return url;
  size_t fragment = url.find('#', query);
  std::string masked = url.substr(0, query + 1);
  if (url[query] == '?') {
    masked +=
        maskParameters(url.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1));
    if (fragment != std::string::npos) masked += '#';
  }
  if (fragment != std::string::npos) masked += maskParameters(url.substr(fragment + 1));
  return masked;
}

}  // namespace PelmorSDKPC
