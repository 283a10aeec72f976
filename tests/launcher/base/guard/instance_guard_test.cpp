// The guard within one process: what Stop lets go, and that it ends a listener that waits for the
// record lock.
#include "core/base/guard/instance_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "core/base/guard/kernel_object_names.h"
#include "kit/child_process.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

const std::wstring kInstance = L"APP_PCGAMELAUNCHER";

// A launcher folder holding only the event file; the guard lives in the test process.
class InstanceGuardTest : public ::testing::Test {
 protected:
  std::wstring AppFolder(const std::string& event) {
    world_.WriteFile("app/res/data/event", event);
    return Utf8ToWide(world_.Path("app/"));
  }

  kit::TempWorld world_;
};

// A view of the instance count that the test holds, so it outlives the guard's own.
class CountView {
 public:
  explicit CountView(const std::wstring& sguid)
      : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4,
                                    InstanceCounterName(sguid).c_str())),
        view_(static_cast<int32_t*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 4))) {}
  ~CountView() {
    UnmapViewOfFile(view_);
    CloseHandle(mapping_);
  }
  CountView(const CountView&) = delete;
  CountView& operator=(const CountView&) = delete;

  int32_t count() const { return __atomic_load_n(view_, __ATOMIC_SEQ_CST); }

 private:
  HANDLE mapping_;
  int32_t* view_;
};

bool Exists(const std::wstring& mutexName) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, mutexName.c_str());
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

TEST_F(InstanceGuardTest, SecondStopLowersTheCountNoFurther) {
  InstanceGuard guard(kInstance, AppFolder(R"({"sguid": "g", "appnum": 2})"));
  CountView count(L"g");
  ASSERT_EQ(guard.Check(), 0);
  EXPECT_EQ(count.count(), 1);
  guard.Stop(3000);
  EXPECT_EQ(count.count(), 0);
  guard.Stop(3000);
  EXPECT_EQ(count.count(), 0);
}

TEST_F(InstanceGuardTest, StopWithoutListenerReturnsFalseAndLetsEverythingGo) {
  {
    InstanceGuard guard(kInstance, AppFolder(R"({"sguid": "g", "appnum": 2})"));
    ASSERT_EQ(guard.Check(), 0);
    ASSERT_TRUE(Exists(OnlyInstanceMutexName(L"g", kInstance)));
    EXPECT_FALSE(guard.Stop(3000));
    EXPECT_FALSE(Exists(OnlyInstanceMutexName(L"g", kInstance)));
    EXPECT_FALSE(Exists(InstanceSlotName(L"g", kInstance, 0)));
    EXPECT_FALSE(Exists(InstanceSlotName(L"g", kInstance, 1)));
    HANDLE counter = OpenFileMappingW(FILE_MAP_READ, FALSE, InstanceCounterName(L"g").c_str());
    EXPECT_EQ(counter, nullptr);
    if (counter) CloseHandle(counter);
  }
  // A guard of the same game checks in again.
  InstanceGuard again(kInstance, Utf8ToWide(world_.Path("app/")));
  EXPECT_EQ(again.Check(), 0);
  EXPECT_FALSE(again.multiOpen());
}

TEST_F(InstanceGuardTest, TheListenerPostsToTheWindowBoundLast) {
  InstanceGuard guard(kInstance, AppFolder(R"({"sguid": "g"})"));
  ASSERT_EQ(guard.Check(), 0);
  HWND first = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  HWND last = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_TRUE(first && last);
  guard.BindWindow(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFFFFF0)), 0x502, 0x503);  // no window
  guard.BindWindow(first, 0x502, 0x503);
  guard.BindWindow(last, 0x602, 0x603);

  HANDLE activate = OpenEventW(EVENT_ALL_ACCESS, FALSE, ActivateEventName(L"g", kInstance).c_str());
  ASSERT_NE(activate, nullptr);
  SetEvent(activate);
  CloseHandle(activate);
  MSG message = {};
  EXPECT_TRUE(kit::WaitUntil([&] { return PeekMessageW(&message, nullptr, 0x502, 0x603, PM_REMOVE) != FALSE; }));
  EXPECT_EQ(message.hwnd, last);
  EXPECT_EQ(message.message, 0x602u);
  EXPECT_TRUE(guard.Stop(3000));
  DestroyWindow(first);
  DestroyWindow(last);
}

// Takes the named lock, says so through a file, and keeps it until a second file appears.
KIT_CHILD_MODE(hold_record_lock) {
  HANDLE lock = OpenMutexW(SYNCHRONIZE, FALSE, Utf8ToWide(args.at(0)).c_str());
  if (!lock || WaitForSingleObject(lock, 20000) != WAIT_OBJECT_0) return 1;
  std::ofstream(args.at(1)) << "held";
  const bool released = kit::WaitForFile(args.at(2), std::chrono::seconds(60));
  ReleaseMutex(lock);
  CloseHandle(lock);
  return released ? 0 : 2;
}

TEST_F(InstanceGuardTest, StopEndsAListenerThatWaitsForTheRecordLock) {
  const std::wstring folder = AppFolder(R"({"sguid": "g"})");
  const std::string held = world_.Path("held");
  const std::string release = world_.Path("release");
  HWND window = kit::CreatePlainWindow(0, 0, 0, 10, 10);
  ASSERT_NE(window, nullptr);
  std::optional<kit::ChildProcess> holder;
  {
    InstanceGuard guard(kInstance, folder);
    ASSERT_EQ(guard.Check(), 0);
    guard.BindWindow(window, 0x502, 0x503);
    holder.emplace(kit::ChildProcess::StartMode("hold_record_lock",
                                                {WideToUtf8(RecordMutexName(L"g", kInstance)), held, release}));
    ASSERT_TRUE(kit::WaitForFile(held));

    HANDLE written = OpenEventW(EVENT_ALL_ACCESS, FALSE, RecordEventName(L"g", kInstance).c_str());
    ASSERT_NE(written, nullptr);
    SetEvent(written);
    // Once the signal is gone, the listener took it and goes on to wait for the lock. A signal
    // this test took itself is given back.
    EXPECT_TRUE(kit::WaitUntil([&] {
      if (WaitForSingleObject(written, 0) != WAIT_OBJECT_0) return true;
      SetEvent(written);
      return false;
    }));
    CloseHandle(written);

    EXPECT_TRUE(guard.Stop(3000));
  }
  // The guard is gone before the lock comes free: a listener still waiting would wake into it.
  std::ofstream(release) << "go";
  EXPECT_EQ(holder->Wait(), 0);
  DestroyWindow(window);
}

}  // namespace
}  // namespace GAMELAUNCHER
