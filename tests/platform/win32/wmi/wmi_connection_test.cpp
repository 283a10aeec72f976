// How a program reaches the WMI stand-in: COM security, the locator, the namespace, queries, the
// enumerator and property reads.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kit/temp_world.h"
#include "win32/com.h"
#include "win32/com_security.h"
#include "win32/wbem.h"
#include "wmi/wmi_query_support.h"

namespace {

// Owns one BSTR from construction to destruction. Copying is deleted because two copies would free
// the same string twice. A null text gives a null BSTR, since SysAllocString returns NULL for
// NULL, and that is how the cases below pass "no user".
class Text {
 public:
  explicit Text(const wchar_t* text) : text_(SysAllocString(text)) {}
  ~Text() { SysFreeString(text_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

TEST(WmiSecurity, DefaultsAreSetOncePerProcess) {
  HRESULT otherThread = S_OK;
  // The thread never calls CoInitializeEx, so it must get CO_E_NOTINITIALIZED. join() finishes
  // before the check, so otherThread is written before it is read.
  std::thread([&] {
    otherThread = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                       RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  }).join();
  EXPECT_EQ(otherThread, CO_E_NOTINITIALIZED);

  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  HRESULT first = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                       RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  EXPECT_TRUE(first == S_OK || first == RPC_E_TOO_LATE);  // S_OK unless an earlier test set them
  // A second call in the same process is refused with RPC_E_TOO_LATE, whatever the first call
  // returned.
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                                 nullptr, EOAC_NONE, nullptr),
            RPC_E_TOO_LATE);
  // An authentication level of 7 is refused with E_INVALIDARG even though the defaults are already
  // set, so the argument check comes before the once-only check.
  EXPECT_EQ(
      CoInitializeSecurity(nullptr, -1, nullptr, nullptr, 7, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
      E_INVALIDARG);
  // Balances the CoInitializeEx above, so the next test starts on a thread without COM.
  CoUninitialize();
}

TEST(WmiLocator, NeedsComAndServesOnlyTheLocator) {
  IWbemLocator* locator = nullptr;
  // Runs before CoInitializeEx on this thread, so creation must fail.
  EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<LPVOID*>(&locator)),
            CO_E_NOTINITIALIZED);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  // The locator class hands out IWbemLocator but not IWbemServices, and on refusal it leaves the
  // out-pointer null.
  EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemServices,
                             reinterpret_cast<LPVOID*>(&locator)),
            E_NOINTERFACE);
  EXPECT_EQ(locator, nullptr);
  ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<LPVOID*>(&locator)),
            S_OK);
  IUnknown* unknown = nullptr;
  // QueryInterface adds a reference to the same object, which brings the count to 2. Releasing
  // unknown leaves 1 and releasing locator reaches 0, so both pointers share one count.
  EXPECT_EQ(locator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(locator->Release(), 0u);
  CoUninitialize();
}

TEST(WmiLocator, ConnectsToCimv2Only) {
  struct Case {
    const char* name;
    const wchar_t* path;
    const wchar_t* user;
    HRESULT result;
  };
  const Case cases[] = {
      {"as programs write it", L"ROOT\\CIMV2", nullptr, WBEM_S_NO_ERROR},
      {"lower case, forward slashes", L"root/cimv2", nullptr, WBEM_S_NO_ERROR},
      {"on this machine by name", L"\\\\.\\root\\cimv2", nullptr, WBEM_S_NO_ERROR},
      {"another namespace", L"ROOT\\DEFAULT", nullptr, WBEM_E_INVALID_NAMESPACE},
      {"a part of it", L"ROOT", nullptr, WBEM_E_INVALID_NAMESPACE},
      {"another machine", L"\\\\server\\root\\cimv2", nullptr, WBEM_E_INVALID_NAMESPACE},
      {"a user on the local machine", L"ROOT\\CIMV2", L"admin", WBEM_E_LOCAL_CREDENTIALS},
      {"an empty user", L"ROOT\\CIMV2", L"", WBEM_S_NO_ERROR},
  };
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  IWbemLocator* locator = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<LPVOID*>(&locator)),
            S_OK);
  for (const Case& c : cases) {
    Text user(c.user);
    // Starts non-null so that, on failure, the check against nullptr proves ConnectServer clears
    // the out-pointer instead of leaving it as it was.
    IWbemServices* services = reinterpret_cast<IWbemServices*>(&locator);  // must be overwritten
    // The temporary Text for the path lives until the end of the full expression, so its BSTR is
    // valid for the whole call.
    EXPECT_EQ(locator->ConnectServer(Text(c.path), user, nullptr, nullptr, 0, nullptr, nullptr, &services), c.result)
        << c.name;
    if (c.result == WBEM_S_NO_ERROR) {
      ASSERT_NE(services, nullptr) << c.name;
      // A connected services pointer must accept the proxy blanket that programs set before
      // querying.
      EXPECT_EQ(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                  RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
                S_OK);
      services->Release();
    } else {
      EXPECT_EQ(services, nullptr) << c.name;
    }
  }
  IWbemServices* services = nullptr;
  // A null namespace is refused as a parameter error, and a null proxy below is refused with
  // E_INVALIDARG.
  EXPECT_EQ(locator->ConnectServer(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services),
            WBEM_E_INVALID_PARAMETER);
  EXPECT_EQ(CoSetProxyBlanket(nullptr, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
            E_INVALIDARG);
  locator->Release();
  CoUninitialize();
}

