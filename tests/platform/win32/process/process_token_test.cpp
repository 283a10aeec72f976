/*
 * Checks the process-token calls: elevation follows whether the effective user is root unless
 * DV_WIN32_ELEVATED overrides it, and the size of the privilege list follows elevation. The tests
 * also cover the access each handle needs, size and class errors, and a token opened on a child
 * process parked in pause.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

// The privilege count as the callers read it: size first, then the list.
int PrivilegeCount(HANDLE token) {
  DWORD needed = 0;
  // The sizing call must fail with ERROR_INSUFFICIENT_BUFFER and report the size; success or any
  // other error gives -1.
  if (GetTokenInformation(token, TokenPrivileges, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return -1;
  }
  std::vector<unsigned char> buffer(needed);
  DWORD written = 0;
  if (!GetTokenInformation(token, TokenPrivileges, buffer.data(), needed, &written)) return -1;
  // The second call must write exactly the size the first one reported.
  EXPECT_EQ(written, needed);
  return static_cast<int>(reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data())->PrivilegeCount);
}

DWORD Elevation(HANDLE token) {
  // 7 is a sentinel, so a call that does not write the field shows up as a wrong result.
  TOKEN_ELEVATION elevation{7};
  DWORD written = 0;
  EXPECT_TRUE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &written));
  EXPECT_EQ(written, sizeof elevation);
  return elevation.TokenIsElevated;
}

TEST(ProcessToken, PrivilegesFollowElevation) {
  kit::TempWorld world;
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  bool root = geteuid() == 0;
  EXPECT_EQ(Elevation(token), root ? 1u : 0u);
  EXPECT_EQ(PrivilegeCount(token), root ? 24 : 5);
  EXPECT_TRUE(CloseHandle(token));

  // The setting overrides the user check both ways: "1" gives the elevated count without root, "0"
  // gives the unelevated count even as root.
  world.SetEnv("DV_WIN32_ELEVATED", "1");
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  EXPECT_EQ(Elevation(token), 1u);
  EXPECT_EQ(PrivilegeCount(token), 24);
  CloseHandle(token);
  world.SetEnv("DV_WIN32_ELEVATED", "0");
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  EXPECT_EQ(PrivilegeCount(token), 5);
  CloseHandle(token);
}

TEST(ProcessToken, AccessAndSizes) {
  kit::TempWorld world;
  HANDLE token = nullptr;
  // A token opened with no access rights can be held but not queried.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), 0, &token));
  DWORD needed = 0;
  EXPECT_FALSE(GetTokenInformation(token, TokenPrivileges, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(token);

  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  TOKEN_ELEVATION elevation{};
  // Two bytes are too few; the call still reports the required size in needed.
  EXPECT_FALSE(GetTokenInformation(token, TokenElevation, &elevation, 2, &needed));
  EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
  EXPECT_EQ(needed, sizeof elevation);
  EXPECT_FALSE(
      GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(1), &elevation, sizeof elevation, &needed));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  CloseHandle(token);
  // The handle was closed on the line above, so the query fails as invalid.
  EXPECT_FALSE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, nullptr));
}

KIT_CHILD_MODE(token_target) {
  // Keeps the child alive until a signal arrives, so its pid stays valid while the test opens it.
  pause();
  return 0;
}

TEST(ProcessToken, TokenOfAnotherProcess) {
  kit::TempWorld world;
  kit::ChildProcess child = kit::ChildProcess::StartMode("token_target");
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(child.pid()));
  ASSERT_NE(process, nullptr);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(process, TOKEN_QUERY, &token));
  EXPECT_EQ(Elevation(token), geteuid() == 0 ? 1u : 0u);
  CloseHandle(token);
  CloseHandle(process);

  // A process handle opened without query rights cannot give up its token.
  process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child.pid()));
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(OpenProcessToken(process, TOKEN_QUERY, &token));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(process);
}

}  // namespace
