// A progress bar: a value between a minimum and a maximum.
#pragma once

#include "duilib/label.h"

namespace DuiLib {

class CProgressUI : public CLabelUI {
 public:
  LPCTSTR GetClass() const override;

  int GetMinValue() const;
  void SetMinValue(int nMin);
  int GetMaxValue() const;
  void SetMaxValue(int nMax);
  int GetValue() const;
  void SetValue(int nValue);

  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  // Where the value stands between the minimum and the maximum (0 when they leave no room).
  int Percent() const;

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nValue = 0;
};

}  // namespace DuiLib
