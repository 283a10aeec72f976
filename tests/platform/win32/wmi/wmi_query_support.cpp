#include "wmi/wmi_query_support.h"

#include <gtest/gtest.h>

#include "win32/com.h"

namespace wmi_test {
namespace {

// A BSTR for the duration of one call.
class Text {
 public:
  explicit Text(const std::wstring& text) : text_(SysAllocString(text.c_str())) {}
  ~Text() { SysFreeString(text_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace

std::wstring Render(const VARIANT& value) {
  switch (value.vt) {
    case VT_NULL:
      return L"null";
    case VT_I4:
      // The cast shows values past the largest LONG, such as 2147483648, as unsigned instead of
      // negative.
      return std::to_wstring(static_cast<ULONG>(value.lVal));
    case VT_BSTR:
      // The length comes from SysStringLen, so a string with embedded NULs is shown whole.
      return L"\"" + std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) + L"\"";
    default:
      return L"vt " + std::to_wstring(value.vt);
  }
}

WmiConnection::WmiConnection() {
  // SUCCEEDED also accepts S_FALSE, which comes back when the thread already has COM; the
  // destructor's CoUninitialize balances either result.
  EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<LPVOID*>(&locator_)),
            S_OK);
  if (locator_) {
    EXPECT_EQ(locator_->ConnectServer(Text(L"ROOT\\CIMV2"), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services_),
              WBEM_S_NO_ERROR);
  }
}

WmiConnection::~WmiConnection() {
  if (services_) services_->Release();
  if (locator_) locator_->Release();
  CoUninitialize();
}

std::vector<ObjectValues> WmiConnection::Query(const std::wstring& className,
                                               const std::vector<std::wstring>& properties) const {
  std::vector<ObjectValues> found;
  IEnumWbemClassObject* enumerator = nullptr;
  if (!services_) return found;
  HRESULT result = services_->ExecQuery(Text(L"WQL"), Text(L"SELECT * FROM " + className),
                                        WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &enumerator);
  EXPECT_EQ(result, WBEM_S_NO_ERROR) << "query of " << className;
  if (!enumerator) return found;
  IWbemClassObject* object = nullptr;
  ULONG returned = 0;
  // The loop ends at the first result that is not one object with WBEM_S_NO_ERROR, such as
  // WBEM_S_FALSE at the end.
  while (enumerator->Next(WBEM_INFINITE, 1, &object, &returned) == WBEM_S_NO_ERROR && returned == 1) {
    ObjectValues values;
    for (const std::wstring& name : properties) {
      VARIANT value;
      VariantInit(&value);
      // A failed Get is recorded, but the name still gets an entry from whatever value then holds.
      EXPECT_EQ(object->Get(name.c_str(), 0, &value, nullptr, nullptr), WBEM_S_NO_ERROR) << className << "." << name;
      values[name] = Render(value);
      VariantClear(&value);
    }
    found.push_back(std::move(values));
    object->Release();
  }
  enumerator->Release();
  return found;
}

}  // namespace wmi_test
