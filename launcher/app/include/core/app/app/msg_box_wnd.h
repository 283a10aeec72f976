// The launcher's message box: a title, a text and one or two buttons from the skin XML_MSGBOX or
// XML_MSGBOX2, reporting the pressed button through a callback and then closing itself. The
// application object creates, shows and replaces boxes (LauncherApp::ShowMsgBox).
//
// The callback gets the pressed button's name ("" for "btn_apply", "cancle" for "btn_cancle" and
// "closebtn"), an empty text, an empty text it may write (ignored), and the user value; its result
// is ignored. A box closed otherwise (Alt+F4, the system menu, WM_CLOSE) answers "cancle" too, so
// that no caller takes a box closed unanswered for a yes; a box destroyed by the next one does not
// answer. It runs on the UI thread inside the click handler, which touches the box again
// afterwards, so a callback may show the next box: the box stays allocated while it is in use
// (InUse), and whoever releases it waits for that.
#pragma once

#include <functional>
#include <string>

#include "UIlib.h"
#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

using MsgBoxCallback = std::function<int(std::wstring button, std::wstring second, std::wstring& third, int userValue)>;

class MsgBoxWnd : public WndBase {
 public:
  MsgBoxWnd(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText,
            std::wstring skin, MsgBoxCallback callback, int userValue);

  // For the one-button box, after the window is created: "btn_cancle" takes the cancel text and is
  // hidden, whatever the skin says.
  void HideCancelButton();
  // ShowModal, counted as a use of the box while its loop runs.
  UINT RunModal();
  // A message of this box, or its modal loop, is on the stack.
  bool InUse() const { return uses_ > 0; }
  // For a box whose window could not be made (its skin was refused): the answer of a box closed
  // without a button, so that whoever waits for the answer goes on.
  void AnswerUnmade();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"MsgBoxWnd"; }
  std::wstring GetSkinFile() override { return skin_; }
  void InitWindow() override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  class Use;

  void OnApply(DuiLib::TNotifyUI& msg);
  void OnCancel(DuiLib::TNotifyUI& msg);
  // Hides the box, reports the button and closes the box.
  void Answer(const std::wstring& button);
  // Calls the callback, once in the box's life: a close after an answer reports nothing more.
  void Report(const std::wstring& button);
  void SetControlText(const wchar_t* name, const std::wstring& text);

  const std::wstring title_;
  const std::wstring content_;
  const std::wstring applyText_;
  const std::wstring cancelText_;
  const std::wstring skin_;
  const MsgBoxCallback callback_;
  const int userValue_;
  int uses_ = 0;
  bool answered_ = false;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
