/*
 * Tests ChooseGameFolder against a browse-for-folder handler that each test installs. The handler
 * sees the dialog's prompt, caption, flags, starting selection and status text, then returns a
 * folder or nothing. The fixture's destructor clears the handler so it does not carry into the
 * next test.
 */
#include "core/app/migration/game_folder_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "migration/migration_world.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using migration_test::MigrationWorld;
using win32_standin::BrowseForFolderDialog;
namespace fs = std::filesystem;

class GameFolderChoiceTest : public MigrationWorld {
 protected:
  ~GameFolderChoiceTest() override { win32_standin::SetBrowseForFolderHandler(nullptr); }
};

// The dialog opens on the game's folder with it as status text; a new selection becomes the
// status text; the answer ends with a separator.
TEST_F(GameFolderChoiceTest, DialogStartsAtTheGameFolder) {
  WriteGame();
  fs::create_directories(OnD("new"));
  struct Seen {
    std::wstring prompt, caption, selection, status, statusAfterSelect;
    UINT flags = 0;
  } seen;
  win32_standin::SetBrowseForFolderHandler([&](BrowseForFolderDialog& dialog) -> std::optional<std::wstring> {
    // The first fields are captured before Select, so status holds the opening text and
    // statusAfterSelect the text after the selection changes.
    seen = {dialog.prompt(), dialog.caption(), dialog.selection(), dialog.statusText(), L"", dialog.flags()};
    dialog.Select(OnDWide("new"));
    seen.statusAfterSelect = dialog.statusText();
    return OnDWide("new");
  });
  const std::wstring chosen = ChooseGameFolder(nullptr, kGame);
  EXPECT_EQ(seen.prompt, L"请指定一个有效的游戏目录文件夹：");
  EXPECT_EQ(seen.flags, 5u);
  EXPECT_EQ(seen.caption, L"选择文件夹");
  EXPECT_EQ(seen.selection, kGame);
  EXPECT_EQ(seen.status, kGame);
  EXPECT_EQ(seen.statusAfterSelect, OnDWide("new"));
  // A chosen folder comes back with "/" appended.
  EXPECT_EQ(chosen, OnDWide("new") + L"/");
}

TEST_F(GameFolderChoiceTest, CancelChoosesNothing) {
  win32_standin::SetBrowseForFolderHandler([](BrowseForFolderDialog&) { return std::nullopt; });
  // Cancelling yields an empty string.
  EXPECT_EQ(ChooseGameFolder(nullptr, kGame), L"");
}

}  // namespace
}  // namespace GAMELAUNCHER
