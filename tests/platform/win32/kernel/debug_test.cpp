#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

TEST(DebugOutput, GoesToTheNamedFileAsUtf8) {
  kit::TempWorld world;
  std::string path = world.Path("debug.txt");
  world.SetEnv("DV_WIN32_DEBUG_OUTPUT", path);
  OutputDebugStringW(L"line \u4E2D\n");
  OutputDebugStringW(nullptr);
  OutputDebugStringW(L"more");
  EXPECT_EQ(kit::ReadFile(path), "line \xE4\xB8\xAD\nmore");
}

TEST(DebugOutput, GoesToANumberedDescriptor) {
  kit::TempWorld world;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  world.SetEnv("DV_WIN32_DEBUG_OUTPUT", std::to_string(fds[1]));
  OutputDebugStringW(L"to the pipe");
  close(fds[1]);
  char buffer[64] = {};
  EXPECT_EQ(read(fds[0], buffer, sizeof buffer - 1), 11);
  EXPECT_STREQ(buffer, "to the pipe");
  close(fds[0]);
}

TEST(FileApis, AreAnsi) { EXPECT_TRUE(AreFileApisANSI()); }

}  // namespace
