// The login page's commands: the account flows and what the launcher answers itself.
#include <json/value.h>

#include <cstdint>
#include <cstdlib>

#include "channels/home/mobile_game/mobile_game_channel_state.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "core/app/browser/web_login_bridge.h"
#include "core/app/context/channel_host.h"
#include "core/base/json/json_text.h"
#include "support/files/file_existence.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/system/device_id.h"
#include "support/text/data_uri.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// A page argument: the member's string, "" when the text is no object or the member no string.
std::string PageArgument(const std::string& arguments, const char* name) {
  Json::Value root;
  std::string value;
  if (ParseJsonObject(arguments, root)) CopyJsonString(root, name, value);
  return value;
}

std::string NowText() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

// A number the page sent as text, read as std::stoi reads it; fallback when it holds none.
int PageNumber(const std::string& text, int fallback) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin || value < INT32_MIN || value > INT32_MAX) return fallback;
  return static_cast<int>(value);
}

bool StatusIsZero(const Json::Value& root) {
  int32_t status = -1;
  return JsonWholeInt32(root["status"], status) && status == 0;
}

}  // namespace

void MobileGameChannelState::OnLogin(const std::string& arguments, const PageReply& reply) {
  MobileGameParams params = BaseParams(true);
  params["username"] = PageArgument(arguments, "username");
  params["password"] = PageArgument(arguments, "password");
  params["device_id"] = config->deviceId;
  params["os"] = config->os;
  params["channel"] = config->opId;
  params["captcha"] = "";
  params["captcha_key"] = "";
  PostAccount("/V4s/login", params, config->brandSdkAppKey, reply, false,
              [this](const std::string& answer, const PageReply& page) { AnswerLogin(answer, page); });
}

void MobileGameChannelState::OnGetMobileCode(const std::string& arguments, const PageReply& reply) {
  const std::string phone = PageArgument(arguments, "phonenum");
  MobileGameParams params = BaseParams(true);
  params["mobile"] = phone;
  AddDevice(params);
  PostAccount("/V4s/getUserTypeByMobile", params, config->brandSdkAppKey, reply, false,
              [this, phone](const std::string& answer, const PageReply& page) { OnUserTypeReply(phone, answer, page); });
}

void MobileGameChannelState::OnUserTypeReply(const std::string& phone, const std::string& reply, const PageReply& page) {
  Json::Value root;
  if (!ParseJsonObject(reply, root) || !StatusIsZero(root)) {
    if (page) page(reply);
    return;
  }
  int32_t type = 0;
  if (root["data"].isObject() && JsonWholeInt32(root["data"]["type"], type)) userType_ = type;
  MobileGameParams params = BaseParams(true);
  params["mobile"] = phone;
  params["uuid"] = "0";
  params["type"] = userType_ != 0 ? "4" : "1";
  params["info"] = "";
  PostAccount("/V4s/sendCode", params, config->brandSdkAppKey, page, true);
}

void MobileGameChannelState::OnPhoneLogin(const std::string& arguments, const PageReply& reply) {
  const std::string phone = PageArgument(arguments, "phonenum");
  MobileGameParams params = BaseParams(true);
  params["mobile"] = phone;
  params["uuid"] = "0";
  params["type"] = userType_ != 0 ? "4" : "1";
  params["code"] = PageArgument(arguments, "mobilecode");
  params["version"] = "2.0";
  PostAccount("/V4s/checkCode", params, config->brandSdkAppKey, reply, false,
              [this, phone](const std::string& answer, const PageReply& page) { OnCheckCodeReply(phone, answer, page); });
}

void MobileGameChannelState::OnCheckCodeReply(const std::string& phone, const std::string& reply, const PageReply& page) {
  Json::Value root;
  std::string codeKey;
  if (ParseJsonObject(reply, root) && root["data"].isObject()) CopyJsonString(root["data"], "mobile_code_key", codeKey);
  if (!root.isObject() || !StatusIsZero(root) || codeKey.empty()) {
    if (page) page(reply);
    return;
  }
  MobileGameParams params = BaseParams(true);
  params["mobile_code_key"] = codeKey;
  AddDevice(params);
  params["captcha_key"] = "";
  if (userType_ != 0) {
    params["mobile"] = phone;
    params["captcha"] = "";
    PostAccount("/V4s/verifyBySms", params, config->brandSdkAppKey, page, true,
                [this](const std::string& answer, const PageReply&) { OnLoginResult(answer, false); });
    return;
  }
  params["username"] = phone;
  params["type"] = "10";
  params["password"] = "";
  params["captcha"] = "";
  PostAccount("/V4s/register", params, config->brandSdkAppKey, page, false,
              [this](const std::string& answer, const PageReply& next) { OnPhoneRegisterReply(answer, next); });
}

