// Shortcuts written by CreateShortcut and read back through the shell-link object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/folders/exe_paths.h"
#include "support/shell/shortcut_creation.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// Holds each field ReadLink copies out of a loaded link. The -1 and 0 defaults are what remains
// when a field is not read.
struct LinkFields {
  std::wstring path;
  std::wstring arguments;
  std::wstring workingFolder;
  std::wstring icon;
  int iconIndex = -1;
  WORD hotkey = 0;
  std::wstring description;
  int showCmd = 0;
};

// The link's fields; false when it does not load. COM is the caller's.
bool ReadLink(const std::wstring& linkFile, LinkFields& fields) {
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  // The && chain stops at the first failure, skipping Load when the query fails. Whatever pointers
  // were obtained are released below.
  bool loaded = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))) &&
                SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                SUCCEEDED(file->Load(linkFile.c_str(), STGM_READ));
  if (loaded) {
    // One INFOTIPSIZE buffer is reused for every field; path, working folder and icon are read
    // with a MAX_PATH limit that fits inside it.
    wchar_t text[INFOTIPSIZE] = {};
    // SLGP_RAWPATH returns the path as stored, without expanding environment strings.
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    fields.path = text;
    link->GetArguments(text, INFOTIPSIZE);
    fields.arguments = text;
    link->GetWorkingDirectory(text, MAX_PATH);
    fields.workingFolder = text;
    link->GetIconLocation(text, MAX_PATH, &fields.iconIndex);
    fields.icon = text;
    link->GetHotkey(&fields.hotkey);
    link->GetDescription(text, INFOTIPSIZE);
    fields.description = text;
    link->GetShowCmd(&fields.showCmd);
  }
  if (file) file->Release();
  if (link) link->Release();
  return loaded;
}

class ShortcutTest : public ::testing::Test {
 protected:
  std::wstring Folder(const std::string& relative) {
    std::filesystem::create_directories(world_.root() + "/" + relative);
    return Utf8ToWide(world_.root() + "/" + relative);
  }

  kit::TempWorld world_;
};

TEST_F(ShortcutTest, NamedLinkCarriesEveryField) {
  std::wstring desktop = Folder("Desktop");
  // Hotkey 0x20641 has bits above the low word; only 0x0641 is expected back.
  ASSERT_TRUE(CreateShortcut(L"/opt/Spiel/launcher.exe", desktop.c_str(), L"Mein Spiel.lnk", L"/opt/Spiel", L"-start 1",
                             L"/opt/Spiel/icon.ico", 0x20641, L"Startet das Spiel", SW_SHOWMAXIMIZED));

  // COM is started here, after CreateShortcut, because ReadLink leaves COM to its caller.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  LinkFields fields;
  ASSERT_TRUE(ReadLink(desktop + L"/Mein Spiel.lnk", fields));
  EXPECT_EQ(fields.path, L"/opt/Spiel/launcher.exe");
  EXPECT_EQ(fields.arguments, L"-start 1");
  EXPECT_EQ(fields.workingFolder, L"/opt/Spiel");
  EXPECT_EQ(fields.icon, L"/opt/Spiel/icon.ico");
  EXPECT_EQ(fields.iconIndex, 0);
  EXPECT_EQ(fields.hotkey, 0x0641);  // the low 16 bits
  EXPECT_EQ(fields.description, L"Startet das Spiel");
  EXPECT_EQ(fields.showCmd, SW_SHOWMAXIMIZED);

  // Null texts are left out; a hotkey without low bits is not set. The thread's own COM, in the
  // other mode, is still there afterwards.
  ASSERT_TRUE(
      CreateShortcut(nullptr, desktop.c_str(), L"Self.lnk", nullptr, nullptr, nullptr, 0x10000, nullptr, SW_SHOW));
  ASSERT_TRUE(ReadLink(desktop + L"/Self.lnk", fields));
  // The null target became GetExePath(), the running program's path.
  EXPECT_EQ(fields.path, GetExePath());
  EXPECT_EQ(fields.arguments, L"");
  EXPECT_EQ(fields.icon, L"");
  EXPECT_EQ(fields.hotkey, 0);
  EXPECT_EQ(fields.showCmd, SW_SHOW);
  // Balances the CoInitializeEx above.
  CoUninitialize();
}

TEST_F(ShortcutTest, UnnamedLinkTakesTheTargetsName) {
  std::wstring folder = Folder("Links");
  // With no name, the link is named after the target after its last separator, with its last three
  // characters replaced: launcher.exe gives launcher.lnk. A backslash counts as a separator.
  ASSERT_TRUE(CreateShortcut(L"C:\\Spiele\\launcher.exe", folder.c_str(), nullptr, nullptr, nullptr, nullptr, 0,
                             nullptr, SW_SHOWNORMAL));
  EXPECT_TRUE(std::filesystem::exists(world_.root() + "/Links/launcher.lnk"));
  ASSERT_TRUE(
      CreateShortcut(L"/opt/abc", folder.c_str(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, SW_SHOWNORMAL));
  // "/opt/abc" has no ".exe", yet its last three characters are still replaced, so "abc" becomes a
  // file named "lnk".
  EXPECT_TRUE(std::filesystem::exists(world_.root() + "/Links/lnk"));

  // COM was ended again: this thread has none now.
  void* object = nullptr;
  // CO_E_NOTINITIALIZED shows that CreateShortcut ended the COM it started.
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
}

TEST_F(ShortcutTest, RefusalsWriteNothing) {
  std::wstring folder = Folder("Links");
  struct Case {
    const char* what;
    const wchar_t* target;
    const wchar_t* folder;
    const wchar_t* name;
  } cases[] = {
      {"no folder", L"/opt/launcher.exe", nullptr, L"x.lnk"},
      {"target without separator", L"launcher.exe", folder.c_str(), nullptr},
      {"name too short to replace", L"/opt/ab", folder.c_str(), nullptr},
      {"missing folder", L"/opt/launcher.exe", L"/nonexistent/folder", L"x.lnk"},
  };
  // Refusals: a null folder, a target with no separator, a two-character name that cannot lose
  // three characters, and a folder that does not exist.
  for (const Case& c : cases) {
    EXPECT_FALSE(CreateShortcut(c.target, c.folder, c.name, nullptr, nullptr, nullptr, 0, nullptr, SW_SHOW)) << c.what;
  }
  // A target of MAX_PATH + 1 characters is refused too.
  std::wstring longPath = L"/" + std::wstring(MAX_PATH, L'p');
  EXPECT_FALSE(
      CreateShortcut(longPath.c_str(), folder.c_str(), L"long.lnk", nullptr, nullptr, nullptr, 0, nullptr, SW_SHOW));
  // The folder stays empty, so no refusal left a partial link behind.
  EXPECT_TRUE(std::filesystem::is_empty(world_.root() + "/Links"));
}

}  // namespace
}  // namespace GAMELAUNCHER
