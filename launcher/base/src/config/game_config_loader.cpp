/*
 * Fills a GameConfig from the deciphered init data and from the machine, and updates the shared
 * report context. LoadGameConfig copies the init data's keys into fields through tables of member
 * pointers. It refuses the load when a text that goes into a path is more than one path name. It
 * then writes gamecfg beside the executable and sets the game folder under the work dir, or at the
 * install path that ResolveInstallPath settles. Last it reads ver.ini and the machine's facts and
 * sets the URLs built from the API base. The report context is read once at the start and written
 * back once, with its ids filled in.
 */
#include "core/base/config/game_config_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/config/init_data.h"
#include "core/base/config/install_path_rule.h"
#include "core/base/config/launcher_settings.h"
#include "core/base/config/work_dir.h"
#include "support/files/file_existence.h"
#include "support/files/path_component.h"
#include "support/folders/exe_paths.h"
#include "support/log/launcher_log.h"
#include "support/system/device_id.h"
#include "support/system/os_version_name.h"
#include "support/text/string_trim.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Wide characters read for ver.ini's version, terminator included.
constexpr DWORD kMaxVersionText = 260;
// Wide characters for the computer name, terminator included; when the name does not fit,
// GetComputerNameW fails and deviceName keeps its earlier value.
constexpr DWORD kComputerNameBuffer = 16;

// An init-data key and the std::string field of GameConfig it is copied into, as a member pointer.
struct TextKey {
  const char* key;
  std::string GameConfig::*field;
};

// The same for SharedText fields, which are filled through their Set.
struct SharedTextKey {
  const char* key;
  SharedText GameConfig::*field;
};

// Each value is copied as UTF-8 text unchanged, and a key the init data lacks leaves its field as
// it was; note that update_url fills apiBaseUrl.
constexpr TextKey kTextKeys[] = {
    {"game_id", &GameConfig::gameId},
    {"game_name", &GameConfig::gameName},
    {"exe_name", &GameConfig::exeName},
    {"op_id", &GameConfig::opId},
    {"acc_system_id", &GameConfig::accSystemId},
    {"op_game_id", &GameConfig::opGameId},
    {"op_game_name", &GameConfig::opGameName},
    {"op_name", &GameConfig::opName},
    {"app_id", &GameConfig::appId},
    {"op_app_id", &GameConfig::opAppId},
    {"op_app_key", &GameConfig::opAppKey},
    {"bind_domain", &GameConfig::bindDomain},
    {"conf_id", &GameConfig::confId},
    {"sdk_id", &GameConfig::sdkId},
    {"main_domain", &GameConfig::mainDomain},
    {"scheme_id", &GameConfig::schemeId},
    {"package_id", &GameConfig::packageId},
    {"srv_url", &GameConfig::srvUrl},
    {"role_url", &GameConfig::roleUrl},
    {"vsdk_app_id", &GameConfig::vsdkAppId},
    {"vsdk_key", &GameConfig::vsdkKey},
    {"patch_update", &GameConfig::patchUpdate},
    {"open_auto_install_path", &GameConfig::openAutoInstallPath},
    {"bintang_url", &GameConfig::bintangUrl},
    {"exe_extra_parame", &GameConfig::exeExtraParam},
    {"rvn_pay_url", &GameConfig::rvnPayUrl},
    {"rvn_server_id", &GameConfig::rvnServerId},
    {"collect_url", &GameConfig::collectUrl},
    {"update_url", &GameConfig::apiBaseUrl},
    {"dump_url", &GameConfig::dumpUrl},
    {"game_dump_dir", &GameConfig::gameDumpDir},
    {"branch_id", &GameConfig::branchId},
    {"micro_up_url", &GameConfig::microUpUrl},
    {"dravo_sdk_appid", &GameConfig::brandSdkAppId},
    {"dravo_sdk_appkey", &GameConfig::brandSdkAppKey},
    {"dravo_sdk_appsecret", &GameConfig::brandSdkAppSecret},
    {"dravo_sdk_url", &GameConfig::brandSdkUrl},
    {"dravo_sdk_to_download", &GameConfig::brandSdkToDownload},
    {"dravo_sdk_privacy_policy", &GameConfig::brandSdkPrivacyPolicy},
    {"dravo_sdk_service_agreement", &GameConfig::brandSdkServiceAgreement},
};