void MobileGameChannelState::OnPhoneRegisterReply(const std::string& reply, const PageReply& page) {
  Json::Value root;
  if (!ParseJsonObject(reply, root) || !StatusIsZero(root)) {
    if (page) page(reply);
    return;
  }
  Json::Value login(Json::objectValue);
  std::string username;
  std::string password;
  if (root["data"].isObject()) {
    CopyJsonString(root["data"], "username", username);
    CopyJsonString(root["data"], "password", password);
  }
  login["username"] = username;
  login["password"] = password.empty() ? "" : Md5Hex(password);
  OnLogin(WriteCompactJson(login), page);
}

void MobileGameChannelState::OnSmallLogin(const std::string& /*arguments*/, const PageReply& reply) {
  MobileGameCachedSession cached;
  if (!host().IsMultiOpen()) {
    cache_.ReadSession(cache_.LastUuid(), config->deviceId, config->gameId == kMobileGameQrOpGameId, cached);
  }
  MobileGameParams params = BaseParams(true);
  params["sessionId"] = cached.sessionId;
  AddDevice(params);
  params["sequence"] = cached.sequence;
  params["captcha_key"] = "";
  PostAccount("/V4s/verify", params, cached.sessionKey, reply, false,
              [this](const std::string& answer, const PageReply& page) { AnswerLogin(answer, page); });
}

