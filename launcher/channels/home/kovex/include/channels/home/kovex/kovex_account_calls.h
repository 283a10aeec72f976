// The calls of the KOVEX account service (base URL: dravo_sdk_url of the configuration): each one
// a form POST whose signature is the MD5 of the signing key, the time and the call's own values
// joined as they are, while the form carries every value form-encoded.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/config/game_config.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {

inline constexpr char kKovexLoginPath[] = "/w_login.web";
inline constexpr char kKovexRegisterPath[] = "/w_register.web";
inline constexpr char kKovexVfCodePath[] = "/acquireVfCode.web";

// What the page sends; missing or non-text members are "".
struct KovexAccountParams {
  std::string username;
  std::string password;
  std::string phone;
  std::string phoneAreaCode;
  std::string vfCode;
};
KovexAccountParams ReadKovexAccountParams(const std::string& data);

// MD5 (32 lower-case hex digits) of key + time + user name in small letters + password + game
// code; the verification code's of key + time + game code + phone.
std::string KovexLoginSignature(const std::string& key, const std::string& now, const KovexAccountParams& params,
                                const std::string& gameCode);
std::string KovexVfCodeSignature(const std::string& key, const std::string& now, const std::string& gameCode,
                                 const std::string& phone);

// The forms; now in Unix seconds, language the web locale.
std::string KovexLoginForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                           int64_t now);
std::string KovexRegisterForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                              int64_t now);
std::string KovexVfCodeForm(const GameConfig& config, const std::string& language, const KovexAccountParams& params,
                            int64_t now);

// {"status":1,"data":[],"desc":"net error!"}
extern const char kKovexNetErrorReply[];

// Posts the form; the body, or the network-error text. cancel ends the post early.
std::string CallKovexService(const std::string& url, const std::string& form, PostCancelCheck cancel);

}  // namespace GAMELAUNCHER
