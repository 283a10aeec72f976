// The push notice: a 350 x 80 window at the bottom-right corner of the work area with a title, a
// text and an icon the game names by URL, hiding itself after the notice's delay. One per process,
// created by the first notice and reused by the later ones; built on the toolkit's window base, not
// on the launcher's, so it does not follow the launcher's language or show-and-hide broadcasts.
//
// Threads: everything here runs on the UI thread. The icon is fetched on the window's own worker
// (PushIconFetcher): ShowPushWnd returns without waiting for it, and the icon is applied when the
// worker reports it, unless a later notice came meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "UIlib.h"
#include "core/app/push/push_wnd_info.h"
#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

class PushIconFetcher;

class PushWnd : public DuiLib::WindowImplBase {
 public:
  static constexpr UINT_PTR kHideTimer = 1000;
  // From the icon worker: wParam is the fetch's number.
  static constexpr UINT kIconFetched = WM_APP + 0x133;

  PushWnd();
  ~PushWnd() override;

  // Takes the notice's texts, starts its icon fetch and its hide timer.
  void Present(const PushWndInfo& info);
  // "gameTemp/<folderKey>/iconTitle.png" beside the executable.
  std::wstring GetIconPath() const;
  void SetAutoHide(int seconds);

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"PushWnd"; }
  std::wstring GetSkinFile() override { return L"XML_PUSHWND"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void OnCloseBtn(DuiLib::TNotifyUI& msg);
  void SetControlText(DuiLib::CControlUI* control, const std::string& utf8);
  void ApplyIcon(std::uint32_t fetch);

  DuiLib::CControlUI* titleLabel_ = nullptr;
  DuiLib::CControlUI* textLabel_ = nullptr;
  DuiLib::CControlUI* imageControl_ = nullptr;
  HICON windowIcon_ = nullptr;
  PushWndInfo info_;
  std::unique_ptr<PushIconFetcher> iconFetcher_;

  const ThreadAffinity uiThread_;

  DUI_DECLARE_MESSAGE_MAP()
};

// Shows a notice in the process's push window, creating the window on the first one. UI thread.
void ShowPushWnd(PushWndInfo info);
// The process's push window, or null before the first notice.
PushWnd* CurrentPushWnd();
// Destroys the push window and joins its icon worker; the next notice creates a new one. UI thread.
void ClosePushWnd();

}  // namespace GAMELAUNCHER
