/*
 * Answers ExecQuery for WQL queries of the form "SELECT * FROM class". It checks the flags and
 * language, parses the class name, builds that class's objects at once and hands them back in a
 * new enumerator.
 */
#include "internal/shell/com_object.h"
#include "internal/text/utf.h"
#include "internal/wmi/wmi_classes.h"
#include "internal/wmi/wmi_objects.h"
#include "internal/wmi/wql_query.h"

namespace win32_impl {
namespace {

// A flag bit outside these two is refused as an invalid parameter.
constexpr LONG kKnownQueryFlags = WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY;

class Services final : public ComObject<IWbemServices, IID_IWbemServices> {
 public:
  HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags, IWbemContext*,
                    IEnumWbemClassObject** enumerator) override {
    if (!enumerator) return WBEM_E_INVALID_PARAMETER;
    *enumerator = nullptr;
    if (!language || !query || (flags & ~kKnownQueryFlags) != 0) return WBEM_E_INVALID_PARAMETER;
    if (FoldCase(language) != L"wql") return WBEM_E_INVALID_QUERY_TYPE;
    std::wstring className;
    if (!ParseSelectAll(query, className)) return WBEM_E_INVALID_QUERY;
    std::vector<WmiObject> objects;
    // An unknown class name fails here and leaves the enumerator null.
    if (!QueryWmiClass(className, objects)) return WBEM_E_INVALID_CLASS;
    *enumerator = NewWbemEnumerator(std::move(objects));
    return WBEM_S_NO_ERROR;
  }
};

}  // namespace

IWbemServices* NewWbemServices() { return new Services(); }

}  // namespace win32_impl
