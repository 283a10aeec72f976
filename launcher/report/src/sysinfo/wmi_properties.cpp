/*
 * Copies one WMI property into a caller's field, converting by type. Each reader fetches the value
 * through PropertyValue, which clears the VARIANT when the reader returns.
 */
#include "sysinfo/wmi_properties.h"

namespace GAMELAUNCHER {
namespace {

// The property's value, cleared when it goes.
class PropertyValue {
 public:
  // A failed Get re-initialises the VARIANT to VT_EMPTY, so the readers find no expected type and
  // leave the field unchanged.
  PropertyValue(IWbemClassObject* object, const wchar_t* name) {
    VariantInit(&value_);
    if (object->Get(name, 0, &value_, nullptr, nullptr) != WBEM_S_NO_ERROR) VariantInit(&value_);
  }
  ~PropertyValue() { VariantClear(&value_); }
  PropertyValue(const PropertyValue&) = delete;
  PropertyValue& operator=(const PropertyValue&) = delete;

  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

}  // namespace

void ReadText(IWbemClassObject* object, const wchar_t* name, std::wstring& field) {
  PropertyValue value(object, name);
  // SysStringLen gives the length, so embedded null characters are kept.
  if (value.get().vt == VT_BSTR) field.assign(value.get().bstrVal, SysStringLen(value.get().bstrVal));
}

void ReadInt32(IWbemClassObject* object, const wchar_t* name, std::int32_t& field) {
  PropertyValue value(object, name);
  if (value.get().vt == VT_I4) field = value.get().lVal;
}

void ReadUint32(IWbemClassObject* object, const wchar_t* name, std::uint32_t& field) {
  PropertyValue value(object, name);
  if (value.get().vt == VT_I4) field = value.get().ulVal;
}

void ReadGib(IWbemClassObject* object, const wchar_t* name, std::uint64_t& field) {
  PropertyValue value(object, name);
  ULONG64 bytes = 0;
  if (value.get().vt == VT_BSTR && VarUI8FromStr(value.get().bstrVal, 0, LOCALE_NOUSEROVERRIDE, &bytes) == S_OK) {
    // Shifting by 30 divides by 2^30 and rounds down: 500107862016 bytes give 465.
    field = bytes >> 30;
  }
}

bool ReadGhz(IWbemClassObject* object, const wchar_t* name, double& field) {
  PropertyValue value(object, name);
  if (value.get().vt != VT_I4) return false;
  // E.g. 3600 MHz gives 3.6.
  field = value.get().ulVal / 1000.0;
  return true;
}

}  // namespace GAMELAUNCHER
