// One object of a WMI class as the stand-in keeps it: its properties in class order, each with its
// CIM type and its value in the form a VARIANT hands it over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/wbem.h"

namespace win32_impl {

struct WmiProperty {
  std::wstring name;
  CIMTYPE type = CIM_STRING;
  bool null = true;
  std::wstring text;  // strings, datetimes and uint64 decimal text
  LONG number = 0;    // uint16 and uint32 values
};

using WmiObject = std::vector<WmiProperty>;

// Builders: an absent or empty (for texts) value is null. Texts are UTF-8.
WmiProperty TextProperty(const std::wstring& name, const std::string& utf8);
WmiProperty DateProperty(const std::wstring& name, const std::string& cimDate);
WmiProperty Uint16Property(const std::wstring& name, std::optional<std::uint16_t> value);
WmiProperty Uint32Property(const std::wstring& name, std::optional<std::uint32_t> value);
WmiProperty Uint64Property(const std::wstring& name, std::optional<std::uint64_t> value);

// The property of that name (without case), or null.
const WmiProperty* FindProperty(const WmiObject& object, const std::wstring& name);

}  // namespace win32_impl
