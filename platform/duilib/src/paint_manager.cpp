/*
 * Binds a window to a tree of controls. Init enters the window in the live-window registry,
 * AttachDialog takes ownership of the root control and lays it out over the client area, and
 * MessageHandler passes on resizes and the one-time window-init message. Notifications go to a
 * list of registered notifiers, copied before each send. The static members forward to the
 * process-wide resource settings and resource manager, and DestroyThreadWindows and Term tear down
 * windows and that shared state. Init must come before PostWindowInit, because the init message is
 * posted to the stored window.
 */
#include "duilib/paint_manager.h"

#include <algorithm>

#include "duilib/resource_manager.h"
#include "internal/resource_files.h"
#include "internal/resource_settings.h"
#include "internal/toolkit_messages.h"
#include "internal/window_registry.h"

using namespace duilib_impl;

namespace DuiLib {

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
  // The registry entry goes first, so ReloadText, which walks the registry, can no longer reach
  // this manager while its tree is being deleted.
  RemoveLiveWindow(this);
  delete m_pRoot;
}

void CPaintManagerUI::Init(HWND hWnd) {
  // Any earlier entry is dropped first, so calling Init again with another window leaves one
  // entry. A null window leaves the manager unregistered. The recorded thread id is what
  // ReloadText and DestroyThreadWindows use to pick out the calling thread's windows.
  RemoveLiveWindow(this);
  m_hWndPaint = hWnd;
  if (!hWnd) return;
  wchar_t className[256] = {};
  GetClassNameW(hWnd, className, 256);
  AddLiveWindow(LiveWindow{hWnd, this, GetWindowThreadProcessId(hWnd, nullptr), className});
}

void CPaintManagerUI::Detach() {
  RemoveLiveWindow(this);
  m_hWndPaint = nullptr;
}

HWND CPaintManagerUI::GetPaintWindow() const { return m_hWndPaint; }

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
  if (!pControl) return false;
  // The manager owns m_pRoot and deletes it in its destructor. The old root is deleted here unless
  // the same control is being attached again.
  if (m_pRoot != pControl) delete m_pRoot;
  m_pRoot = pControl;
  m_pRoot->SetManager(this, nullptr);
  NeedUpdate();
  return true;
}

CControlUI* CPaintManagerUI::GetRoot() const { return m_pRoot; }

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  if (!m_pRoot || !pstrName) return nullptr;
  std::wstring name = pstrName;
  // The match is exact and case-sensitive. A missing root or a null name gives null.
  return m_pRoot->FindInTree([&name](CControlUI* control) { return control->GetName() == name; });
}

CDuiSize CPaintManagerUI::GetInitSize() const { return m_szInitWindowSize; }

void CPaintManagerUI::SetInitSize(int cx, int cy) { m_szInitWindowSize = CDuiSize{cx, cy}; }

bool CPaintManagerUI::AddNotifier(INotifyUI* pControl) {
  // Null and duplicate notifiers are refused, so each notifier gets each message once.
  if (!pControl || std::find(m_aNotifiers.begin(), m_aNotifiers.end(), pControl) != m_aNotifiers.end()) return false;
  m_aNotifiers.push_back(pControl);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pControl) {
  auto found = std::find(m_aNotifiers.begin(), m_aNotifiers.end(), pControl);
  if (found == m_aNotifiers.end()) return false;
  m_aNotifiers.erase(found);
  return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
  msg.dwTimestamp = GetTickCount();
  // A notifier may destroy the window, and with it this manager: nothing here is touched after
  // that.
  HWND hwnd = m_hWndPaint;
  // Iterating over a copy lets a notifier add or remove notifiers during Notify without breaking
  // the loop. When the manager has no window, hwnd is null and every notifier is called.
  std::vector<INotifyUI*> notifiers = m_aNotifiers;
  for (INotifyUI* notifier : notifiers) {
    notifier->Notify(msg);
    if (hwnd && !IsWindow(hwnd)) return;
  }
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam) {
  TNotifyUI msg;
  // A null message type is sent as an empty string.
  msg.sType = pstrMessage ? pstrMessage : L"";
  msg.pSender = pControl;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg);
}

