/*
 * Tests the folder picker with a scripted handler that plays the user: it reads the dialog's
 * caption, prompt, flags, selection and status text, may select a path, and then answers. The
 * picker sends BFFM_INITIALIZED and BFFM_SELCHANGED to the caller's callback, and the handler sees
 * what the callback changed on the dialog. The picker returns an item list, which
 * SHGetPathFromIDListW turns back into a path. ScriptedDialog installs a handler for one test and
 * puts the previous one back when it goes out of scope. A child process shows that another process
 * can send paths and texts to the dialog, but not item lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

// Reaches BrowseCallback through BROWSEINFOW::lParam: initial is the folder to preselect, and
// changes gathers each path seen in BFFM_SELCHANGED.
struct CallbackLog {
  std::wstring initial;
  std::vector<std::wstring> changes;
};

// As the settings window's callback: select the initial folder, show it, retitle the dialog, and
// show every new selection as status text.
int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<CallbackLog*>(data);
  if (message == BFFM_INITIALIZED) {
    // A wParam of TRUE marks lParam as a path string rather than an item list.
    SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(log->initial.c_str()));
    SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(log->initial.c_str()));
    SetWindowTextW(hwnd, L"\u9009\u62e9\u6587\u4ef6\u5939");
  } else if (message == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH] = {};
    // Items without a file-system path are skipped, so changes holds only real paths.
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) {
      log->changes.push_back(path);
      SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

class ScriptedDialog {
 public:
  // Keeps the replaced handler so the destructor restores it even when an ASSERT ends the test
  // early.
  explicit ScriptedDialog(win32_standin::BrowseForFolderHandler handler) {
    previous_ = win32_standin::SetBrowseForFolderHandler(std::move(handler));
  }
  ~ScriptedDialog() { win32_standin::SetBrowseForFolderHandler(previous_); }

 private:
  win32_standin::BrowseForFolderHandler previous_;
};

TEST(BrowseForFolder, TheHandlerWorksTheDialogAndTheCallbackSeesIt) {
  kit::TempWorld world;
  CallbackLog log{L"/games/old", {}};
  std::wstring seenCaption, seenPrompt, seenSelection, statusAfterSelect;
  UINT seenFlags = 0;
  HWND seenWindow = nullptr;
  // Runs while the dialog exists, after BFFM_INITIALIZED, so the status text already shows the
  // initial folder. Select raises BFFM_SELCHANGED, which the callback logs and echoes as status
  // text.
  ScriptedDialog dialog([&](win32_standin::BrowseForFolderDialog& box) -> std::optional<std::wstring> {
    seenCaption = box.caption();
    seenPrompt = box.prompt();
    seenFlags = box.flags();
    seenSelection = box.selection();
    seenWindow = box.window();
    EXPECT_TRUE(IsWindow(box.window()));
    EXPECT_EQ(box.statusText(), L"/games/old");
    box.Select(L"/games/new place");
    statusAfterSelect = box.statusText();
    return box.selection();
  });
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.pszDisplayName = displayName;
  info.lpszTitle = L"Select Game Path\uff1a";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&log);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(seenCaption, L"\u9009\u62e9\u6587\u4ef6\u5939");
  EXPECT_EQ(seenPrompt, L"Select Game Path\uff1a");
  // BIF_RETURNONLYFSDIRS (1) | BIF_STATUSTEXT (4) gives 5.
  EXPECT_EQ(seenFlags, 5u);
  EXPECT_EQ(seenSelection, L"/games/old");
  EXPECT_EQ(statusAfterSelect, L"/games/new place");
  EXPECT_EQ(log.changes, (std::vector<std::wstring>{L"/games/new place"}));
  EXPECT_FALSE(IsWindow(seenWindow)) << "the dialog is gone once it answered";
  wchar_t path[MAX_PATH] = {L'x'};
  ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
  EXPECT_STREQ(path, L"/games/new place");
  // The display name holds only the last path component.
  EXPECT_STREQ(displayName, L"new place");
  // The caller owns the returned item list.
  CoTaskMemFree(chosen);
}

TEST(BrowseForFolder, CancelAndItemsWithoutPath) {
  kit::TempWorld world;
  BROWSEINFOW info{};
  info.lpszTitle = L"prompt";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  // With no handler installed, nothing answers the dialog, so it counts as cancelled.
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr) << "nobody answers: cancelled";
  EXPECT_EQ(SHBrowseForFolderW(nullptr), nullptr);

  // An empty answer gives an item with no file-system path. BIF_RETURNONLYFSDIRS refuses it, but
  // with no flags it is returned.
  ScriptedDialog dialog([](win32_standin::BrowseForFolderDialog&) { return std::optional<std::wstring>(L""); });
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr) << "only file-system folders may be chosen";
  info.ulFlags = 0;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  ASSERT_NE(item, nullptr);
  wchar_t path[MAX_PATH] = {L'x'};
  EXPECT_FALSE(SHGetPathFromIDListW(item, path));
  // The buffer is cleared even when the call fails, so the seeded 'x' is gone.
  EXPECT_EQ(path[0], L'\0');
  ILFree(item);
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
}

// A dialog worked from another process: its handler handles what is sent to the dialog until the
// status text says "chosen", then the selection is the answer. Exits with 0 when that was the
// path the other process gave.
KIT_CHILD_MODE(browse_worked_from_outside) {
  win32_standin::SetBrowseForFolderHandler(
      [](win32_standin::BrowseForFolderDialog& box) -> std::optional<std::wstring> {
        // Pumping messages while waiting lets the parent's SendMessageW calls reach the dialog and
        // change its status text and selection.
        kit::PumpUntil([&box] { return box.statusText() == L"chosen"; });
        return box.selection();
      });
  BROWSEINFOW info{};
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  wchar_t path[MAX_PATH] = {};
  bool asGiven = chosen && SHGetPathFromIDListW(chosen, path) && std::wstring(path) == L"/from/the/parent";
  ILFree(chosen);
  return asGiven ? 0 : 1;
}

TEST(BrowseForFolder, AnotherProcessSetsTheTextsButCannotHandOverItsItemList) {
  kit::TempWorld world;
  auto child = kit::ChildProcess::StartMode("browse_worked_from_outside");
  HWND dialog = nullptr;
  // The parent finds the child's dialog by its window class and polls until it appears.
  ASSERT_TRUE(kit::WaitUntil([&] { return (dialog = FindWindowW(L"DvBrowseForFolder", nullptr)) != nullptr; }));

  // An item list points into this process's memory, so sending one to another process fails with
  // ERROR_INVALID_PARAMETER. A path string with wParam TRUE is accepted.
  ITEMIDLIST notTravelling{};
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(&notTravelling)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(L"/from/the/parent")), TRUE)
      << GetLastError();
  EXPECT_EQ(SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(L"chosen")), TRUE);
  PostMessageW(dialog, WM_NULL, 0, 0);  // the handler looks at the status text again
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
