// Loading the game configuration: every init.dat member, the computed fields, gamecfg, ver.ini.
#include "core/base/config/game_config_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <json/value.h>

#include "core/base/config/launcher_settings.h"
#include "installed_launcher.h"
#include "support/system/device_id.h"
#include "support/system/os_version_name.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// GetPrivateProfileStringW returns "<absent>" for a missing key, so an empty result means the key
// is present but empty, as checked for sdkFloderName. The returned length excludes the terminator,
// and values past 1023 characters are cut.
std::wstring IniValue(const std::string& file, const wchar_t* section, const wchar_t* key) {
  std::vector<wchar_t> buffer(1024, L'\0');
  const DWORD length =
      GetPrivateProfileStringW(section, key, L"<absent>", buffer.data(), 1024, Utf8ToWide(file).c_str());
  return std::wstring(buffer.data(), length);
}

// key is the init.dat member name; field reads where that member ends up in a loaded GameConfig.
struct TextMember {
  const char* key;
  std::function<std::string(const GameConfig&)> field;
};

// Every init.dat member that lands in a text field as it stands; a key only one channel reads is
// read by it from the kept init data.
const std::vector<TextMember>& TextMembers() {
  // Built once on the first call and shared by every test that walks the members.
  static const std::vector<TextMember> members = {
      {"game_id", [](const GameConfig& c) { return c.gameId; }},
      {"game_name", [](const GameConfig& c) { return c.gameName; }},
      {"exe_name", [](const GameConfig& c) { return c.exeName; }},
      {"op_id", [](const GameConfig& c) { return c.opId; }},
      {"acc_system_id", [](const GameConfig& c) { return c.accSystemId; }},
      {"op_game_id", [](const GameConfig& c) { return c.opGameId; }},
      {"op_game_id_other", [](const GameConfig& c) { return c.initData.Text("op_game_id_other"); }},
      {"op_game_name", [](const GameConfig& c) { return c.opGameName; }},
      {"op_name", [](const GameConfig& c) { return c.opName; }},
      {"app_id", [](const GameConfig& c) { return c.appId; }},
      {"op_app_id", [](const GameConfig& c) { return c.opAppId; }},
      {"op_app_key", [](const GameConfig& c) { return c.opAppKey; }},
      {"bind_domain", [](const GameConfig& c) { return c.bindDomain; }},
      {"conf_id", [](const GameConfig& c) { return c.confId; }},
      {"sdk_id", [](const GameConfig& c) { return c.sdkId; }},
      {"main_domain", [](const GameConfig& c) { return c.mainDomain; }},
      {"scheme_id", [](const GameConfig& c) { return c.schemeId; }},
      {"package_id", [](const GameConfig& c) { return c.packageId; }},
      {"srv_url", [](const GameConfig& c) { return c.srvUrl; }},
      {"role_url", [](const GameConfig& c) { return c.roleUrl; }},
      {"vsdk_app_id", [](const GameConfig& c) { return c.vsdkAppId; }},
      {"vsdk_key", [](const GameConfig& c) { return c.vsdkKey; }},
      {"patch_update", [](const GameConfig& c) { return c.patchUpdate; }},
      {"open_auto_install_path", [](const GameConfig& c) { return c.openAutoInstallPath; }},
      {"bizid", [](const GameConfig& c) { return c.initData.Text("bizid"); }},
      {"pay_url", [](const GameConfig& c) { return c.initData.Text("pay_url"); }},
      {"notify_url", [](const GameConfig& c) { return c.initData.Text("notify_url"); }},
      {"bintang_url", [](const GameConfig& c) { return c.bintangUrl; }},
      {"exe_extra_parame", [](const GameConfig& c) { return c.exeExtraParam; }},
      {"rvn_pay_url", [](const GameConfig& c) { return c.rvnPayUrl; }},
      {"rvn_server_id", [](const GameConfig& c) { return c.rvnServerId; }},
      {"collect_url", [](const GameConfig& c) { return c.collectUrl; }},
      {"update_url", [](const GameConfig& c) { return c.apiBaseUrl; }},
      {"dump_url", [](const GameConfig& c) { return c.dumpUrl; }},
      {"game_dump_dir", [](const GameConfig& c) { return c.gameDumpDir; }},
      {"branch_id", [](const GameConfig& c) { return c.branchId; }},
      {"micro_up_url", [](const GameConfig& c) { return c.microUpUrl; }},
      {"qq_sandbox", [](const GameConfig& c) { return c.initData.Text("qq_sandbox"); }},
      {"dravo_sdk_appid", [](const GameConfig& c) { return c.brandSdkAppId; }},
      {"dravo_sdk_appkey", [](const GameConfig& c) { return c.brandSdkAppKey; }},
      {"dravo_sdk_appsecret", [](const GameConfig& c) { return c.brandSdkAppSecret; }},
      {"dravo_sdk_url", [](const GameConfig& c) { return c.brandSdkUrl; }},
      {"dravo_sdk_token", [](const GameConfig& c) { return c.brandSdkToken.Get(); }},
      {"dravo_sdk_to_download", [](const GameConfig& c) { return c.brandSdkToDownload; }},
      {"dravo_sdk_privacy_policy", [](const GameConfig& c) { return c.brandSdkPrivacyPolicy; }},
      {"dravo_sdk_service_agreement", [](const GameConfig& c) { return c.brandSdkServiceAgreement; }},
      {"mg_paycallback_id", [](const GameConfig& c) { return c.initData.Text("mg_paycallback_id"); }},
      {"mg_exit_advertise", [](const GameConfig& c) { return c.initData.Text("mg_exit_advertise"); }},
      {"game_officialweb", [](const GameConfig& c) { return c.initData.Text("game_officialweb"); }},
  };
  return members;
}