void MobileGameChannelState::OnVerifyToken(const std::string& /*arguments*/, const PageReply& reply) {
  MobileGameParams params = BaseParams(false);
  params["token"] = session().token;
  PostAccount("/v4/verifyToken", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnRegister(const std::string& arguments, const PageReply& reply) {
  MobileGameParams params = BaseParams(true);
  params["username"] = PageArgument(arguments, "username");
  params["password"] = PageArgument(arguments, "password");
  params["type"] = PageArgument(arguments, "type");
  params["mobile_code_key"] = PageArgument(arguments, "mobilecode");
  AddDevice(params);
  params["captcha_key"] = "";
  params["captcha"] = "";
  PostAccount("/V4s/register", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnCheckUserIsRealName(const std::string& /*arguments*/, const PageReply& reply) {
  MobileGameParams params = BaseParams(true);
  params["session_id"] = session().sessionId;
  AddDevice(params);
  PostAccount("/V4s/chkAdUser", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnRealNameVerification(const std::string& arguments, const PageReply& reply) {
  MobileGameParams params = BaseParams(true);
  params["real_name"] = PageArgument(arguments, "realname");
  params["id_card"] = PageArgument(arguments, "cardid");
  params["id_type"] = PageArgument(arguments, "typeid");
  params["session_id"] = session().sessionId;
  params["device_id"] = "";
  params["os"] = "";
  params["channel_id"] = "";
  PostAccount("/V4s/setRealName", params, config->brandSdkAppKey, reply, true);
}

void MobileGameChannelState::OnGetResources(const std::string& /*arguments*/, const PageReply& reply) {
  const std::wstring images = exeDir() + L"res/img/";
  Json::Value resources(Json::objectValue);
  resources["data"]["game_name"] = config->gameName;
  resources["url"]["to_download"] = config->brandSdkToDownload;
  resources["url"]["privacy_policy"] = config->brandSdkPrivacyPolicy;
  resources["url"]["service_agreement"] = config->brandSdkServiceAgreement;
  resources["img"]["dravo_logo"] = ImageFileToDataUri(images + L"logo.png");
  resources["img"]["game_logo"] = ImageFileToDataUri(images + L"game_logo_4c5e6124.png");
  resources["img"]["success_bg"] = ImageFileToDataUri(images + L"success_bg_ac656fd5.png");
  resources["img"]["background"] = ImageFileToDataUri(images + L"background_44e1075e.jpg");
  if (reply) reply(WriteStyledJson(resources));
}

void MobileGameChannelState::OnIntoGameStatus(const std::string& /*arguments*/, const PageReply& reply) {
  if (!ShowStartProgress()) {
    if (reply) reply(MakeMobileGameStatusReply("into_game"));
    return;
  }
  if (config->verCode.load() == 0) {
    if (reply) reply(MakeMobileGameStatusReply("download_game"));
    return;
  }
  requests_.Run([this, reply] {
    const std::string answer = ProbeUpdate();
    if (reply) reply(MakeMobileGameStatusReply(answer));
  });
}

std::string MobileGameChannelState::ProbeUpdate() const {
  const int installed = config->verCode.load();
  std::string url = config->updateQueryUrl;
  url += config->branchId.empty() ? "?game_id=" + config->gameId + "&op_id=" + config->opId
                                  : "?branch_id=" + config->branchId;
  url += "&interior_version=" + std::to_string(installed) + "&v=" + NowText();
  HttpClient client;
  std::string text;
  const int result = client.Get(url, text, L"", "", static_cast<int>(kMobileGameRequestBound.count()));
  Json::Value root;
  if (result != kHttpOk) {
    WriteLog(L"[mobilegame hall] request error url:%s, error code: %d", Utf8ToWide(url).c_str(), result);
    return "into_game";
  }
  if (!ParseJsonObject(text, root)) {
    WriteLog(L"[mobilegame hall] request updata url error msg: %s", Utf8ToWide(text).c_str());
    return "into_game";
  }
  int32_t code = -1;
  const Json::Value& data = root["data"];
  if (!JsonWholeInt32(root["code"], code) || code != 0 || !data.isObject()) return "into_game";
  const Json::Value& remoteValue = data["interior_version"];
  int remote = 0;
  if (remoteValue.isString()) {
    remote = PageNumber(remoteValue.asString(), 0);
  } else if (remoteValue.isInt()) {
    remote = remoteValue.asInt();
  }
  if (remote != installed) return "update_game";
  const Json::Value& increments = data["increment_files"];
  return increments.isArray() && !increments.empty() ? "update_game" : "into_game";
}

void MobileGameChannelState::OnIntoGame(const std::string& /*arguments*/, const PageReply& /*reply*/) {
  enterGameRequested_ = true;
  RequestConfig();
  host().CreateMainWnd();
}

void MobileGameChannelState::RequestConfig() {
  MobileGameParams params = BaseParams(true);
  params["version"] = "V4";
  PostAccount("/V4s/config", params, session().sessionKey, nullptr, false,
              [this](const std::string& answer, const PageReply&) { OnConfigReply(answer); });
}

void MobileGameChannelState::OnConfigReply(const std::string& reply) {
  Json::Value root;
  if (!ParseJsonText(reply, root) || !root.isObject() || !root["data"].isArray()) return;
  for (const Json::Value& entry : root["data"]) {
    if (!entry.isObject() || !entry["key"].isString() || entry["key"].asString() != "gameChargeUrl") continue;
    if (!entry["value"].isString()) continue;
    std::lock_guard<std::mutex> lock(sessionLock_);
    chargeUrl_ = entry["value"].asString();
    return;
  }
}

void MobileGameChannelState::OnLogout(const std::string& /*arguments*/, const PageReply& reply) {
  Json::Value answer(Json::objectValue);
  answer["desc"] = "\xE6\x88\x90\xE5\x8A\x9F";
  answer["status"] = 0;
  if (reply) reply(WriteCompactJson(answer));
  ClearUserCache(session().uuid);
}

void MobileGameChannelState::OnClose(const std::string& /*arguments*/, const PageReply& /*reply*/) {
  host().ExitApp(true, true);
}

void MobileGameChannelState::OnOpenNewWeb(const std::string& arguments, const PageReply& /*reply*/) {
  int width = PageNumber(PageArgument(arguments, "width"), 800);
  int height = PageNumber(PageArgument(arguments, "height"), 600);
  if (width > 1920 || width < 200) width = 800;
  if (height > 1080 || height < 200) height = 600;
  WebLoginBridge::GetInstance().OpenWebWnd(AnsiToWide(PageArgument(arguments, "url")), width, height);
}

void MobileGameChannelState::OnGetAutoLoginStatus(const std::string& /*arguments*/, const PageReply& reply) {
  Json::Value answer(Json::objectValue);
  answer["auto_login"] = IsAutoLogin() ? 1 : 0;
  answer["status"] = 0;
  std::string text = WriteCompactJson(answer);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (reply) reply(text);
}

void MobileGameChannelState::OnSetAutoLoginStatus(const std::string& arguments, const PageReply& /*reply*/) {
  Json::Value root;
  int32_t value = 0;
  if (ParseJsonObject(arguments, root) && root["autologin"].isInt()) value = root["autologin"].asInt();
  const std::wstring path = HardConfigPath();
  if (!FileExists(path)) return;
  WritePrivateProfileStringW(L"LoginInfo", L"autoLogin", value == 1 ? L"yes" : L"no", path.c_str());
}

}  // namespace GAMELAUNCHER
