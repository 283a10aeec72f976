// A button: raises "click" when the user clicks it, and keeps the images of its states.
#pragma once

#include <string>

#include "duilib/label.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override;

  // Image descriptions as skins write them, such as "file='a.png' source='0,0,10,10'".
  std::wstring GetNormalImage() const;
  void SetNormalImage(LPCTSTR pStrImage);
  std::wstring GetHotImage() const;
  void SetHotImage(LPCTSTR pStrImage);
  std::wstring GetPushedImage() const;
  void SetPushedImage(LPCTSTR pStrImage);

  bool Activate() override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  std::wstring m_sNormalImage;
  std::wstring m_sHotImage;
  std::wstring m_sPushedImage;
};

}  // namespace DuiLib