// The value of each member in the fixtures: its key backwards after a non-ASCII mark, so that
// no two members share one and a swapped or cut text shows.
std::string ValueOf(const std::string& key) { return "值-" + std::string(key.rbegin(), key.rend()); }

// What a fresh installation with this init.dat loads into config; false when it does not load.
bool LoadsFrom(const char* initData, GameConfig& config) {
  // Each call makes a new installation in a world of its own, so no test sees another's files.
  InstalledLauncher launcher;
  launcher.WriteInitData(initData);
  ReportContextTexts context;
  return launcher.Load(config, context);
}

TEST(GameConfigLoaderTest, EveryTextMemberLandsInItsField) {
  InstalledLauncher launcher;
  Json::Value root(Json::objectValue);
  // Every member gets a value that differs from all others, so a field read from the wrong key
  // fails.
  for (const TextMember& member : TextMembers()) root[member.key] = ValueOf(member.key);
  // bind_flag is given as text and must come back as the number 5.
  root["bind_flag"] = "5";
  // The UTF-8 folder name must arrive in the wide field unchanged.
  root["dravo_sdk_flodername"] = "游戏";
  launcher.WriteInitData(root.toStyledString());
  GameConfig config;
  ReportContextTexts context;
  ASSERT_TRUE(launcher.Load(config, context));
  // Streaming the key names the member that failed.
  for (const TextMember& member : TextMembers()) EXPECT_EQ(member.field(config), ValueOf(member.key)) << member.key;
  EXPECT_EQ(config.bindFlag, 5);
  EXPECT_EQ(config.sdkFolderName, Utf8ToWide("游戏"));
}

