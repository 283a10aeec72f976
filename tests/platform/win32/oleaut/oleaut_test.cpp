// BSTR texts, VARIANT values and the decimal conversion the WMI sizes go through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32/oleauto.h"

namespace {

TEST(Bstr, KeepsItsLengthBeforeTheText) {
  BSTR text = SysAllocString(L"Size");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  DWORD bytes = 0;
  // The four bytes just before the text hold the length in bytes, not characters: 4 characters
  // times sizeof(OLECHAR).
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  EXPECT_EQ(bytes, 4 * sizeof(OLECHAR));
  EXPECT_EQ(std::wstring(text), L"Size");
  SysFreeString(text);

  const OLECHAR withNull[] = {L'a', L'\0', L'b'};
  // Exactly the given count is copied, embedded null included, and a terminator follows at index
  // 3.
  BSTR counted = SysAllocStringLen(withNull, 3);
  EXPECT_EQ(SysStringLen(counted), 3u);
  EXPECT_EQ(std::wstring(counted, 3), std::wstring(withNull, 3));
  EXPECT_EQ(counted[3], L'\0');
  SysFreeString(counted);

  // With a null source only the space is allocated, and the test expects it zero-filled.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(std::wstring(zeros, 2), std::wstring(2, L'\0'));
  SysFreeString(zeros);

  // Null is accepted throughout: allocating from null gives null, its length reads 0, and freeing
  // it is allowed.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Variant, ClearFreesTheTextAndRefusesUnknownTypes) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(value.vt, VT_EMPTY);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"Model");  // the leak check sees it freed
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);

  value.vt = VT_I4;
  value.lVal = 7;
  EXPECT_EQ(VariantClear(&value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);

  // An unrecognised type makes VariantClear return DISP_E_BADVARTYPE and leave vt unchanged.
  value.vt = 0x4242;
  EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
  EXPECT_EQ(value.vt, 0x4242);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(VarUI8FromStr, DecimalTexts) {
  struct Case {
    const char* name;
    const wchar_t* text;
    HRESULT result;
    ULONG64 value;
  };
  // Ties round to even (2.5 gives 2, 3.5 gives 4). Negatives overflow unless they round to zero,
  // and anything beyond surrounding blanks, one sign, digits and one point is a type mismatch.
  const Case cases[] = {
      {"plain", L"512110190592", S_OK, 512110190592ull},
      {"blanks around", L" \t476 ", S_OK, 476},
      {"plus sign", L"+8", S_OK, 8},
      {"largest", L"18446744073709551615", S_OK, 18446744073709551615ull},
      {"one past the largest", L"18446744073709551616", DISP_E_OVERFLOW, 0},
      {"negative", L"-1", DISP_E_OVERFLOW, 0},
      {"negative zero", L"-0", S_OK, 0},
      {"negative rounding to zero", L"-0.4", S_OK, 0},
      {"half rounds to even below", L"2.5", S_OK, 2},
      {"half rounds to even above", L"3.5", S_OK, 4},
      {"more than half", L"2.5001", S_OK, 3},
      {"less than half", L"2.4999", S_OK, 2},
      {"fraction only", L".6", S_OK, 1},
      {"point only after digits", L"7.", S_OK, 7},
      {"rounding past the largest", L"18446744073709551615.5", DISP_E_OVERFLOW, 0},
      {"empty", L"", DISP_E_TYPEMISMATCH, 0},
      {"blanks only", L"   ", DISP_E_TYPEMISMATCH, 0},
      {"sign only", L"+", DISP_E_TYPEMISMATCH, 0},
      {"point only", L".", DISP_E_TYPEMISMATCH, 0},
      {"letters after", L"12GB", DISP_E_TYPEMISMATCH, 0},
      {"group separator", L"1,000", DISP_E_TYPEMISMATCH, 0},
      {"blank inside", L"1 2", DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    // 99 is a sentinel: a failing conversion must leave the output untouched.
    ULONG64 value = 99;
    EXPECT_EQ(VarUI8FromStr(c.text, 0, LOCALE_NOUSEROVERRIDE, &value), c.result) << c.name;
    EXPECT_EQ(value, c.result == S_OK ? c.value : 99) << c.name;
  }
  ULONG64 value = 0;
  EXPECT_EQ(VarUI8FromStr(nullptr, 0, 0, &value), E_INVALIDARG);
  EXPECT_EQ(VarUI8FromStr(L"1", 0, 0, nullptr), E_INVALIDARG);
}

}  // namespace
