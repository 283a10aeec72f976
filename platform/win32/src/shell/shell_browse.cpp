/*
 * Provides SHBrowseForFolderW without letting a person choose. It creates a window of a registered
 * class whose procedure stores the selection and status text that the caller's callback sends. A
 * replaceable handler then receives a DialogView over that window and returns a folder or nothing.
 * The default handler prints the request to standard error and cancels. The state pointer is
 * stored in the window's user data only while the dialog runs.
 */
#include "win32/shell_browse.h"

#include <cstdio>
#include <utility>

#include "internal/shell/browse_dialog_class.h"
#include "internal/shell/item_list.h"
#include "internal/text/utf.h"
#include "internal/user/replaceable_handler.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;
using win32_standin::BrowseForFolderDialog;
using win32_standin::BrowseForFolderHandler;

namespace {

struct DialogState {
  std::wstring selection;
  std::wstring statusText;
};

// A null pointer reads as empty text.
const wchar_t* TextOf(LPARAM lParam) { return lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""; }

LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // A nonzero wParam means lParam is a string; otherwise it is an item list, and an unreadable or
  // virtual list leaves the selection unchanged.
  if (state && message == BFFM_SETSELECTIONW) {
    std::string path;
    if (wParam) {
      state->selection = TextOf(lParam);
    } else if (ReadItemList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) {
      state->selection = FromUtf8(path);
    }
    return TRUE;
  }
  if (state && message == BFFM_SETSTATUSTEXTW) {
    state->statusText = TextOf(lParam);
    return TRUE;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterDialogClass() {
  // Registration runs once per process; a failed result is also kept and returned on every later
  // call.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = DialogProc;
    windowClass.lpszClassName = kBrowseDialogClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

class DialogView : public BrowseForFolderDialog {
 public:
  DialogView(const BROWSEINFOW& info, HWND window, DialogState& state) : info_(info), window_(window), state_(state) {}
  HWND owner() const override { return info_.hwndOwner; }
  HWND window() const override { return window_; }
  std::wstring prompt() const override { return info_.lpszTitle ? info_.lpszTitle : L""; }
  UINT flags() const override { return info_.ulFlags; }
  std::wstring caption() const override {
    int length = GetWindowTextLengthW(window_);
    // One extra slot leaves room for the terminator; the string is then cut to the count actually
    // copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window_, text.data(), length + 1)));
    return text;
  }
  std::wstring selection() const override { return state_.selection; }
  std::wstring statusText() const override { return state_.statusText; }
  // The callback receives BFFM_SELCHANGED with a fresh item list that is freed as soon as it
  // returns, so the callback must not keep the pointer.
  void Select(const std::wstring& folder) override {
    state_.selection = folder;
    if (!info_.lpfn) return;
    PIDLIST_ABSOLUTE item = MakeItemList(ToUtf8(folder));
    info_.lpfn(window_, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), info_.lParam);
    ILFree(item);
  }

 private:
  // Holds references to the caller's structure and the state, so a view is only valid during its
  // SHBrowseForFolderW call.
  const BROWSEINFOW& info_;
  HWND window_;
  DialogState& state_;
};

// Nobody can choose: the dialog is written where a person running the program would see it.
std::optional<std::wstring> CancelOnStandardError(BrowseForFolderDialog& dialog) {
  std::string line =
      "BrowseForFolder \"" + ToUtf8(dialog.prompt()) + "\" [" + ToUtf8(dialog.selection()) + "] -> Cancel\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  return std::nullopt;
}

win32_impl::ReplaceableHandler<BrowseForFolderHandler>& TheHandler() {
  // dialogs may come from threads outliving statics
  static auto* handler = new win32_impl::ReplaceableHandler<BrowseForFolderHandler>(CancelOnStandardError);
  return *handler;
}

// Uses the last path component: "/home/a/" gives "a" and "/" stays "/"; the result is cut to
// MAX_PATH - 1 characters plus a terminator.
void SetDisplayName(LPWSTR displayName, const std::wstring& folder) {
  if (!displayName) return;
  std::wstring name = folder;
  while (name.size() > 1 && name.back() == L'/') name.pop_back();
  size_t slash = name.rfind(L'/');
  if (slash != std::wstring::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  name = name.substr(0, MAX_PATH - 1);
  name.copy(displayName, name.size());
  displayName[name.size()] = L'\0';
}

}  // namespace

namespace win32_standin {

// Returns the handler that was in place before.
BrowseForFolderHandler SetBrowseForFolderHandler(BrowseForFolderHandler handler) {
  return TheHandler().Replace(std::move(handler));
}

}  // namespace win32_standin

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!RegisterDialogClass()) return nullptr;
  // An owner that is not a live window is treated as no owner.
  HWND owner = info->hwndOwner && IsWindow(info->hwndOwner) ? info->hwndOwner : nullptr;
  HWND window =
      CreateWindowExW(0, kBrowseDialogClass, L"Browse For Folder", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                      0, 320, 420, owner, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  DialogState state;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  // BFFM_INITIALIZED is sent after the state is attached, so selections the callback sends there
  // reach the handler.
  if (info->lpfn) info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);
  DialogView view(*info, window, state);
  std::optional<std::wstring> answer = TheHandler().Current()(view);
  // User data is cleared before the window is destroyed, so any later message falls through to
  // DefWindowProcW.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  // A cancel gives null, as does an empty answer when only file-system folders are allowed;
  // otherwise an empty answer becomes a virtual item, and the caller frees the result with ILFree.
  if (!answer || (answer->empty() && (info->ulFlags & BIF_RETURNONLYFSDIRS) != 0)) return nullptr;
  SetDisplayName(info->pszDisplayName, *answer);
  return MakeItemList(ToUtf8(*answer));
}