// Keys whose fields are SharedText rather than plain strings.
constexpr SharedTextKey kSharedTextKeys[] = {
    {"dravo_sdk_token", &GameConfig::brandSdkToken},
};

// The decimal number at the start of the text, as the C library's atoi reads it, held to 32 bits.
int32_t DecimalValue(const std::string& text) {
  // strtoll skips leading spaces, reads a sign and digits, and gives 0 when there are none:
  // "42abc" gives 42, " -7" gives -7, "abc" gives 0.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // An out-of-range value is held to 32 bits: "99999999999" gives 2147483647.
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Only keys the init data holds overwrite fields, so a config loaded twice keeps the earlier
// values of keys the later data lacks.
void CopyInitData(const InitData& initData, GameConfig& config) {
  for (const TextKey& entry : kTextKeys) {
    if (std::optional<std::string> text = initData.Find(entry.key)) config.*entry.field = std::move(*text);
  }
  for (const SharedTextKey& entry : kSharedTextKeys) {
    if (std::optional<std::string> text = initData.Find(entry.key)) (config.*entry.field).Set(*text);
  }
  // bind_flag arrives as text and is read as a number, so a non-numeric text gives 0.
  if (std::optional<std::string> text = initData.Find("bind_flag")) config.bindFlag = DecimalValue(*text);
  // The folder name is kept as wide text because it goes into paths.
  if (std::optional<std::string> text = initData.Find("dravo_sdk_flodername")) config.sdkFolderName = Utf8ToWide(*text);
  // The whole init data is kept as well, so keys outside the tables can still be looked up later.
  config.initData = initData;
}

// The texts the launcher puts into paths as one name: the game's executable (beside the game
// folder), the install folder's name and the instance id (the default install folder's name and
// the push icon's folder). Empty folder name and instance id stand for the defaults.
bool PathNamesAreOneComponent(const InitData& initData, const GameConfig& config, const std::wstring& instanceId) {
  // mayBeEmpty marks a text whose empty value stands for a default and so is not checked.
  struct Name {
    const char* key;
    std::wstring text;
    bool mayBeEmpty;
  };
  // exe_name is skipped when empty only if the init data did not give it; a given but empty
  // exe_name goes to IsOnePathComponent like any other text.
  const Name names[] = {
      {"exe_name", Utf8ToWide(config.exeName), !initData.Find("exe_name")},
      {"dravo_sdk_flodername", config.sdkFolderName, true},
      {"sguid", instanceId, true},
  };
  for (const Name& name : names) {
    if (name.text.empty() && name.mayBeEmpty) continue;
    if (!IsOnePathComponent(name.text)) {
      WriteLog(L"[gameLauncher] %S is not one file name: %s", name.key, name.text.c_str());
      return false;
    }
  }
  return true;
}

// Cuts only at a forward slash: "a/b/c.exe" gives "c.exe", while "a\\c.exe" is returned whole.
std::wstring FileNameOf(const std::wstring& path) {
  const size_t cut = path.rfind(L'/');
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// WritePrivateProfileStringW creates the gamecfg file when it is missing; its General section gets
// both ids, the launcher's file name and the folder name.
void WriteGameCfg(const GameConfig& config, const LoadPaths& paths) {
  const std::wstring file = paths.exeDir + L"gamecfg";
  WritePrivateProfileStringW(L"General", L"opid", Utf8ToWide(config.opId).c_str(), file.c_str());
  WritePrivateProfileStringW(L"General", L"gameid", Utf8ToWide(config.gameId).c_str(), file.c_str());
  WritePrivateProfileStringW(L"General", L"sdkExe", FileNameOf(paths.exePath).c_str(), file.c_str());
  WritePrivateProfileStringW(L"General", L"sdkFloderName", config.sdkFolderName.c_str(), file.c_str());
}

// Reads from the game folder, so that folder must be set first; without ver.ini the version and
// its code keep their values.
void ReadGameVersion(GameConfig& config) {
  const std::wstring verIni = Utf8ToWide(config.gameFolder.Get()) + L"ver.ini";
  if (!FileExists(verIni)) return;
  std::vector<wchar_t> buffer(kMaxVersionText, L'\0');
  // length leaves out the terminator, and a longer value is cut to 259 characters.
  const DWORD length =
      GetPrivateProfileStringW(L"General", L"version", L"", buffer.data(), kMaxVersionText, verIni.c_str());
  config.gameVersion.Set(TrimA(WideToUtf8(std::wstring(buffer.data(), length))));
  // A missing or non-numeric ver_code gives 0.
  config.verCode = static_cast<int32_t>(GetPrivateProfileIntW(L"General", L"ver_code", 0, verIni.c_str()));
}

void ReadMachineFacts(const std::string& language, GameConfig& config) {
  config.os = WideToUtf8(GetOsDescription());
  // Width and height of the primary screen joined by "*", as "1920*1080".
  config.screenResolution =
      std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "*" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
  GetDeviceId(config.deviceId);
  WriteLog(L"[gameLauncher] Local device id is: %s", Utf8ToWide(config.deviceId).c_str());
  wchar_t name[kComputerNameBuffer] = {};
  DWORD length = kComputerNameBuffer;
  if (GetComputerNameW(name, &length)) config.deviceName = WideToUtf8(std::wstring(name, length));
  config.language = language;
}

}  // namespace

// The running launcher's folder and path, with GetWorkDir as the way to find the work dir for a
// game id.
LoadPaths RunningLauncherPaths() { return LoadPaths{GetExeDir(), GetExePath(), GetWorkDir}; }

bool LoadGameConfig(const InitData& initData, const std::wstring& instanceId, const std::string& language,
                    const LoadPaths& paths, GameConfig& config, ReportContextTexts& reportContext) {
  // Without parsed init data, nothing in the config or the context is changed.
  if (!initData.loaded()) return false;
  // A copy is edited and written back with a single Set at the end; on an early false return it is
  // never written.
  ReportContext context = reportContext.Get();
  CopyInitData(initData, config);
  // A false here leaves the init data's values already copied into config and gamecfg unwritten.
  if (!PathNamesAreOneComponent(initData, config, instanceId)) return false;
  if (std::optional<std::string> collectUrl = initData.Find("collect_url")) context.collectUrl = std::move(*collectUrl);
  WriteGameCfg(config, paths);
  // sguid has to be set before ResolveInstallPath, which builds the default folder name "dvgame_"
  // plus sguid from it.
  config.sguid = WideToUtf8(instanceId);
  // gameId is the value copied from the init data above.
  const std::wstring workDir = paths.workDir(config.gameId);
  // The default game folder; ResolveInstallPath may replace it, and ReadGameVersion reads
  // whichever folder results.
  config.gameFolder.Set(WideToUtf8(workDir) + "game/");
  ResolveInstallPath(config, paths.exePath, workDir);
  ReadGameVersion(config);
  ReadMachineFacts(language, config);
  context.deviceId = config.deviceId;
  context.spare.clear();
  context.gameId = config.gameId;
  context.opId = config.opId;
  config.sdkVersion = kLauncherVersion;
  context.launcherVersion = kLauncherVersion;
  reportContext.Set(context);
  // An absent or empty update_url falls back to the default base; a base B gives B/client/info and
  // B/client/update.
  if (config.apiBaseUrl.empty()) config.apiBaseUrl = kDefaultApiBaseUrl;
  config.infoUrl = config.apiBaseUrl + "/client/info";
  config.updateQueryUrl = config.apiBaseUrl + "/client/update";
  config.antiAddictUrl = AntiAddictionBaseUrl();
  config.test = 0;
  return true;
}

}  // namespace GAMELAUNCHER
