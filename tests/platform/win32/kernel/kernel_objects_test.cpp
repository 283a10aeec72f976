// Mutexes, events and file mappings within one process: names, states, ownership and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "kernel/deadline.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

HANDLE CreateMapping(DWORD size, LPCWSTR name) {
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
}

struct FailingCall {
  const char* what;
  std::function<HANDLE()> call;
  DWORD error;
};

void ExpectFailures(const std::vector<FailingCall>& cases) {
  for (const auto& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.call(), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(KernelObjectNames, KindsAndMissingNames) {
  kit::TempWorld world;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"taken");
  ASSERT_NE(mutex, nullptr);
  ExpectFailures({
      {"create event on a mutex name", [] { return CreateEventW(nullptr, FALSE, FALSE, L"taken"); },
       ERROR_INVALID_HANDLE},
      {"create mapping on a mutex name", [] { return CreateMapping(16, L"taken"); }, ERROR_INVALID_HANDLE},
      {"open event on a mutex name", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, L"taken"); },
       ERROR_INVALID_HANDLE},
      {"open mapping on a mutex name", [] { return OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"taken"); },
       ERROR_INVALID_HANDLE},
      {"open a missing mutex", [] { return OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"missing"); }, ERROR_FILE_NOT_FOUND},
      {"open a missing event", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, L"missing"); }, ERROR_FILE_NOT_FOUND},
      {"open a missing mapping", [] { return OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"missing"); },
       ERROR_FILE_NOT_FOUND},
      {"names keep their case", [] { return OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"TAKEN"); }, ERROR_FILE_NOT_FOUND},
      {"open without a name", [] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr); }, ERROR_INVALID_PARAMETER},
  });
  CloseHandle(mutex);
  // The name is free again once its last handle is closed.
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"taken"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(KernelObjectNames, OverLongNamesAreRefused) {
  kit::TempWorld world;
  std::wstring longest(kMaxKernelObjectName, L'n');
  std::wstring tooLong = longest + L"n";
  ExpectFailures({
      {"mutex", [&] { return CreateMutexW(nullptr, FALSE, tooLong.c_str()); }, ERROR_FILENAME_EXCED_RANGE},
      {"event", [&] { return CreateEventW(nullptr, FALSE, FALSE, tooLong.c_str()); }, ERROR_FILENAME_EXCED_RANGE},
      {"mapping", [&] { return CreateMapping(16, tooLong.c_str()); }, ERROR_FILENAME_EXCED_RANGE},
      {"open", [&] { return OpenMutexW(MUTEX_ALL_ACCESS, FALSE, tooLong.c_str()); }, ERROR_FILENAME_EXCED_RANGE},
  });
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, longest.c_str());
  ASSERT_NE(event, nullptr);
  HANDLE same = CreateEventW(nullptr, FALSE, FALSE, longest.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(same);
  CloseHandle(event);
}

TEST(KernelObjectNames, CreateOfAnExistingNameReturnsItsObject) {
  kit::TempWorld world;
  SetLastError(ERROR_ALREADY_EXISTS);
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"shared");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // The existing event keeps its manual reset and state; the arguments are ignored.
  HANDLE second = CreateEventW(nullptr, FALSE, TRUE, L"shared");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(second));
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(KernelObjectNames, UnnamedObjectsAreDistinct) {
  kit::TempWorld world;
  HANDLE one = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE two = CreateEventW(nullptr, TRUE, FALSE, L"");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  SetEvent(one);
  EXPECT_EQ(WaitForSingleObject(two, 0), WAIT_TIMEOUT);
  CloseHandle(one);
  CloseHandle(two);
}

TEST(Events, ManualAndAutoReset) {
  kit::TempWorld world;
  for (BOOL manual : {TRUE, FALSE}) {
    HANDLE event = CreateEventW(nullptr, manual, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0) << manual;
    EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << manual;
    EXPECT_TRUE(SetEvent(event));
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << manual;
    CloseHandle(event);
  }
}

