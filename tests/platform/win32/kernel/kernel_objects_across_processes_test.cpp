// Named kernel objects shared by real processes: the test binary again, in a child mode.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/deadline.h"
#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "wide_text.h"
#include "windows.h"

namespace {

constexpr DWORD kRecordSize = 10240;

void Touch(const std::string& path, const std::string& content = "") { std::ofstream(path) << content; }

bool ExitsWith(kit::ChildProcess& child, int code) {
  auto result = child.Wait();
  return result && *result == code;
}

// The backing files of the mappings that exist in the world's session.
int MappingFiles(const kit::TempWorld& world) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("win32/session"), error)) {
    if (entry.path().filename().string().rfind("mapping-", 0) == 0) ++count;
  }
  return count;
}

KIT_CHILD_MODE(open_owned_mutex) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"instance");
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
  HANDLE opened = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"instance");
  if (!opened) return 2;
  // The parent owns it.
  if (WaitForSingleObject(mutex, 0) != WAIT_TIMEOUT) return 3;
  return 0;
}

TEST(AcrossProcesses, MutexCreatedByOneIsSeenByAnother) {
  kit::TempWorld world;
  SetLastError(ERROR_ALREADY_EXISTS);
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"instance");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  auto child = kit::ChildProcess::StartMode("open_owned_mutex");
  EXPECT_TRUE(ExitsWith(child, 0));
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

KIT_CHILD_MODE(wait_for_event) {
  HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"wake");
  if (!event) return 1;
  Touch(args.at(0));
  return WaitForSingleObject(event, kDeadlineMs) == WAIT_OBJECT_0 ? 0 : 2;
}

TEST(AcrossProcesses, EventSetInOneWakesWaiterInAnother) {
  kit::TempWorld world;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"wake");
  ASSERT_NE(event, nullptr);
  std::string ready = world.Path("ready");
  auto child = kit::ChildProcess::StartMode("wait_for_event", {ready});
  ASSERT_TRUE(kit::WaitForFile(ready));
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(ExitsWith(child, 0));
  // The waiter took the auto-reset event's signal.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

KIT_CHILD_MODE(write_mapping) {
  // A create of an existing mapping keeps its size.
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, L"record");
  if (!mapping || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!view) return 2;
  std::strcpy(view + 12, "from the child");
  view[kRecordSize - 1] = 'z';
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  HANDLE written = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"written");
  return written && SetEvent(written) ? 0 : 3;
}

TEST(AcrossProcesses, FileMappingWrittenByOneIsReadByAnother) {
  kit::TempWorld world;
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kRecordSize, L"record");
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, kRecordSize), std::string(kRecordSize, '\0'));
  HANDLE written = CreateEventW(nullptr, FALSE, FALSE, L"written");

  auto child = kit::ChildProcess::StartMode("write_mapping");
  EXPECT_EQ(WaitForSingleObject(written, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_TRUE(ExitsWith(child, 0));
  EXPECT_EQ(std::string(view + 12), "from the child");
  EXPECT_EQ(view[kRecordSize - 1], 'z');
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(written);
}

KIT_CHILD_MODE(set_events) {
  for (const auto& name : args) {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, Wide(name).c_str());
    if (!event || !SetEvent(event)) return 1;
    CloseHandle(event);
  }
  return 0;
}

TEST(AcrossProcesses, WaitForAnyOrAllOfEventsSetByAnother) {
  kit::TempWorld world;
  HANDLE events[] = {CreateEventW(nullptr, FALSE, FALSE, L"a"), CreateEventW(nullptr, FALSE, FALSE, L"b")};
  ASSERT_NE(events[0], nullptr);
  ASSERT_NE(events[1], nullptr);

  auto setsB = kit::ChildProcess::StartMode("set_events", {"b"});
  EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, kDeadlineMs), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(ExitsWith(setsB, 0));

  auto setsBoth = kit::ChildProcess::StartMode("set_events", {"a", "b"});
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_TRUE(ExitsWith(setsBoth, 0));
  // Both signals were taken by the one wait.
  EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_TIMEOUT);
  for (HANDLE event : events) CloseHandle(event);
}

KIT_CHILD_MODE(release_on_event) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"lock");
  HANDLE release = CreateEventW(nullptr, FALSE, FALSE, L"release");
  if (!mutex || !release) return 1;
  Touch(args.at(0));
  if (WaitForSingleObject(release, kDeadlineMs) != WAIT_OBJECT_0) return 2;
  return ReleaseMutex(mutex) ? 0 : 3;
}

