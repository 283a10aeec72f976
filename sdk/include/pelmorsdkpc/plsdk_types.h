// The records and callbacks that cross between the SDK and its host. The host and the SDK share
// the compiler, the standard library and the nlohmann json release, since std::string,
// std::function and nlohmann::json pass by const reference. Records handed to a callback live
// only during that call.
#pragma once

#include <functional>
#include <string>

namespace PelmorSDKPC {

template <typename T>
struct PLSDKResult {
  bool success = false;
  T data{};
  std::string error;  // empty on success
};

struct PLSDKUserInfo {
  std::string userID;
  std::string userName;
  std::string email;
  std::string phone;
  std::string vip;
  std::string accessToken;
};

struct PLSDKGameInfo {
  std::string accountId;
  std::string accessToken;
  std::string appKey;
};

using PLSDKInitCallback = std::function<void(bool success, const std::string& message)>;
using PLSDKLoginCallback = std::function<void(const PLSDKResult<PLSDKUserInfo>&)>;
using PLSDKGameLoginCallback = std::function<void(const PLSDKResult<PLSDKGameInfo>&)>;
using PLSDKLogLineCallback = std::function<void(const std::string& line)>;

}  // namespace PelmorSDKPC