TEST(WmiServices, AnswersSelectAllOfAServedClass) {
  struct Case {
    const char* name;
    const wchar_t* language;
    const wchar_t* query;
    LONG flags;
    HRESULT result;
  };
  const LONG usual = WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY;
  // Only SELECT * FROM one class is served. Language, keywords and class name are matched without
  // case, and blanks or tabs may surround the words; select*from needs no blanks, but FROM must be
  // followed by a separator. Named properties or a WHERE clause give WBEM_E_INVALID_QUERY, a
  // language other than WQL gives WBEM_E_INVALID_QUERY_TYPE, an unserved class gives
  // WBEM_E_INVALID_CLASS, and a flag bit outside the accepted ones gives WBEM_E_INVALID_PARAMETER.
  const Case cases[] = {
      {"as programs write it", L"WQL", L"SELECT * FROM Win32_BIOS", usual, WBEM_S_NO_ERROR},
      {"keywords and class without case", L"wql", L"select*from win32_bios", 0, WBEM_S_NO_ERROR},
      {"blanks around", L"WQL", L"  SELECT  *\tFROM  Win32_Processor  ", usual, WBEM_S_NO_ERROR},
      {"another language", L"SQL", L"SELECT * FROM Win32_BIOS", usual, WBEM_E_INVALID_QUERY_TYPE},
      {"named properties", L"WQL", L"SELECT Name FROM Win32_BIOS", usual, WBEM_E_INVALID_QUERY},
      {"a condition", L"WQL", L"SELECT * FROM Win32_BIOS WHERE Name = 'x'", usual, WBEM_E_INVALID_QUERY},
      {"no class", L"WQL", L"SELECT * FROM ", usual, WBEM_E_INVALID_QUERY},
      {"class glued to FROM", L"WQL", L"SELECT * FROMWin32_BIOS", usual, WBEM_E_INVALID_QUERY},
      {"a class not served", L"WQL", L"SELECT * FROM Win32_Fan", usual, WBEM_E_INVALID_CLASS},
      {"an unknown flag", L"WQL", L"SELECT * FROM Win32_BIOS", 0x1000, WBEM_E_INVALID_PARAMETER},
  };
  wmi_test::WmiConnection wmi;
  ASSERT_NE(wmi.services(), nullptr);
  for (const Case& c : cases) {
    // Uses the same non-null start as with ConnectServer, so a failing ExecQuery is shown to null
    // the enumerator.
    IEnumWbemClassObject* enumerator = reinterpret_cast<IEnumWbemClassObject*>(&wmi);  // must be overwritten
    EXPECT_EQ(wmi.services()->ExecQuery(Text(c.language), Text(c.query), c.flags, nullptr, &enumerator), c.result)
        << c.name;
    if (c.result == WBEM_S_NO_ERROR) {
      ASSERT_NE(enumerator, nullptr) << c.name;
      enumerator->Release();
    } else {
      EXPECT_EQ(enumerator, nullptr) << c.name;
    }
  }
}