TEST(Events, BadHandles) {
  kit::TempWorld world;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  for (HANDLE handle : {HANDLE{}, INVALID_HANDLE_VALUE, mutex}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(SetEvent(handle));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  CloseHandle(mutex);
}

DWORD WINAPI TryToTakeAndRelease(LPVOID mutex) {
  if (WaitForSingleObject(mutex, 0) != WAIT_TIMEOUT) return 1;
  if (ReleaseMutex(mutex) || GetLastError() != ERROR_NOT_OWNER) return 2;
  return 0;
}

DWORD WINAPI TakeAndEnd(LPVOID mutex) { return WaitForSingleObject(mutex, kDeadlineMs); }

DWORD RunThread(LPTHREAD_START_ROUTINE routine, HANDLE argument) {
  HANDLE thread = CreateThread(nullptr, 0, routine, argument, 0, nullptr);
  DWORD code = 99;
  if (WaitForSingleObject(thread, kDeadlineMs) == WAIT_OBJECT_0) GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

TEST(Mutexes, OwnedByOneThreadAndRecursive) {
  kit::TempWorld world;
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // taken twice now
  EXPECT_EQ(RunThread(TryToTakeAndRelease, mutex), 0u);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(RunThread(TryToTakeAndRelease, mutex), 0u);  // still held once
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  CloseHandle(mutex);
}

TEST(Mutexes, AThreadEndingWithAMutexAbandonsIt) {
  kit::TempWorld world;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"left-behind");
  EXPECT_EQ(RunThread(TakeAndEnd, mutex), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, kDeadlineMs), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandonment is told once
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(FileMappings, BadArguments) {
  kit::TempWorld world;
  HANDLE someHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ExpectFailures({
      {"size 0", [] { return CreateMapping(0, L"m"); }, ERROR_INVALID_PARAMETER},
      {"read-only page file", [] { return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, 0x02, 0, 16, L"m"); },
       ERROR_INVALID_PARAMETER},
      {"backed by a file handle", [&] { return CreateFileMappingW(someHandle, nullptr, PAGE_READWRITE, 0, 16, L"m"); },
       ERROR_NOT_SUPPORTED},
  });
  HANDLE mapping = CreateMapping(16, L"m");
  ASSERT_NE(mapping, nullptr);
  struct ViewCase {
    const char* what;
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } views[] = {
      {"beyond the end", FILE_MAP_ALL_ACCESS, 0, 17, ERROR_ACCESS_DENIED},
      {"misaligned offset", FILE_MAP_ALL_ACCESS, 4, 0, ERROR_MAPPED_ALIGNMENT},
      {"offset past the end", FILE_MAP_ALL_ACCESS, 65536, 0, ERROR_ACCESS_DENIED},
      {"no access", 0, 0, 0, ERROR_INVALID_PARAMETER},
  };
  for (const auto& v : views) {
    EXPECT_EQ(MapViewOfFile(mapping, v.access, 0, v.offset, v.bytes), nullptr) << v.what;
    EXPECT_EQ(GetLastError(), v.error) << v.what;
  }
  EXPECT_EQ(MapViewOfFile(someHandle, FILE_MAP_ALL_ACCESS, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  int local = 0;
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  HANDLE readOnly = OpenFileMappingW(FILE_MAP_READ, FALSE, L"m");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  LPVOID readView = MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(readView, nullptr);
  UnmapViewOfFile(readView);
  for (HANDLE handle : {readOnly, mapping, someHandle}) CloseHandle(handle);
}

TEST(FileMappings, AViewKeepsTheMappingAfterItsHandlesClose) {
  kit::TempWorld world;
  HANDLE mapping = CreateMapping(4096, L"kept");
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  std::strcpy(view, "still here");
  CloseHandle(mapping);

  HANDLE again = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"kept");
  ASSERT_NE(again, nullptr);
  auto* second = static_cast<const char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second, "still here");
  UnmapViewOfFile(second);
  CloseHandle(again);
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));  // only once
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"kept"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