TEST(AcrossProcesses, WaitForAllTakesAMutexReleasedByAnother) {
  kit::TempWorld world;
  std::string ready = world.Path("ready");
  auto child = kit::ChildProcess::StartMode("release_on_event", {ready});
  ASSERT_TRUE(kit::WaitForFile(ready));
  HANDLE objects[] = {OpenMutexW(SYNCHRONIZE, FALSE, L"lock"), CreateEventW(nullptr, TRUE, TRUE, L"go")};
  ASSERT_NE(objects[0], nullptr);
  ASSERT_NE(objects[1], nullptr);
  EXPECT_EQ(WaitForMultipleObjects(2, objects, TRUE, 0), WAIT_TIMEOUT);

  HANDLE release = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"release");
  ASSERT_TRUE(SetEvent(release));
  EXPECT_EQ(WaitForMultipleObjects(2, objects, TRUE, kDeadlineMs), WAIT_OBJECT_0);
  EXPECT_TRUE(ExitsWith(child, 0));
  EXPECT_TRUE(ReleaseMutex(objects[0]));
  for (HANDLE handle : {objects[0], objects[1], release}) CloseHandle(handle);
}

KIT_CHILD_MODE(hold_and_hang) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"guard");
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, L"counter");
  auto* count = static_cast<LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 4));
  if (!mutex || !count) return 1;
  *count = 7;
  Touch(args.at(0));
  Sleep(INFINITE);
  return 0;
}

TEST(AcrossProcesses, KilledHolderAbandonsItsMutexAndLeavesNothingBehind) {
  kit::TempWorld world;
  std::string ready = world.Path("ready");
  auto child = kit::ChildProcess::StartMode("hold_and_hang", {ready});
  ASSERT_TRUE(kit::WaitForFile(ready));
  HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"guard");
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, L"counter");
  ASSERT_NE(mutex, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* count = static_cast<LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);

  child.Kill(SIGKILL);
  EXPECT_EQ(WaitForSingleObject(mutex, kDeadlineMs), WAIT_ABANDONED);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // ours now, once more
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(*count, 7);  // the mapping lives while this process holds it

  EXPECT_TRUE(UnmapViewOfFile(count));
  CloseHandle(mapping);
  CloseHandle(mutex);
  EXPECT_EQ(MappingFiles(world), 0);
  HANDLE fresh = CreateMutexW(nullptr, FALSE, L"guard");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE freshMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, L"counter");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  auto* freshCount = static_cast<LONG*>(MapViewOfFile(freshMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(freshCount, nullptr);
  EXPECT_EQ(*freshCount, 0);
  UnmapViewOfFile(freshCount);
  CloseHandle(freshMapping);
  CloseHandle(fresh);
}

KIT_CHILD_MODE(die_holding) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"left");
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, L"left-event");
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, L"left-mapping");
  if (!mutex || !event || !mapping || !MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0)) return 1;
  Touch(args.at(0));
  Sleep(INFINITE);
  return 0;
}

TEST(AcrossProcesses, ObjectsOfAKilledProcessAreGoneAtTheNextStart) {
  kit::TempWorld world;
  std::string ready = world.Path("ready");
  auto child = kit::ChildProcess::StartMode("die_holding", {ready});
  ASSERT_TRUE(kit::WaitForFile(ready));
  EXPECT_EQ(MappingFiles(world), 1);
  child.Kill(SIGKILL);
  ASSERT_TRUE(child.Wait());

  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"left");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // a new mutex, not an abandoned one
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"left-event"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(MappingFiles(world), 0);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

KIT_CHILD_MODE(race_create) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"first");
  if (!mutex) return 1;
  bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  // Written aside and renamed in, so the parent never reads half a result.
  std::string partial = args.at(0) + "-" + std::to_string(getpid());
  Touch(partial, existed ? "existed" : "created");
  std::filesystem::rename(partial, args.at(0) + "/" + std::to_string(getpid()));
  // Hold the mutex until every process has created it.
  return kit::WaitForFile(args.at(1), std::chrono::milliseconds(kDeadlineMs)) ? 0 : 2;
}

TEST(AcrossProcesses, ProcessesStartingTogetherShareOneNamespace) {
  kit::TempWorld world;
  std::string results = world.Path("results");
  std::filesystem::create_directories(results);
  std::string done = world.Path("done");
  std::vector<kit::ChildProcess> children;
  for (int i = 0; i < 6; ++i) children.push_back(kit::ChildProcess::StartMode("race_create", {results, done}));
  auto resultCount = [&] {
    auto entries = std::filesystem::directory_iterator(results);
    return std::distance(begin(entries), end(entries));
  };
  // Six sanitized programs starting at once on a loaded machine: the children's own bound.
  ASSERT_TRUE(kit::WaitUntil([&] { return resultCount() == 6; }, std::chrono::milliseconds(kDeadlineMs)))
      << resultCount() << " of 6 children wrote their result";
  int created = 0;
  for (const auto& entry : std::filesystem::directory_iterator(results)) {
    if (kit::ReadFile(entry.path().string()) == "created") ++created;
  }
  EXPECT_EQ(created, 1);
  Touch(done);
  for (auto& child : children) EXPECT_TRUE(ExitsWith(child, 0));
}

}  // namespace
