/*
 * Holds the state of two controls. The ActiveX control keeps a delay-create flag that the
 * "delaycreate" attribute can set. The web browser control records a URL and tells an optional
 * event handler when a document completes. Navigate2 only stores the URL; CompleteDocument stores
 * it again and then calls the handler.
 */
#include "duilib/web_browser.h"

#include "internal/attribute_values.h"

using namespace duilib_impl;

namespace DuiLib {

void CWebBrowserEventHandler::DocumentComplete(CWebBrowserUI* /*pBrowser*/, LPCTSTR /*url*/) {}

LPCTSTR CActiveXUI::GetClass() const { return L"ActiveXUI"; }

bool CActiveXUI::IsDelayCreate() const { return m_bDelayCreate; }

void CActiveXUI::SetDelayCreate(bool bDelayCreate) { m_bDelayCreate = bDelayCreate; }

void CActiveXUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Any other attribute, and a null name, goes to the base control.
  if (pstrName && std::wstring(pstrName) == L"delaycreate") {
    SetDelayCreate(ParseBool(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

LPCTSTR CWebBrowserUI::GetClass() const { return L"WebBrowserUI"; }

void CWebBrowserUI::Navigate2(LPCTSTR lpszUrl) { m_sUrl = lpszUrl ? lpszUrl : L""; }

std::wstring CWebBrowserUI::GetLocationURL() const { return m_sUrl; }

void CWebBrowserUI::SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler) {
  m_pEventHandler = pEventHandler;
}

CWebBrowserEventHandler* CWebBrowserUI::GetWebBrowserEventHandler() const { return m_pEventHandler; }

void CWebBrowserUI::CompleteDocument(LPCTSTR url) {
  // A null URL is stored as an empty string, so the handler always gets a valid pointer.
  m_sUrl = url ? url : L"";
  if (m_pEventHandler) m_pEventHandler->DocumentComplete(this, m_sUrl.c_str());
}

}  // namespace DuiLib
