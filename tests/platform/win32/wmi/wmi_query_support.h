// Querying the WMI stand-in as a program does, with the objects' values as texts that read well
// in a failed expectation: a VT_BSTR in quotes ("476"), a VT_I4 as its unsigned number, VT_NULL
// as null.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "win32/wbem.h"

namespace wmi_test {

using ObjectValues = std::map<std::wstring, std::wstring>;

std::wstring Render(const VARIANT& value);

// COM for the calling thread and a connection to ROOT\CIMV2, both let go at the end.
class WmiConnection {
 public:
  WmiConnection();
  ~WmiConnection();
  WmiConnection(const WmiConnection&) = delete;
  WmiConnection& operator=(const WmiConnection&) = delete;

  IWbemServices* services() const { return services_; }
  // The named properties of every object of the class, in enumeration order.
  std::vector<ObjectValues> Query(const std::wstring& className, const std::vector<std::wstring>& properties) const;

 private:
  IWbemLocator* locator_ = nullptr;
  IWbemServices* services_ = nullptr;
};

}  // namespace wmi_test
