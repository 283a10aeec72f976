/*
 * Tests the folder functions that derive from the launcher's own location by starting a copy of
 * the test program at Platform/Launcher/x.exe in the launcher_folders child mode, with a drive
 * table of C:, D: and G:. The child picks its calls from args[1] and writes each result on a line
 * of args[0]. The fixture writes the settings file beside the executable and a registry value for
 * the emulator folder, then reads back the stored setting and the hidden attribute. The
 * hidden-attribute and app-data helpers are checked directly in the test process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/files/hidden_attribute.h"
#include "support/folders/app_data_folders.h"
#include "support/folders/launcher_configured_folder.h"
#include "support/folders/launcher_folders.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Calls of the launcher folder functions in a launcher placed elsewhere; each result on a line of
// args[0].
KIT_CHILD_MODE(launcher_folders) {
  std::ofstream out(args.at(0));
  const std::string& call = args.at(1);
  if (call == "exe") {
    // Stdout goes to a file beside the report, so the test can check what one of these calls
    // prints.
    std::freopen((args.at(0) + ".stdout").c_str(), "w", stdout);
    std::wstring withSlash;
    GetExeDirWithSlash(withSlash);
    out << WideToUtf8(GetExeDirNoSlash()) << "\n"
        << WideToUtf8(withSlash) << "\n"
        << WideToUtf8(GetExeFileName()) << "\n"
        << WideToUtf8(GetInstallRootDir()) << "\n"
        << WideToUtf8(GetRootCacheDir()) << "\n"
        << WideToUtf8(GetRootGamebagDir()) << "\n"
        << WideToUtf8(GetRootPluginDir()) << "\n"
        << WideToUtf8(GetRootNewsDir(0)) << "\n"
        << WideToUtf8(GetRootNewsDir(12));
  } else if (call == "account") {
    out << WideToUtf8(GetRootAccountDir(Utf8ToWide(args.at(2))));
  } else if (call == "resolve") {
    std::uint64_t minimum = std::stoull(args.at(3));
    // minimum is passed in and may be replaced, so it is written after the folder.
    out << WideToUtf8(ResolveConfiguredFolder(Utf8ToWide(args.at(2)), minimum)) << "\n" << minimum;
  } else if (call == "below") {
    std::uint64_t minimum = 1;
    out << WideToUtf8(GetConfiguredDownloadDir(L"dl_path", minimum)) << "\n"
        << WideToUtf8(GetConfiguredAppDir()) << "\n"
        << WideToUtf8(GetConfiguredInstallDir()) << "\n"
        << WideToUtf8(GetConfiguredEmulatorDir()) << "\n"
        << WideToUtf8(GetBlueStacksInstallDir());
  }
  return 0;
}

class LauncherFoldersTest : public testing::Test {
 protected:
  // Every test gets folders d and g/Emu on its mapped drives and the program placed at program_.
  void SetUp() override {
    world_.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world_.Path("d") + ";G:=" + world_.Path("g"));
    fs::create_directories(world_.Path("d"));
    fs::create_directories(world_.Path("g/Emu"));
    kit::PlaceProgram(program_);
  }

  std::string Run(const std::vector<std::string>& call) {
    const std::string out = world_.Path("out.txt");
    std::vector<std::string> args{"--kit-child=launcher_folders", out};
    args.insert(args.end(), call.begin(), call.end());
    EXPECT_EQ(kit::ChildProcess::Start(program_, args).Wait(), 0);
    return kit::ReadFile(out);
  }

  void SetBlueStacks(const std::wstring& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\BlueStacks_dravon", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null character.
    ASSERT_EQ(RegSetValueExW(key, L"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  void Store(const std::string& key, const std::string& value) {
    // Overwrites the whole settings file, leaving only a [General] section with one key.
    std::ofstream(settings_, std::ios::trunc) << "[General]\r\n" << key << "=" << value << "\r\n";
  }

  std::string Stored(const std::string& key) {
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L"General", Utf8ToWide(key).c_str(), L"", value, MAX_PATH, Utf8ToWide(settings_).c_str());
    return WideToUtf8(value);
  }

  // A missing path counts as not hidden.
  bool Hidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
  }

  kit::TempWorld world_;
  // root_ is initialized from world_, so world_ must stay declared before it, because members are
  // built in declaration order.
  const std::string root_ = world_.Path("Platform");
  const std::string program_ = root_ + "/Launcher/x.exe";
  const std::string settings_ = root_ + "/Launcher/config.ini";
};

TEST_F(LauncherFoldersTest, FoldersAroundTheExecutable) {
  const std::string out = Run({"exe"});
  // The install root is the parent of the executable's folder; news with 0 gives the news folder
  // itself, and with 12 a numbered subfolder.
  EXPECT_EQ(out, root_ + "/Launcher\n" +       // no slash
                     root_ + "/Launcher/\n" +  // with slash
                     "x.exe\n" +               // name
                     root_ + "/\n" +           // install root
                     root_ + "/cache/\n" + root_ + "/gamebag/\n" + root_ + "/plugin/\n" + root_ + "/news/\n" + root_ +
                     "/news/12/");
  EXPECT_EQ(kit::ReadFile(world_.Path("out.txt.stdout")), "Current executable name: x.exe\n");
  // news/12 is created by the call, while the cache folder is only named.
  EXPECT_TRUE(fs::is_directory(root_ + "/news/12"));
  EXPECT_FALSE(fs::exists(root_ + "/cache"));
}

TEST_F(LauncherFoldersTest, AccountFolders) {
  const std::string accounts = root_ + "/account/";
  // An empty account id gives the account folder itself, an id naming an existing folder is used
  // as it stands, and any other id gets an encoded name that is created.
  EXPECT_EQ(Run({"account", ""}), accounts);
  fs::create_directories(accounts + "plain");
  EXPECT_EQ(Run({"account", "plain"}), accounts + "plain/");
  EXPECT_EQ(Run({"account", "user@x"}), accounts + "dXNlckB4=/");
  EXPECT_TRUE(fs::is_directory(accounts + "dXNlckB4="));
}

TEST_F(LauncherFoldersTest, TheBlueStacksFolderComesFirst) {
  fs::create_directories(world_.Path("d/Emu/Data"));
  fs::create_directories(world_.Path("d/Stored"));
  Store("dl_path", "d:/Stored/");
  SetBlueStacks(L" D:/Emu/BlueStacks_dravon/ProgramFiles/Data/ ");
  // The registry value is trimmed and its drive letter lowered, and the folder derived from it,
  // d:/Emu/Data/, wins over the stored dl_path, is written back and is hidden.
  EXPECT_EQ(Run({"resolve", "dl_path", "1"}), "d:/Emu/Data/\n1");
  EXPECT_EQ(Stored("dl_path"), "d:/Emu/Data/");
  EXPECT_TRUE(Hidden(world_.Path("d/Emu/Data")));

  // On drive G: it is not taken, and the stored value is.
  Store("dl_path", "d:/Stored/");
  SetBlueStacks(L"G:\\Emu\\");
  EXPECT_EQ(Run({"resolve", "dl_path", "1"}), "d:/Stored/\n1");
}

TEST_F(LauncherFoldersTest, WithoutAUsableValueADriveIsChosen) {
  Store("dl_path", world_.Path("missing"));
  const std::string out = Run({"resolve", "dl_path", "0"});
  // With the stored folder missing, a folder on D: is chosen, stored, created and hidden, and the
  // missing folder is never made.
  EXPECT_EQ(out.substr(0, out.find('\n')), "d:/Veltrove/");
  EXPECT_NE(out.substr(out.find('\n') + 1), "0") << "the chosen drive's free space comes back";
  EXPECT_EQ(Stored("dl_path"), "d:/Veltrove/");
  EXPECT_TRUE(fs::is_directory(world_.Path("d/Veltrove")));
  EXPECT_TRUE(Hidden(world_.Path("d/Veltrove")));
  EXPECT_FALSE(fs::exists(world_.Path("missing")));
}

TEST_F(LauncherFoldersTest, FoldersBelowTheConfiguredOne) {
  fs::create_directories(world_.Path("d/V"));
  Store("dl_path", "d:/V/");
  // Each folder sits below the stored dl_path; the last call gives an empty line.
  EXPECT_EQ(Run({"below"}), "d:/V/download/\nd:/V/download/app/\nd:/V/install/\nd:/V/BlueStacks_dravon/\n");
}

TEST(HiddenAttributeTest, HidesExistingPathsOnly) {
  kit::TempWorld world;
  const std::string file = world.WriteFile("f.txt", "x");
  EXPECT_FALSE(SetHiddenAttribute(Utf8ToWide(world.Path("missing")).c_str()));
  EXPECT_TRUE(SetHiddenAttribute(Utf8ToWide(file).c_str()));
  EXPECT_TRUE(GetFileAttributesW(Utf8ToWide(file).c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(SetHiddenAttribute(Utf8ToWide(file).c_str())) << "already hidden";
}

TEST(AppDataFoldersTest, ParentOfRoamingAndTheGamesLocalLow) {
  kit::TempWorld world;
  std::wstring parent = L"untouched";
  GetAppDataParentDir(parent);
  // The parent of the roaming folder is the world's home folder with a trailing '/'.
  EXPECT_EQ(WideToUtf8(parent), world.Path("home") + "/");

  std::wstring localLow = L"untouched";
  GetGameLocalLowDir(localLow);
  EXPECT_EQ(localLow, L"untouched") << "missing: left as it was";
  fs::create_directories(world.Path("home/.local/LocalLow/Dravon/RVN_PC"));
  GetGameLocalLowDir(localLow);
  // Once the folder exists the output is replaced, ending in '/'.
  EXPECT_EQ(WideToUtf8(localLow), world.Path("home/.local") + "/LocalLow/Dravon/RVN_PC/");
}

}  // namespace
}  // namespace GAMELAUNCHER