void CPaintManagerUI::NeedUpdate() {
  if (!m_pRoot) return;
  // Without a window, the root is placed at an empty rectangle.
  RECT client{0, 0, 0, 0};
  if (m_hWndPaint) GetClientRect(m_hWndPaint, &client);
  m_pRoot->PlaceAt(client);
}

void CPaintManagerUI::ApplyLanguageTexts() {
  if (!m_pRoot) return;
  // Returning false keeps the walk going over the whole tree. Each control with a non-empty text
  // id has it set again. ReloadText calls this after it replaces the text table.
  m_pRoot->FindInTree([](CControlUI* control) {
    std::wstring id = control->GetTextId();
    if (!id.empty()) control->SetTextId(id.c_str());
    return false;
  });
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& lRes) {
  switch (uMsg) {
    case WM_SIZE:
      // Returning false leaves the message to the window's own handling as well.
      NeedUpdate();
      return false;
    case kWindowInitMessage:
      // The flag makes a second posted init message send no second notification. Without a root
      // the flag stays unset, so a later message can still send it.
      if (m_pRoot && !m_bWindowInitSent) {
        m_bWindowInitSent = true;
        SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT);
      }
      lRes = 0;
      return true;
    default:
      return false;
  }
}

void CPaintManagerUI::PostWindowInit() {
  if (m_hWndPaint) PostMessageW(m_hWndPaint, kWindowInitMessage, 0, 0);
}

void CPaintManagerUI::SetInstance(HINSTANCE hInst) { SetModuleInstance(hInst); }

HINSTANCE CPaintManagerUI::GetInstance() { return ModuleInstance(); }

std::wstring CPaintManagerUI::GetInstancePath() {
  wchar_t path[MAX_PATH + 1] = {};
  DWORD length = GetModuleFileNameW(GetInstance(), path, MAX_PATH);
  std::wstring folder(path, length);
  // Everything up to and including the last forward slash is kept. For example, "/opt/app/bin/app"
  // gives "/opt/app/bin/"; a path with no slash gives an empty string.
  size_t slash = folder.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

void CPaintManagerUI::SetResourceType(int nType) { SetResourceKind(nType); }

int CPaintManagerUI::GetResourceType() { return ResourceKind(); }

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  std::wstring folder = ForwardSlashes(pStrPath ? pStrPath : L"");
  // A relative folder is resolved against the module's folder, and a trailing slash is ensured.
  // For example, "skin\\" becomes "skin/" and then "<module folder>skin/", while "/res" becomes
  // "/res/". An empty path stays empty.
  if (!folder.empty() && folder.front() != L'/') folder = GetInstancePath() + folder;
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  SetResourceFolder(folder);
}

std::wstring CPaintManagerUI::GetResourcePath() { return ResourceFolder(); }

void CPaintManagerUI::MessageLoop() {
  MSG msg;
  // The loop ends on WM_QUIT (0) and also on an error (-1).
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void CPaintManagerUI::DestroyThreadWindows() {
  const DWORD thread = GetCurrentThreadId();
  // A snapshot: each destruction changes the registry, and may free the window's manager.
  for (const LiveWindow& window : LiveWindows()) {
    // IsWindow skips handles that an earlier destruction in the loop has already ended.
    if (window.threadId == thread && IsWindow(window.hwnd)) DestroyWindow(window.hwnd);
  }
}

void CPaintManagerUI::Term() {
  // This clears the resource index, the text table and the language, then returns the settings to
  // file kind with an empty folder.
  CResourceManager::GetInstance()->ResetResourceMap();
  CResourceManager::GetInstance()->ResetTextMap();
  CResourceManager::GetInstance()->SetLanguage(L"");
  ResetResourceSettings();
}

}  // namespace DuiLib
