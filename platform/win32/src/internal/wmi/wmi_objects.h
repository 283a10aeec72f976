// The COM objects behind the WMI locator (internal/shell/com_classes.h): the services of
// ROOT\CIMV2, a query's enumerator and a class object.
#pragma once

#include <vector>

#include "internal/wmi/wmi_object.h"
#include "win32/wbem.h"

namespace win32_impl {

// New objects with one reference for the caller.
IWbemServices* NewWbemServices();
IEnumWbemClassObject* NewWbemEnumerator(std::vector<WmiObject> objects);
IWbemClassObject* NewWbemClassObject(WmiObject object);

}  // namespace win32_impl
