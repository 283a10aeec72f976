// Reading one property of a WMI object into a record field, by the conversion rules every record
// shares: a field takes the property only when its VARIANT holds the expected type, and is left
// as it was otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// A VT_BSTR.
void ReadText(IWbemClassObject* object, const wchar_t* name, std::wstring& field);
// A VT_I4.
void ReadInt32(IWbemClassObject* object, const wchar_t* name, std::int32_t& field);
// A VT_I4 taken as unsigned.
void ReadUint32(IWbemClassObject* object, const wchar_t* name, std::uint32_t& field);
// A VT_BSTR byte count in decimal, stored in whole GiB (rounded down); a text that is no number
// leaves the field.
void ReadGib(IWbemClassObject* object, const wchar_t* name, std::uint64_t& field);
// A VT_I4 clock in MHz (unsigned), stored in GHz; true when it was read.
bool ReadGhz(IWbemClassObject* object, const wchar_t* name, double& field);

}  // namespace GAMELAUNCHER
