/*
 * Wraps one WmiObject as an IWbemClassObject whose Get finds a property by name, without regard to
 * case, and turns it into a VARIANT. NewWbemClassObject gives out a new object holding the
 * WmiObject it is handed.
 */
#include "internal/shell/com_object.h"
#include "internal/wmi/wmi_objects.h"

namespace win32_impl {
namespace {

// 16- and 32-bit numbers go out as VT_I4 with the stored LONG. Every other type, dates and 64-bit
// text included, goes out as a newly allocated BSTR, which the caller frees as usual for a
// VARIANT.
void FillVariant(const WmiProperty& property, VARIANT* value) {
  VariantInit(value);
  if (property.null) {
    value->vt = VT_NULL;
  } else if (property.type == CIM_UINT16 || property.type == CIM_UINT32 || property.type == CIM_SINT32) {
    value->vt = VT_I4;
    value->lVal = property.number;
  } else if (property.type == CIM_BOOLEAN) {
    value->vt = VT_BOOL;
    value->boolVal = property.number ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocStringLen(property.text.data(), static_cast<UINT>(property.text.size()));
  }
}

class ClassObject final : public ComObject<IWbemClassObject, IID_IWbemClassObject> {
 public:
  explicit ClassObject(WmiObject object) : object_(std::move(object)) {}

  HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) override {
    // Only flags 0 is accepted. The value, type and flavor outputs are each optional and are
    // filled only when given.
    if (!name || flags != 0) return WBEM_E_INVALID_PARAMETER;
    const WmiProperty* property = FindProperty(object_, name);
    if (!property) return WBEM_E_NOT_FOUND;
    if (value) FillVariant(*property, value);
    if (type) *type = property->type;
    if (flavor) *flavor = 0;
    return WBEM_S_NO_ERROR;
  }

 private:
  const WmiObject object_;
};

}  // namespace

IWbemClassObject* NewWbemClassObject(WmiObject object) { return new ClassObject(std::move(object)); }

}  // namespace win32_impl
