/*
 * Tests the data folder functions by running each call in a fresh data_folder child, with a drive
 * table of C:, D: and G: and a client folder under home/.local/share whose config.ini holds
 * dl_path. The configured folder is taken from that setting or chosen and stored. The install,
 * download, emulator and plugin folders are derived from it, and the account and gamebag folders
 * from the client folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "support/folders/platform_data_folders.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// One call of a freshly started launcher (the client folder is found once per process); writes
// its result to args[0].
KIT_CHILD_MODE(data_folder) {
  std::ofstream out(args.at(0));
  const std::string& call = args.at(1);
  if (call == "configured") {
    std::uint64_t minimum = std::stoull(args.at(3));
    // minimum is passed by pointer and may be replaced by the chosen drive's free KiB, so it is
    // written after the folder.
    out << WideToUtf8(GetConfiguredFolder(Utf8ToWide(args.at(2)), &minimum)) << "\n" << minimum;
  } else if (call == "install") {
    out << WideToUtf8(GetInstallDir()) << "\n"
        << WideToUtf8(GetAppDownloadDir()) << "\n"
        << WideToUtf8(GetBlueStacksDir()) << "\n"
        << WideToUtf8(GetBlueStacksDir2());
  } else if (call == "plugin") {
    out << WideToUtf8(GetPluginDir(Utf8ToWide(args.at(2)), Utf8ToWide(args.at(3)))) << "\n"
        << WideToUtf8(GetPluginAppDir(Utf8ToWide(args.at(2)), Utf8ToWide(args.at(3))));
  } else if (call == "account") {
    out << WideToUtf8(GetAccountDir(Utf8ToWide(args.at(2))));
  } else if (call == "client") {
    out << WideToUtf8(GetClientGamebagDir()) << "\n"
        << WideToUtf8(GetGamebagDir()) << "\n"
        << WideToUtf8(GetRoamingClientDir());
  }
  return 0;
}

class PlatformDataFolders : public testing::Test {
 protected:
  void SetUp() override {
    world_.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world_.Path("d") + ";G:=" + world_.Path("g"));
    fs::create_directories(world_.Path("d"));
    fs::create_directories(world_.Path("g/Games"));
    // client_ is only a path here; Configure creates the folder.
    client_ = world_.Path("home/.local/share/DravonDesktop");
  }

  std::string Run(const std::vector<std::string>& call) {
    std::string out = world_.Path("out.txt");
    std::vector<std::string> args{out};
    args.insert(args.end(), call.begin(), call.end());
    EXPECT_EQ(kit::ChildProcess::StartMode("data_folder", args).Wait(), 0);
    return kit::ReadFile(out);
  }

  void Configure(const std::string& value) {
    fs::create_directories(client_);
    // Overwrites config.ini with a [General] section holding only dl_path.
    std::ofstream(client_ + "/config.ini", std::ios::trunc) << "[General]\r\ndl_path=" << value << "\r\n";
  }

  std::string Configured() {
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L"General", L"dl_path", L"", value, MAX_PATH, Utf8ToWide(client_ + "/config.ini").c_str());
    return WideToUtf8(value);
  }

  bool Hidden(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
  }

  kit::TempWorld world_;
  std::string client_;
};

TEST_F(PlatformDataFolders, ChoosesAndStoresAFolderWhenNoneIsConfigured) {
  std::string out = Run({"configured", "dl_path", "1"});
  EXPECT_EQ(out.substr(0, out.find('\n')), "d:/Veltrove/");
  // Free KiB of D:, which the returned minimum must match within 1%.
  double free = static_cast<double>(fs::space(world_.Path("d")).available / 1024);
  EXPECT_NEAR(std::stod(out.substr(out.find('\n') + 1)), free, free / 100);  // the chosen drive's free KiB
  EXPECT_EQ(Configured(), "d:/Veltrove/");
  EXPECT_TRUE(fs::is_directory(world_.Path("d/Veltrove")));
  EXPECT_TRUE(Hidden(world_.Path("d/Veltrove")));
  EXPECT_EQ(Run({"configured", "dl_path", "1"}), "d:/Veltrove/\n1");  // usable now: kept, no new choice
}

TEST_F(PlatformDataFolders, UsableValueIsTrimmedWithItsDriveLetterLowered) {
  fs::create_directories(world_.Path("d/Games/Veltrove"));
  Configure("  D:\\Games\\Veltrove\\  ");
  // Only the surrounding spaces go and the drive letter is lowered; the backslashes stay, and the
  // cleaned value is stored back.
  EXPECT_EQ(Run({"configured", "dl_path", "1"}), "d:\\Games\\Veltrove\\\n1");
  EXPECT_EQ(Configured(), "d:\\Games\\Veltrove\\");
  EXPECT_TRUE(Hidden(world_.Path("d/Games/Veltrove")));
}

TEST_F(PlatformDataFolders, UnusableValuesAreReplaced) {
  // Values on G: in either letter case or separator style, a missing folder and an empty value are
  // all replaced by the folder chosen on D:.
  for (const std::string& value :
       {std::string("G:\\Games\\"), std::string("g:/Games/"), world_.Path("missing"), std::string("")}) {
    Configure(value);
    std::string out = Run({"configured", "dl_path", "1"});
    EXPECT_EQ(out.substr(0, out.find('\n')), "d:/Veltrove/") << value;
    EXPECT_EQ(Configured(), "d:/Veltrove/") << value;
  }
  EXPECT_FALSE(fs::exists(world_.Path("missing")));
}

TEST_F(PlatformDataFolders, FoldersBelowTheConfiguredOne) {
  fs::create_directories(world_.Path("d/V"));
  Configure("d:/V/");
  // The install, app download and both emulator folders all derive from dl_path, and the two
  // emulator calls give the same folder.
  EXPECT_EQ(Run({"install"}), "d:/V/install/\nd:/V/download/app/\nd:/V/BlueStacks_dravon/\nd:/V/BlueStacks_dravon/");

  const std::string plugins = "d:/V/install/plugin/";
  // Plugin folders come from an id and a version: for 100 with version 5 the version adds no
  // subfolder, while for 346 it does.
  EXPECT_EQ(Run({"plugin", "100", "5"}), plugins + "100/\n" + plugins + "100/app/");
  EXPECT_EQ(Run({"plugin", "346", "2625310001"}), plugins + "346/2625310001/\n" + plugins + "346/2625310001/app/");
  fs::create_directories(world_.Path("d/V/install/plugin/346/app"));
  // Once 346/app exists, version 2625310001 maps to the plain 346 folder, while 2625410001 still
  // gets its own subfolder.
  EXPECT_EQ(Run({"plugin", "346", "2625310001"}), plugins + "346/\n" + plugins + "346/app/");
  EXPECT_EQ(Run({"plugin", "346", "2625410001"}), plugins + "346/2625410001/\n" + plugins + "346/2625410001/app/");
  fs::create_directories(world_.Path("d/V/install/plugin/346/9999"));
  // With 346/9999 present, version 2625410001 goes to that existing subfolder instead, and an
  // empty version gives the plain id folder.
  EXPECT_EQ(Run({"plugin", "346", "2625410001"}), plugins + "346/9999/\n" + plugins + "346/9999/app/");
  EXPECT_EQ(Run({"plugin", "346", ""}), plugins + "346/\n" + plugins + "346/app/");
  // For id 3000219 the app folder is a fixed path, not one below the plugin folder.
  EXPECT_EQ(Run({"plugin", "3000219", "1"}), plugins + "3000219/\n/OX_SPIRAL/GameLauncher/");
}

TEST_F(PlatformDataFolders, AccountFolders) {
  const std::string accounts = client_ + "/account/";
  // An empty id gives the account folder under the client folder, and an existing folder name is
  // used as it stands.
  EXPECT_EQ(Run({"account", ""}), accounts);
  fs::create_directories(accounts + "plain");
  EXPECT_EQ(Run({"account", "plain"}), accounts + "plain/");
  EXPECT_EQ(Run({"account", "user@x"}), accounts + "dXNlckB4=/");  // Base64 of the id, created
  EXPECT_TRUE(fs::is_directory(accounts + "dXNlckB4="));
}

TEST_F(PlatformDataFolders, ClientFolders) {
  // The client gamebag folder is only named, while the shared gamebag and roaming client folders
  // are created.
  EXPECT_EQ(Run({"client"}), client_ + "/gamebag/\n" + world_.Path("home/.local/share") + "/Veltrove/gamebag/\n" +
                                 world_.Path("home/.config") + "/DravonDesktop/");
  EXPECT_TRUE(fs::is_directory(world_.Path("home/.local/share/Veltrove/gamebag")));
  EXPECT_TRUE(fs::is_directory(world_.Path("home/.config/DravonDesktop")));
  EXPECT_FALSE(fs::exists(client_ + "/gamebag"));
}

}  // namespace
}  // namespace GAMELAUNCHER