TEST(GameConfigLoaderTest, MembersOfOtherTypesLeaveTheirFields) {
  InstalledLauncher launcher;
  Json::Value root(Json::objectValue);
  // Every text member becomes a number; the next lines make three of them an array, an object and
  // a boolean instead.
  for (const TextMember& member : TextMembers()) root[member.key] = 408;
  root["dravo_sdk_flodername"] = Json::Value(Json::arrayValue);
  root["game_name"] = Json::Value(Json::objectValue);
  root["exe_name"] = true;
  launcher.WriteInitData(root.toStyledString());
  GameConfig config;
  config.gameName = "kept";
  ReportContextTexts context;
  ASSERT_TRUE(launcher.Load(config, context));
  for (const TextMember& member : TextMembers()) {
    const std::string key = member.key;
    // A member of the wrong type leaves its field as it was: "kept" set before the load, the
    // default API base for update_url, empty for the rest.
    const std::string expected = key == "game_name" ? "kept" : key == "update_url" ? kDefaultApiBaseUrl : "";
    EXPECT_EQ(member.field(config), expected) << member.key;
  }
  EXPECT_TRUE(config.sdkFolderName.empty());
}

TEST(GameConfigLoaderTest, ComputedFieldsAndReportContext) {
  InstalledLauncher launcher;
  // The world's environment supplies the display, computer name and adapters the loader reads:
  // "arcade-box.local" becomes "ARCADE-BOX", and the first display gives "2560*1440".
  launcher.world.SetEnv("DV_WIN32_DISPLAY", "2560x1440;1920x1080@2560,0");
  launcher.world.SetEnv("DV_WIN32_COMPUTER_NAME", "arcade-box.local");
  launcher.world.SetEnv("DV_WIN32_ADAPTERS", "eth0,ethernet,up,02:00:00:00:00:01,192.168.1.5/24");
  launcher.WriteInitData(R"({"game_id": "408", "op_id": "3747", "collect_url": "https://collect.example/c"})");
  GameConfig config;
  // A stale test value must be reset to 0 by the load.
  config.test = 7;
  // All six texts start as "old"; spare ends as "", so the load overwrites every one of them.
  ReportContextTexts context(ReportContext{"old", "old", "old", "old", "old", "old"});
  // LoadGameConfig is called directly here so that the sguid and language can be chosen.
  ASSERT_TRUE(LoadGameConfig(InitData::Read(Utf8ToWide(launcher.exeDir)), L"sguid-7f", "zh-CN", launcher.Paths(),
                             config, context));

  std::string deviceId;
  GetDeviceId(deviceId);
  // The device id checked against the config is the one GetDeviceId yields on this machine, 32
  // characters long.
  EXPECT_EQ(deviceId.size(), 32u);
  EXPECT_EQ(config.deviceId, deviceId);
  EXPECT_EQ(config.deviceName, "ARCADE-BOX");
  EXPECT_EQ(config.screenResolution, "2560*1440");
  EXPECT_EQ(config.os, WideToUtf8(GetOsDescription()));
  EXPECT_FALSE(config.os.empty());
  EXPECT_EQ(config.language, "zh-CN");
  EXPECT_EQ(config.sguid, "sguid-7f");
  // The game folder is the work folder with "game/" appended.
  EXPECT_EQ(config.gameFolder.Get(), launcher.workDir + "game/");
  EXPECT_EQ(config.sdkVersion, "1.2.5.1003");
  EXPECT_EQ(config.antiAddictUrl, kAntiAddictionBaseUrl);
  EXPECT_EQ(config.antiAddictUrl.back(), '/');
  EXPECT_EQ(config.test, 0);

  const ReportContext texts = context.Get();
  EXPECT_EQ(texts.deviceId, deviceId);
  EXPECT_EQ(texts.spare, "");
  EXPECT_EQ(texts.gameId, "408");
  EXPECT_EQ(texts.opId, "3747");
  EXPECT_EQ(texts.collectUrl, "https://collect.example/c");
  EXPECT_EQ(texts.launcherVersion, "1.2.5.1003");
}

TEST(GameConfigLoaderTest, ACollectUrlThatIsNoTextKeepsTheReportContextOne) {
  InstalledLauncher launcher;
  // collect_url given as a number must not replace the report context's URL.
  launcher.WriteInitData(R"({"collect_url": 5})");
  GameConfig config;
  ReportContextTexts context(ReportContext{"", "", "", "", "https://before.example", ""});
  ASSERT_TRUE(launcher.Load(config, context));
  EXPECT_EQ(context.Get().collectUrl, "https://before.example");
}

TEST(GameConfigLoaderTest, TheGameFolderComesFromTheWorkFolderOfTheGame) {
  InstalledLauncher launcher;
  launcher.WriteInitData(R"({"game_id": "408"})");
  const std::string mgFolder = launcher.Folder("mg-data");
  LoadPaths paths = launcher.Paths();
  std::vector<std::string> asked;
  // The work-folder lookup is replaced to record which game id it is asked for; it must be asked
  // once, for "408".
  paths.workDir = [&](const std::string& gameId) {
    asked.push_back(gameId);
    return Utf8ToWide(mgFolder);
  };
  GameConfig config;
  ReportContextTexts context;
  ASSERT_TRUE(LoadGameConfig(InitData::Read(paths.exeDir), L"X", "en", paths, config, context));
  EXPECT_EQ(asked, std::vector<std::string>{"408"});
  EXPECT_EQ(config.gameFolder.Get(), mgFolder + "game/");
}

TEST(GameConfigLoaderTest, TheApiBaseFallsBackToTheDefault) {
  struct Case {
    const char* name;
    const char* json;
    std::string base;
  };
  const Case cases[] = {
      {"update_url given", R"({"update_url": "http://127.0.0.1:8080/api"})", "http://127.0.0.1:8080/api"},
      {"update_url missing", R"({})", kDefaultApiBaseUrl},
      {"update_url empty", R"({"update_url": ""})", kDefaultApiBaseUrl},
      {"update_url a number", R"({"update_url": 80})", kDefaultApiBaseUrl},
  };
  for (const Case& c : cases) {
    GameConfig config;
    ASSERT_TRUE(LoadsFrom(c.json, config)) << c.name;
    EXPECT_EQ(config.apiBaseUrl, c.base) << c.name;
    EXPECT_EQ(config.infoUrl, c.base + "/client/info") << c.name;
    EXPECT_EQ(config.updateQueryUrl, c.base + "/client/update") << c.name;
  }
}

TEST(GameConfigLoaderTest, GameCfgHoldsTheFolderNameFromBeforeTheInstallRule) {
  // The launcher sits under a folder named dvgame_X_2, and sdkFolderName must come from that name.
  InstalledLauncher launcher("Games/dvgame_X_2/launcher", "Games/dvgame_X_2/launcher");
  launcher.WriteInitData(R"({"op_id": "3747", "game_id": "408", "open_auto_install_path": "1"})");
  // The gamecfg written before the load holds old values that the load must replace.
  launcher.world.WriteFile("Games/dvgame_X_2/launcher/gamecfg", "[General]\r\nopid=old\r\nsdkExe=old.exe\r\n");
  GameConfig config;
  ReportContextTexts context;
  ASSERT_TRUE(launcher.Load(config, context));
  EXPECT_EQ(config.sdkFolderName, L"dvgame_X_2");

  const std::string gamecfg = launcher.exeDir + "gamecfg";
  EXPECT_EQ(IniValue(gamecfg, L"General", L"opid"), L"3747");
  EXPECT_EQ(IniValue(gamecfg, L"General", L"gameid"), L"408");
  EXPECT_EQ(IniValue(gamecfg, L"General", L"sdkExe"), L"dvLauncher");
  // An empty result rather than "<absent>" shows the load writes sdkFloderName as an empty value.
  EXPECT_EQ(IniValue(gamecfg, L"General", L"sdkFloderName"), L"");
}

// Each case changes one text of a configuration that loads; a text that would lead out of the
// folder it names a file or folder in refuses the whole configuration.
TEST(GameConfigLoaderTest, TextsThatBecomeOneFileNameMustBeOne) {
  struct Case {
    const char* name;
    const char* exeName;     // null: no exe_name member
    const char* folderName;  // dravo_sdk_flodername
    const wchar_t* sguid;
    bool loads;
  };
  // The first case loads, and each later case changes one text of it.
  const Case cases[] = {
      {"the fixture", "game.exe", "Saga", L"sg7", true},
      {"no executable member", nullptr, "Saga", L"sg7", true},
      {"no folder name: the default", "game.exe", "", L"sg7", true},
      {"no instance id: the default", "game.exe", "Saga", L"", true},
      {"dots inside a name", "game..exe", "Saga..2", L"a..b", true},
      {"executable in a parent folder", "../../../../marker.sh", "Saga", L"sg7", false},
      {"executable below a folder", "bin/game.exe", "Saga", L"sg7", false},
      {"executable with a backslash", "bin\\\\game.exe", "Saga", L"sg7", false},
      {"executable empty", "", "Saga", L"sg7", false},
      {"executable a dot", ".", "Saga", L"sg7", false},
      {"folder name up two", "game.exe", "../../x", L"sg7", false},
      {"folder name dot-dot", "game.exe", "..", L"sg7", false},
      {"folder name dot", "game.exe", ".", L"sg7", false},
      {"folder name with a backslash", "game.exe", "a\\\\b", L"sg7", false},
      {"instance id up one", "game.exe", "Saga", L"../x", false},
      {"instance id dot-dot", "game.exe", "Saga", L"..", false},
      {"instance id with a backslash", "game.exe", "Saga", L"a\\b", false},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    // A null exeName leaves the exe_name member out of the JSON entirely.
    const std::string exeMember = c.exeName ? std::string(R"("exe_name": ")") + c.exeName + R"(", )" : "";
    // In the raw JSON, "bin\\\\game.exe" in the source becomes bin\\game.exe, which JSON reads as
    // one backslash; the sguid cases pass their backslash directly.
    launcher.WriteInitData("{" + exeMember + R"("op_id": "3747", "dravo_sdk_flodername": ")" + c.folderName + R"("})");
    GameConfig config;
    ReportContextTexts context;
    EXPECT_EQ(
        LoadGameConfig(InitData::Read(Utf8ToWide(launcher.exeDir)), c.sguid, "en", launcher.Paths(), config, context),
        c.loads)
        << c.name;
    // A refused configuration writes no gamecfg, so a refusal leaves no file behind.
    EXPECT_EQ(std::filesystem::exists(launcher.exeDir + "gamecfg"), c.loads) << c.name;
  }
}

TEST(GameConfigLoaderTest, TheGameVersionComesFromVerIni) {
  struct Case {
    const char* name;
    const char* verIni;  // null: no file
    std::string version;
    int32_t verCode;
  };
  // Section and key names match in any case; quotes and the white space inside them are trimmed;
  // "7x" gives 7 from its leading digits while "abc" gives 0; a missing section or file gives ""
  // and 0.
  const Case cases[] = {
      {"version and code", "[General]\r\nversion=1.0.3\r\nver_code=103\r\n", "1.0.3", 103},
      {"white space inside quotes is trimmed", "[general]\nVERSION=\" 2.1\t\"\nver_code=7x\n", "2.1", 7},
      {"code not a number", "[General]\nversion=3\nver_code=abc\n", "3", 0},
      {"no General section", "[Other]\nversion=9\nver_code=9\n", "", 0},
      {"no file", nullptr, "", 0},
  };
  for (const Case& c : cases) {
    InstalledLauncher launcher;
    launcher.WriteInitData(R"({"op_id": "3747"})");
    // ver.ini is read from the game folder under the launcher's install folder.
    if (c.verIni) launcher.world.WriteFile("Games/dvgame_X/launcher/game/ver.ini", c.verIni);
    GameConfig config;
    ReportContextTexts context;
    ASSERT_TRUE(launcher.Load(config, context)) << c.name;
    EXPECT_EQ(config.gameVersion.Get(), c.version) << c.name;
    EXPECT_EQ(config.verCode, c.verCode) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
