// The host of an embedded browser. There is no browser engine here: navigation records the
// address, and a driver (see inspect.h) reports a completed document, which reaches the handler.
#pragma once

#include <string>

#include "duilib/control.h"

namespace DuiLib {

class CWebBrowserUI;

// Events of a browser control; the defaults do nothing.
class CWebBrowserEventHandler {
 public:
  virtual ~CWebBrowserEventHandler() = default;
  virtual void DocumentComplete(CWebBrowserUI* pBrowser, LPCTSTR url);
};

// A hosted control, made at once or only when first needed ("delaycreate").
class CActiveXUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override;

  bool IsDelayCreate() const;
  void SetDelayCreate(bool bDelayCreate = true);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  bool m_bDelayCreate = true;
};

class CWebBrowserUI : public CActiveXUI {
 public:
  LPCTSTR GetClass() const override;

  void Navigate2(LPCTSTR lpszUrl);
  // The address last navigated to or completed.
  std::wstring GetLocationURL() const;
  // Not owned; null removes it.
  void SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler);
  CWebBrowserEventHandler* GetWebBrowserEventHandler() const;

  // The document at the address has completed: it becomes the location and the handler hears of it.
  void CompleteDocument(LPCTSTR url);

 private:
  std::wstring m_sUrl;
  CWebBrowserEventHandler* m_pEventHandler = nullptr;
};

}  // namespace DuiLib
