// The paint manager of one window: its control tree, notifications and layout; and, as statics,
// the toolkit's global settings (module instance, resource kind and folder).
#pragma once

#include <string>
#include <vector>

#include "duilib/control.h"
#include "duilib/notify.h"

namespace DuiLib {

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Binds the manager to its window, which makes the window known to the inspection functions.
  void Init(HWND hWnd);
  // Forgets the window (it is being destroyed); the control tree stays until the manager goes.
  void Detach();
  HWND GetPaintWindow() const;

  // Takes ownership of the tree (deleting a previous one) and lays it out.
  bool AttachDialog(CControlUI* pControl);
  CControlUI* GetRoot() const;
  // By exact name; null when the window has no such control.
  CControlUI* FindControl(LPCTSTR pstrName) const;

  // The window size the skin asks for; 0 x 0 when it gives none.
  CDuiSize GetInitSize() const;
  void SetInitSize(int cx, int cy);

  bool AddNotifier(INotifyUI* pControl);
  bool RemoveNotifier(INotifyUI* pControl);
  // Delivers at once, on the calling thread (the window's), to every notifier.
  void SendNotify(TNotifyUI& msg);
  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0);

  // Lays the whole tree out again in the window's client area.
  void NeedUpdate();
  // Controls showing a language text take the current text of their id again.
  void ApplyLanguageTexts();

  // The manager's share of the window's messages: layout on WM_SIZE, "windowinit" once the window
  // runs its message loop. True when the message was consumed.
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  // Raises "windowinit" from the window's message loop, after the code that created it has run.
  void PostWindowInit();

  static void SetInstance(HINSTANCE hInst);
  static HINSTANCE GetInstance();
  // The folder of the module file of the instance (of the executable when none is set), ending
  // with '/'.
  static std::wstring GetInstancePath();
  static void SetResourceType(int nType);
  static int GetResourceType();
  // A relative folder is taken under the instance path; '\' becomes '/' and a trailing '/' is
  // added.
  static void SetResourcePath(LPCTSTR pStrPath);
  static std::wstring GetResourcePath();
  // Runs the calling thread's message loop until WM_QUIT.
  static void MessageLoop();
  // Destroys every toolkit window of the calling thread that is still open, oldest first (an
  // owned window goes with its owner): the application's end, once no loop of it runs.
  static void DestroyThreadWindows();
  // Releases the global resources: the skin index, the language texts and name, the resource
  // kind and folder.
  static void Term();

 private:
  HWND m_hWndPaint = nullptr;
  CControlUI* m_pRoot = nullptr;
  CDuiSize m_szInitWindowSize;
  bool m_bWindowInitSent = false;
  std::vector<INotifyUI*> m_aNotifiers;
};

}  // namespace DuiLib