TEST(WmiServices, EnumeratorHandsOutEachObjectOnce) {
  kit::TempWorld world;
  // Three controllers set through the environment give three objects, named First, Second and
  // Third in that order.
  world.SetEnv("DV_WIN32_GPUS", "10de:2504,12288,First;10de:2504,12288,Second;10de:2504,12288,Third");
  wmi_test::WmiConnection wmi;
  IEnumWbemClassObject* enumerator = nullptr;
  ASSERT_EQ(
      wmi.services()->ExecQuery(Text(L"WQL"), Text(L"SELECT * FROM Win32_VideoController"), 0, nullptr, &enumerator),
      WBEM_S_NO_ERROR);
  IWbemClassObject* objects[2] = {};
  // Starts at 9 so the check shows that Next writes the count.
  ULONG returned = 9;
  // Asking for 2 of the 3 objects fills the whole request, so the result is WBEM_S_NO_ERROR.
  ASSERT_EQ(enumerator->Next(WBEM_INFINITE, 2, objects, &returned), WBEM_S_NO_ERROR);
  ASSERT_EQ(returned, 2u);
  VARIANT name;
  VariantInit(&name);
  ASSERT_EQ(objects[1]->Get(L"Name", 0, &name, nullptr, nullptr), WBEM_S_NO_ERROR);
  // The second slot holds Second, so objects come out in the order the environment lists them.
  EXPECT_EQ(wmi_test::Render(name), L"\"Second\"");
  VariantClear(&name);
  for (IWbemClassObject* object : objects) object->Release();

  // A zero time-out still hands over an object that is already there. Only objects[0] is filled,
  // hence the single Release below.
  EXPECT_EQ(enumerator->Next(0, 2, objects, &returned), WBEM_S_FALSE);  // one left of two asked
  EXPECT_EQ(returned, 1u);
  objects[0]->Release();
  // Once the enumerator is exhausted, Next reports WBEM_S_FALSE with a count of 0.
  EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 1, objects, &returned), WBEM_S_FALSE);
  EXPECT_EQ(returned, 0u);
  // A null array is refused as a parameter error, here after the end of the enumeration.
  EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 1, nullptr, &returned), WBEM_E_INVALID_PARAMETER);
  // The count reaches 0, so ExecQuery handed the enumerator over with a single reference.
  EXPECT_EQ(enumerator->Release(), 0u);
}

TEST(WmiServices, PropertyReadsAsWmiHandsThemOver) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_GPUS", "10de:2504,2048,NVIDIA GeForce RTX 3060");
  wmi_test::WmiConnection wmi;
  IEnumWbemClassObject* enumerator = nullptr;
  ASSERT_EQ(
      wmi.services()->ExecQuery(Text(L"WQL"), Text(L"SELECT * FROM Win32_VideoController"), 0, nullptr, &enumerator),
      WBEM_S_NO_ERROR);
  IWbemClassObject* object = nullptr;
  ULONG returned = 0;
  ASSERT_EQ(enumerator->Next(WBEM_INFINITE, 1, &object, &returned), WBEM_S_NO_ERROR);
  enumerator->Release();

  VARIANT value;
  CIMTYPE type = 0;
  // Starts non-zero so the check shows that Get writes the flavor.
  LONG flavor = 5;
  ASSERT_EQ(object->Get(L"adapterram", 0, &value, &type, &flavor), WBEM_S_NO_ERROR);  // names without case
  // 2147483648 is 2048 × 1048576, which is past the largest LONG. The CIM_UINT32 value therefore
  // travels in a VT_I4 as a negative lVal, and only the cast to ULONG brings the number back.
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(static_cast<ULONG>(value.lVal), 2147483648u);
  EXPECT_EQ(type, CIM_UINT32);
  EXPECT_EQ(flavor, 0);
  ASSERT_EQ(object->Get(L"Name", 0, &value, &type, nullptr), WBEM_S_NO_ERROR);
  EXPECT_EQ(value.vt, VT_BSTR);
  // 23 is the length of the name set in the environment, so the BSTR carries it whole.
  EXPECT_EQ(SysStringLen(value.bstrVal), 23u);
  EXPECT_EQ(type, CIM_STRING);
  EXPECT_EQ(VariantClear(&value), S_OK);
  // A null VARIANT pointer is allowed when the caller wants only the CIM type.
  EXPECT_EQ(object->Get(L"Name", 0, nullptr, &type, nullptr), WBEM_S_NO_ERROR);  // the type alone

  // An unknown property gives WBEM_E_NOT_FOUND, while a non-zero flag or a null name below is a
  // parameter error.
  EXPECT_EQ(object->Get(L"Speed", 0, &value, nullptr, nullptr), WBEM_E_NOT_FOUND);
  EXPECT_EQ(object->Get(L"Name", 1, &value, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);
  EXPECT_EQ(object->Get(nullptr, 0, &value, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);
  object->Release();
}

}  // namespace
