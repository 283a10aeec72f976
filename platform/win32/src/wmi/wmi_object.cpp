/*
 * Builds the typed WmiProperty records that the class files return, and finds them by name. Text,
 * dates and 64-bit numbers are stored as wide text; 16- and 32-bit numbers are stored in a LONG.
 * An empty string or a missing number marks the property null.
 */
#include "internal/wmi/wmi_object.h"

#include "internal/text/utf.h"

namespace win32_impl {
namespace {

WmiProperty Empty(const std::wstring& name, CIMTYPE type) {
  WmiProperty property;
  property.name = name;
  property.type = type;
  return property;
}

WmiProperty Text(const std::wstring& name, CIMTYPE type, const std::string& utf8) {
  WmiProperty property = Empty(name, type);
  // An empty UTF-8 value becomes null, so "" and a missing value look the same to readers.
  property.null = utf8.empty();
  property.text = FromUtf8(utf8);
  return property;
}

WmiProperty Number(const std::wstring& name, CIMTYPE type, std::optional<std::uint32_t> value) {
  WmiProperty property = Empty(name, type);
  property.null = !value;
  property.number = static_cast<LONG>(value.value_or(0));
  return property;
}

}  // namespace

WmiProperty TextProperty(const std::wstring& name, const std::string& utf8) { return Text(name, CIM_STRING, utf8); }

WmiProperty DateProperty(const std::wstring& name, const std::string& cimDate) {
  return Text(name, CIM_DATETIME, cimDate);
}

WmiProperty Uint16Property(const std::wstring& name, std::optional<std::uint16_t> value) {
  return Number(name, CIM_UINT16, value);
}

WmiProperty Uint32Property(const std::wstring& name, std::optional<std::uint32_t> value) {
  return Number(name, CIM_UINT32, value);
}

WmiProperty Uint64Property(const std::wstring& name, std::optional<std::uint64_t> value) {
  // 64-bit values are stored as decimal text, as WMI passes CIM_UINT64 values as strings. A
  // missing value becomes "" and so null.
  return Text(name, CIM_UINT64, value ? std::to_string(*value) : "");
}

// A linear search comparing folded names; the first property whose name matches wins.
const WmiProperty* FindProperty(const WmiObject& object, const std::wstring& name) {
  std::wstring folded = FoldCase(name);
  for (const WmiProperty& property : object) {
    if (FoldCase(property.name) == folded) return &property;
  }
  return nullptr;
}

}  // namespace win32_impl
