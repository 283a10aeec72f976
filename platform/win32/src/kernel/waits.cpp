#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "internal/kernel/session.h"
#include "internal/kernel/shared_waitable.h"
#include "internal/kernel/waitable.h"
#include "win32/error.h"
#include "win32/waits.h"

namespace win32_impl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often objects that nobody announces (a process ending, a mutex owner dying) are looked at.
constexpr milliseconds kPollSlice{20};

std::optional<DWORD> TrySatisfy(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll) {
  if (!waitAll) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->IsSignalled()) {
        bool abandoned = objects[i]->Acquire();
        return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
      }
    }
    return std::nullopt;
  }
  for (const auto& object : objects) {
    if (!object->IsSignalled()) return std::nullopt;
  }
  std::optional<DWORD> firstAbandoned;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->Acquire() && !firstAbandoned) firstAbandoned = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
  }
  return firstAbandoned.value_or(WAIT_OBJECT_0);
}

// The session whose lock guards the objects: that of the shared ones, which must agree.
Session* SessionOf(const std::vector<std::shared_ptr<Waitable>>& objects) {
  Session* session = nullptr;
  for (const auto& object : objects) {
    if (auto* shared = dynamic_cast<SharedWaitable*>(object.get())) {
      if (session && session != &shared->session()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      session = &shared->session();
    }
  }
  return session ? session : Session::Current();
}

DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD timeoutMs) {
  Session* session = SessionOf(objects);
  if (!session) return WAIT_FAILED;
  bool polling = false;
  for (const auto& object : objects) polling = polling || object->NeedsPolling();
  bool forever = timeoutMs == INFINITE;
  Clock::time_point deadline = Clock::now() + milliseconds(forever ? 0 : timeoutMs);

  SessionLock lock(*session);
  for (;;) {
    if (!lock.held()) return WAIT_FAILED;
    // Read before looking, so a change made after the look still wakes the sleep below.
    std::uint32_t seen = lock.Sequence();
    if (auto result = TrySatisfy(objects, waitAll)) return *result;
    milliseconds sleep = SessionLock::kForever;
    if (!forever) {
      Clock::time_point now = Clock::now();
      if (now >= deadline) return WAIT_TIMEOUT;
      sleep = std::chrono::ceil<milliseconds>(deadline - now);
    }
    if (polling && sleep > kPollSlice) sleep = kPollSlice;
    lock.WaitForChange(seen, sleep);
  }
}

}  // namespace
}  // namespace win32_impl

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  using namespace win32_impl;
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Declared before the wait takes the session lock, so the objects are released after it.
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = FindHandleOf<Waitable>(handles[i]);
    if (!object) return WAIT_FAILED;
    objects.push_back(std::move(object));
  }
  return Wait(objects, waitAll != FALSE, timeoutMs);
}
