// Desktop shortcuts and reading and changing links.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/shell/shortcut_creation.h"
#include "support/shell/shortcuts.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// For each test, points XDG_DESKTOP_DIR at a fresh Desktop folder in the temporary world and
// starts apartment-threaded COM, which TearDown ends.
class ShortcutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(world_.root() + "/Desktop");
    // CreateDesktopShortcut finds the desktop through this variable, so links land under
    // world_.root() + "/Desktop".
    world_.SetEnv("XDG_DESKTOP_DIR", world_.root() + "/Desktop");
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  }
  void TearDown() override { CoUninitialize(); }

  std::wstring Path(const std::string& relative) { return Utf8ToWide(world_.root() + "/" + relative); }

  // The link's icon path; "<none>" when it does not load.
  std::wstring IconOf(const std::wstring& link) {
    IShellLinkW* shellLink = nullptr;
    IPersistFile* file = nullptr;
    std::wstring icon = L"<none>";
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shellLink))) &&
        SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
      wchar_t text[MAX_PATH] = {};
      int index = -1;
      shellLink->GetIconLocation(text, MAX_PATH, &index);
      icon = text;
    }
    if (file) file->Release();
    if (shellLink) shellLink->Release();
    return icon;
  }

  kit::TempWorld world_;
};

TEST_F(ShortcutsTest, DesktopShortcutReadBack) {
  // The double-quoted argument is stored as given, quotes included.
  ASSERT_TRUE(CreateDesktopShortcut(L"C:\\Games\\Spiel\\launcher.exe", L"-channel 7 \"a b\"", L"Mein Spiel", nullptr));
  const std::wstring link = Path("Desktop/Mein Spiel.lnk");
  EXPECT_EQ(GetShortcutTarget(link), L"C:\\Games\\Spiel\\launcher.exe");
  EXPECT_EQ(GetShortcutArguments(link), L"-channel 7 \"a b\"");
  // The command line is the target, one space, then the arguments.
  EXPECT_EQ(GetShortcutCommandLine(link), L"C:\\Games\\Spiel\\launcher.exe -channel 7 \"a b\"");
  // A null icon leaves the link's icon location empty.
  EXPECT_EQ(IconOf(link), L"");

  // Working folder: the target's folder, or the whole target without a separator.
  IShellLinkW* shellLink = nullptr;
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&shellLink))));
  ASSERT_TRUE(SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
  ASSERT_TRUE(SUCCEEDED(file->Load(link.c_str(), STGM_READ)));
  wchar_t text[MAX_PATH] = {};
  shellLink->GetWorkingDirectory(text, MAX_PATH);
  // The working folder is the target up to its last backslash.
  EXPECT_STREQ(text, L"C:\\Games\\Spiel");
  int show = 0;
  shellLink->GetShowCmd(&show);
  // CreateDesktopShortcut stores SW_SHOW as the show command.
  EXPECT_EQ(show, SW_SHOW);
  ASSERT_TRUE(CreateDesktopShortcut(L"launcher.exe", nullptr, L"Bare", nullptr));
  // The same link object is reused to load the second file.
  ASSERT_TRUE(SUCCEEDED(file->Load(Path("Desktop/Bare.lnk").c_str(), STGM_READ)));
  shellLink->GetWorkingDirectory(text, MAX_PATH);
  // Without a separator the whole target becomes the working folder.
  EXPECT_STREQ(text, L"launcher.exe");
  file->Release();
  shellLink->Release();
  // The separating space is present even with no arguments.
  EXPECT_EQ(GetShortcutCommandLine(Path("Desktop/Bare.lnk")), L"launcher.exe ");
}

