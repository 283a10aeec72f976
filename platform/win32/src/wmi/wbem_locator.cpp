/*
 * CreateWbemLocator gives out a Locator whose ConnectServer accepts only the local ROOT\CIMV2
 * namespace, and only without a user or password. It then returns a new services object that
 * answers queries.
 */
#include "internal/shell/com_classes.h"
#include "internal/shell/com_object.h"
#include "internal/text/utf.h"
#include "internal/wmi/wmi_objects.h"

namespace win32_impl {
namespace {

// Null and empty BSTRs both count as not given.
bool IsGiven(const BSTR text) { return text && *text; }

// ROOT\CIMV2 on this machine, written with either separator, without case.
bool IsCimv2(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  path = FoldCase(path);
  const std::wstring local = L"\\\\.\\";
  // "\\.\root\cimv2", "//./ROOT/CIMV2" and "root\cimv2" all match; a path naming another machine
  // does not.
  if (path.compare(0, local.size(), local) == 0) path.erase(0, local.size());
  return path == L"root\\cimv2";
}

class Locator final : public ComObject<IWbemLocator, IID_IWbemLocator> {
 public:
  HRESULT ConnectServer(const BSTR networkResource, const BSTR user, const BSTR password, const BSTR, LONG, const BSTR,
                        IWbemContext*, IWbemServices** services) override {
    if (!networkResource || !services) return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    if (!IsCimv2(networkResource)) return WBEM_E_INVALID_NAMESPACE;
    if (IsGiven(user) || IsGiven(password)) return WBEM_E_LOCAL_CREDENTIALS;
    *services = NewWbemServices();
    return WBEM_S_NO_ERROR;
  }
};

}  // namespace

HRESULT CreateWbemLocator(REFIID riid, void** object) { return HandOut(new Locator(), riid, object); }

}  // namespace win32_impl
