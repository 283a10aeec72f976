// COM initialisation counts and GUIDs.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "windows.h"

namespace {

// COM counts calls per thread: the second apartment-threaded call only adds to the count, whatever
// the extra flag, and asking for the multithreaded model on the same thread is refused.
TEST(Com, InitialisationIsCountedPerThread) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  HRESULT otherThread = E_FAIL;
  // Apartment state belongs to each thread, so another thread can take the multithreaded model
  // while this one stays apartment-threaded.
  std::thread([&] {
    otherThread = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
  }).join();
  EXPECT_EQ(otherThread, S_OK);
  CoUninitialize();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);  // one call still open
  CoUninitialize();
  CoUninitialize();
  // The count runs 1, 2, 2 after the first three calls, 1, 2 again, then 0; the model can change
  // only at zero, so the refused call never counted.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  CoUninitialize();
  CoUninitialize();  // one too many does no harm

  int reserved = 0;
  // The reserved pointer must be null.
  EXPECT_EQ(CoInitializeEx(&reserved, COINIT_APARTMENTTHREADED), E_INVALIDARG);
  EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
}

TEST(Com, GuidsAreRandomVersionFour) {
  GUID first{}, second{};
  ASSERT_EQ(CoCreateGuid(&first), S_OK);
  ASSERT_EQ(CoCreateGuid(&second), S_OK);
  EXPECT_NE(std::memcmp(&first, &second, sizeof first), 0);
  for (const GUID& guid : {first, second}) {
    // Version 4 sits in the top four bits of Data3, and variant bits 10 sit in the top two bits of
    // Data4[0].
    EXPECT_EQ(guid.Data3 >> 12, 4);
    EXPECT_EQ(guid.Data4[0] >> 6, 2);
  }
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

}  // namespace