TEST_F(ShortcutsTest, DesktopShortcutPrefersTheIcoBesideAPng) {
  // A png with an ico beside it, a png with none, and the ico itself.
  const std::wstring png = Utf8ToWide(world_.WriteFile("res/logo.png", "png"));
  const std::wstring lonePng = Utf8ToWide(world_.WriteFile("other/logo.png", "png"));
  const std::wstring ico = Utf8ToWide(world_.WriteFile("res/logo.ico", "ico"));
  struct Case {
    const wchar_t* name;
    std::wstring icon;
    std::wstring expected;
  } const cases[] = {
      {L"with ico", png, ico},
      {L"png alone", lonePng, lonePng},
      {L"ico given", ico, ico},
      {L"missing icon", Path("res/missing.png"), L""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CreateDesktopShortcut(L"/opt/game/launcher.exe", L"", c.name, c.icon.c_str()));
    // The case name doubles as the link name, e.g. "with ico" is read back from Desktop/with
    // ico.lnk. A missing icon file leaves the location empty.
    EXPECT_EQ(IconOf(Path("Desktop/" + WideToUtf8(c.name) + ".lnk")), c.expected) << WideToUtf8(c.name);
  }
}

TEST_F(ShortcutsTest, RefusalsAndUnreadableLinks) {
  // A null target or a null name is refused.
  EXPECT_FALSE(CreateDesktopShortcut(nullptr, L"", L"x", nullptr));
  EXPECT_FALSE(CreateDesktopShortcut(L"/opt/launcher.exe", L"", nullptr, nullptr));
  world_.SetEnv("XDG_DESKTOP_DIR", world_.root() + "/NoDesktop");
  EXPECT_FALSE(CreateDesktopShortcut(L"/opt/launcher.exe", L"", L"x", nullptr)) << "the folder does not exist";

  // One file ends in .lnk but is not a link, the other does not exist. Every reader returns empty
  // and SetShortcutIcon returns false for both.
  const std::wstring notALink = Utf8ToWide(world_.WriteFile("notes.lnk", "not a link"));
  for (const std::wstring& path : {notALink, Path("missing.lnk")}) {
    EXPECT_EQ(GetShortcutTarget(path), L"");
    EXPECT_EQ(GetShortcutArguments(path), L"");
    EXPECT_EQ(GetShortcutCommandLine(path), L"");
    EXPECT_FALSE(SetShortcutIcon(path, L"/opt/icon.ico"));
  }
  // The failed icon change left the bad file's bytes as they were.
  EXPECT_EQ(kit::ReadFile(world_.root() + "/notes.lnk"), "not a link");
}

TEST_F(ShortcutsTest, SetShortcutIconKeepsTheRestOfTheLink) {
  const std::wstring folder = Path("Links");
  std::filesystem::create_directories(world_.root() + "/Links");
  ASSERT_TRUE(CreateShortcut(L"/opt/game/launcher.exe", folder.c_str(), L"Game.lnk", nullptr, L"-x", L"/opt/old.ico", 0,
                             nullptr, SW_SHOW));
  // CreateShortcut ends its own COM; this thread's is still there.
  const std::wstring link = Path("Links/Game.lnk");
  // An empty icon or an empty link path is refused, and the old icon remains.
  EXPECT_FALSE(SetShortcutIcon(link, L""));
  EXPECT_FALSE(SetShortcutIcon(L"", L"/opt/new.ico"));
  EXPECT_EQ(IconOf(link), L"/opt/old.ico");
  ASSERT_TRUE(SetShortcutIcon(link, L"/opt/new.ico"));
  EXPECT_EQ(IconOf(link), L"/opt/new.ico");
  // Only the icon changed; target and arguments read back as before.
  EXPECT_EQ(GetShortcutCommandLine(link), L"/opt/game/launcher.exe -x");

  // Without COM on the thread nothing can be read.
  CoUninitialize();
  // With COM ended, the readers return empty and SetShortcutIcon fails.
  EXPECT_EQ(GetShortcutTarget(link), L"");
  EXPECT_FALSE(SetShortcutIcon(link, L"/opt/other.ico"));
  // COM is started again so TearDown's CoUninitialize stays balanced.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
}

}  // namespace
}  // namespace GAMELAUNCHER
