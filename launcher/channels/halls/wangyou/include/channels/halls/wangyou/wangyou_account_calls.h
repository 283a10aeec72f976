// The calls of the WangYou account service (base URL: dravo_sdk_url of the configuration): each
// one a signed multipart POST whose parameters are built here, and the reply text the page gets.
#pragma once

#include <cstdint>
#include <string>

#include "channels/shared/page_login/page_form_sign.h"
#include "core/base/config/game_config.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {

inline constexpr char kWangYouConfigPath[] = "/sdk/v4/config";
inline constexpr char kWangYouLoginPath[] = "/sdk/v7/login";
inline constexpr char kWangYouRegisterPath[] = "/sdk/v7/register";
inline constexpr char kWangYouCaptchaValidatePath[] = "/sdk/v7/captchaValidate";
inline constexpr char kWangYouShowCaptchaPath[] = "/sdk/v4/showCaptcha";
inline constexpr char kWangYouRefreshCaptchaPath[] = "/sdk/v4/refreshCaptcha";
inline constexpr char kWangYouVerifyPath[] = "/sdk/v6/verify";

// What the page sends for a login or a registration.
struct WangYouCredentials {
  std::string username;
  std::string password;
  std::string verifyToken;
  std::string captcha;
  std::string captchaKey;
};

// Reads the credentials of a page's data text; missing or non-text members stay "".
WangYouCredentials ReadWangYouCredentials(const std::string& data);

// Every call's parameters, signed: with the app key, but the verification with the session key.
// now: Unix seconds; language: the web locale.
PageFormParams WangYouConfigParams(const GameConfig& config, int64_t now);
PageFormParams WangYouLoginParams(const GameConfig& config, const std::string& language,
                                 const WangYouCredentials& credentials, bool registration, int64_t now);
PageFormParams WangYouCaptchaValidateParams(const GameConfig& config, const std::string& language,
                                           const std::string& captchaType, const std::string& captchaParams,
                                           int64_t now);
PageFormParams WangYouCaptchaPictureParams(const GameConfig& config, const std::string& captchaKey, bool firstShow,
                                          int64_t now);
PageFormParams WangYouVerifyParams(const GameConfig& config, const std::string& sessionId, const std::string& sequence,
                                  const std::string& sessionKey, int64_t now);

// The text a failed transfer gives the page.
std::string WangYouNetErrorReply(int result);

// Posts the call and returns what the page gets: the body (a captcha picture as a JPEG data URI),
// or the network-error text. cancel ends the post early (as a failed transfer).
std::string CallWangYouService(const std::string& url, const PageFormParams& params, PostCancelCheck cancel);

}  // namespace GAMELAUNCHER
