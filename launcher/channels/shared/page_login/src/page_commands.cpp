/*
 * Turns the login page's command payloads into window openings and builds the JSON replies the
 * page receives. A payload that does not parse falls back to defaults instead of failing.
 */
#include "channels/shared/page_login/page_commands.h"

#include "core/app/browser/web_login_bridge.h"
#include "core/base/json/json_text.h"
#include "support/text/data_uri.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// A page's window size: a decimal text within the bounds, else the fallback.
int WindowSize(const std::string& text, int low, int high, int fallback) {
  // Nine digits at most stay below 1,000,000,000, so the loop cannot overflow; "1024" gives 1024,
  // while "12px", "-5" or a value past the bounds gives the fallback.
  if (text.empty() || text.size() > 9) return fallback;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value < low || value > high ? fallback : value;
}

}  // namespace

// The fixed answer to onCheckUserIsRealName: status 0 and is_real 1 with an empty name and card,
// for any player.
const char kPageRealNameReply[] =
    "{\"status\":0,\"data\":{\"is_real\":1,\"is_charge\":1,\"real_name\":\"\",\"id_type\":1,\"card\":\"\","
    "\"is_ad_device\":0},\"desc\":\"\\u6210\\u529f\"}";

Json::Value PageResources(const GameConfig* config, const std::wstring& exeDir) {
  const std::wstring pictures = exeDir + L"res/img/";
  Json::Value resources(Json::objectValue);
  // A null config leaves the name and the three links empty, but the images are still read from
  // exeDir plus "res/img/", so exeDir must end with a separator.
  resources["data"]["game_name"] = config ? config->gameName : "";
  resources["url"]["to_download"] = config ? config->brandSdkToDownload : "";
  resources["url"]["privacy_policy"] = config ? config->brandSdkPrivacyPolicy : "";
  resources["url"]["service_agreement"] = config ? config->brandSdkServiceAgreement : "";
  resources["img"]["dravo_logo"] = ImageFileToDataUri(pictures + L"logo.png");
  resources["img"]["game_logo"] = ImageFileToDataUri(pictures + L"game_logo_4c5e6124.png");
  resources["img"]["success_bg"] = ImageFileToDataUri(pictures + L"success_bg_ac656fd5.png");
  resources["img"]["background"] = ImageFileToDataUri(pictures + L"background_44e1075e.jpg");
  return resources;
}

std::string PageResourcesReply(const GameConfig* config, const std::wstring& exeDir) {
  return WriteTabStyledJson(PageResources(config, exeDir));
}

void OpenPageNewWeb(const WebLoginBridge& bridge, const std::string& data) {
  std::string url, width, height;
  Json::Value root;
  if (ParseJsonObject(data, root)) {
    CopyJsonString(root, "url", url);
    CopyJsonString(root, "width", width);
    CopyJsonString(root, "height", height);
  }
  // An unparsed payload still opens a window, with an empty url and 800 x 600; the sizes are
  // parsed from text and bounded to 200..1920 by 200..1080.
  bridge.OpenWebWnd(AnsiToWide(url), WindowSize(width, 200, 1920, 800), WindowSize(height, 200, 1080, 600));
}

void OpenGameWebWnd(const WebLoginBridge& bridge, const std::string& paramsJson) {
  Json::Value params;
  std::string url;
  int32_t width = 1000;
  int32_t height = 600;
  if (ParseJsonObject(paramsJson, params)) {
    CopyJsonString(params, "url", url);
    int32_t given = 0;
    if (JsonInt32(params["width"], given)) width = given;
    if (JsonInt32(params["height"], given)) height = given;
  }
  // Given sizes are used without bounds, else 1000 x 600; without a url nothing opens.
  if (!url.empty()) bridge.OpenWebWnd(Utf8ToWide(url), width, height);
}

std::string PageLogoutReply() {
  Json::Value done(Json::objectValue);
  done["desc"] = "成功";
  done["status"] = 0;
  return WriteCompactJson(done);
}

std::string AutoLoginStatusReply(bool on) {
  Json::Value status(Json::objectValue);
  status["status"] = 0;
  status["auto_login"] = on ? 1 : 0;
  std::string text = WriteCompactJson(status);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool AutoLoginRequested(const std::string& data) {
  Json::Value root;
  int32_t autoLogin = 0;
  // Only an integer member equal to 1 asks for auto login; a missing, non-integer or unparsable
  // value gives false, which turns auto login off.
  if (!ParseJsonObject(data, root) || !JsonMember(root, "autologin").isIntegral() ||
      !JsonInt32(JsonMember(root, "autologin"), autoLogin)) {
    return false;
  }
  return autoLogin == 1;
}

int64_t LoginSeconds(const std::string& loginTs) {
  int64_t seconds = 0;
  // Takes the leading digits of the first ten characters, so "1700000000123" gives 1700000000 and
  // text without leading digits gives 0.
  for (char c : loginTs.substr(0, 10)) {
    if (c < '0' || c > '9') break;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds;
}

}  // namespace GAMELAUNCHER
