#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/named_pipe.h"
#include "kit/temp_world.h"
#include "support/files/file_copy.h"
#include "support/files/file_reading.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

TEST(FileReading, BoundedBinaryReads) {
  kit::TempWorld world;
  std::wstring small = Utf8ToWide(world.WriteFile("small", std::string(40, 's')));
  std::wstring large = Utf8ToWide(world.WriteFile("large", std::string(400, 'l')));
  std::vector<char> buffer(500, '.');
  EXPECT_EQ(ReadFileToBuffer(small, buffer.data(), 100, L"rb"), 40);
  EXPECT_EQ(std::string(buffer.data(), 41), std::string(40, 's') + ".");
  EXPECT_EQ(ReadFileToBuffer(large, buffer.data(), 100, L"rb"), 100);
  EXPECT_EQ(std::string(buffer.data(), 101), std::string(100, 'l') + ".");  // nothing past maxBytes

  std::vector<char> untouched(16, '.');
  EXPECT_EQ(ReadFileToBuffer(small + L".missing", untouched.data(), 16, L"rb"), 0);
  const std::wstring overLong = Utf8ToWide(world.root()) + L"/" + std::wstring(300, L'n');
  EXPECT_EQ(ReadFileToBuffer(overLong, untouched.data(), 16, L"rb"), 0);
  EXPECT_EQ(ReadFileToBuffer(small, untouched.data(), 0, L"rb"), 0);
  EXPECT_EQ(ReadFileToBuffer(small, untouched.data(), -5, L"rb"), 0);
  EXPECT_EQ(std::string(untouched.data(), 16), std::string(16, '.'));
}

TEST(FileReading, TextModeReadsAsWindowsDoes) {
  kit::TempWorld world;
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "line\r\n";
  std::wstring file = Utf8ToWide(world.WriteFile("ten.ini", lines));
  std::vector<char> buffer(100, '.');
  EXPECT_EQ(ReadFileToBuffer(file, buffer.data(), 100, L"r"), 60);  // the full size
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "line\n";
  EXPECT_EQ(std::string(buffer.data(), 60), expected + std::string(10, '.'));  // 10 bytes fewer written

  std::wstring ended = Utf8ToWide(world.WriteFile("ended", std::string("ab\x1A"
                                                                       "cd",
                                                                       5)));
  std::vector<char> text(8, '.');
  EXPECT_EQ(ReadFileToBuffer(ended, text.data(), 8, L"r"), 5);
  EXPECT_EQ(std::string(text.data(), 5), "ab...");
}

TEST(FileReading, ThroughTheDriveTable) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.root());
  world.WriteFile("data/init.dat", "abc");
  char buffer[8] = {};
  EXPECT_EQ(ReadFileToBuffer(L"D:\\data\\init.dat", buffer, 8, L"rb"), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetFileSize64(L"D:\\data\\init.dat"), 3);
  EXPECT_EQ(Md5FileHex(L"D:\\data\\init.dat"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(FileReading, SizeDigestAndFreeSpace) {
  kit::TempWorld world;
  std::wstring file = Utf8ToWide(world.WriteFile("f", std::string(12345, 'x')));
  std::wstring empty = Utf8ToWide(world.WriteFile("e", ""));
  EXPECT_EQ(GetFileSize64(file), 12345);
  EXPECT_EQ(GetFileSize64(empty), 0);
  EXPECT_EQ(GetFileSize64(L""), 0);
  EXPECT_EQ(GetFileSize64(file + L".missing"), 0);
  EXPECT_EQ(Md5FileHex(empty), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5FileHex(file + L".missing"), "");
  EXPECT_GT(GetDiskFreeBytes(Utf8ToWide(world.root())), 0u);
  EXPECT_EQ(GetDiskFreeBytes(Utf8ToWide(world.root()) + L"/missing"), 0u);
}

// Reads an unreadable file (args[0]) as a user who may not read it; exits 0 when every reader
// reports failure.
KIT_CHILD_MODE(read_unreadable) {
  if (geteuid() == 0 && setuid(65534) != 0) return 10;
  std::wstring path = Utf8ToWide(args.at(0));
  char buffer[4] = {};
  int failures = 0;
  failures += ReadFileToBuffer(path, buffer, 4, L"rb") == 0;
  failures += GetFileSize64(path) == 0;
  failures += Md5FileHex(path).empty();
  return failures == 3 ? 0 : 1;
}

TEST(FileReading, UnreadableFileOrFolder) {
  kit::TempWorld world;
  std::string path = world.WriteFile("secret", "secret data");
  fs::permissions(path, fs::perms::none);
  fs::permissions(world.root(), fs::perms::others_exec, fs::perm_options::add);
  EXPECT_EQ(kit::ChildProcess::StartMode("read_unreadable", {path}).Wait(), 0);

  char buffer[4] = {'.', '.', '.', '.'};
  EXPECT_EQ(ReadFileToBuffer(Utf8ToWide(world.root()), buffer, 4, L"rb"), 0);  // a folder is no file
  EXPECT_EQ(GetFileSize64(Utf8ToWide(world.root())), 0);
  EXPECT_EQ(Md5FileHex(Utf8ToWide(world.root())), "");
}

TEST(FileReading, ANamedPipeIsNoFileAndNoReadWaitsForAWriter) {
  kit::TempWorld world;
  const kit::NamedPipe pipe(world.Path("init.dat"));
  for (const wchar_t* mode : {L"rb", L"r"}) {
    char buffer[4] = {'.', '.', '.', '.'};
    int read = -1;
    EXPECT_TRUE(pipe.ReturnsWithoutAWriter([&] { read = ReadFileToBuffer(Utf8ToWide(pipe.path()), buffer, 4, mode); }))
        << WideToUtf8(mode);
    EXPECT_EQ(read, 0) << WideToUtf8(mode);
  }
}

TEST(FileReading, TailOffset) {
  kit::TempWorld world;
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "line " + std::to_string(i) + "\n";  // crosses several blocks
  std::wstring path = Utf8ToWide(world.WriteFile("log.txt", lines));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetFilePointer(file, 7, nullptr, FILE_BEGIN);
  for (std::uint32_t count : {1u, 2u, 1000u, 3000u}) {
    std::size_t expected = lines.size() - 1;
    for (std::uint32_t i = 1; i < count; ++i) expected = lines.rfind('\n', expected - 1);
    EXPECT_EQ(FindTailOffset(&file, count), expected) << count;
  }
  EXPECT_EQ(FindTailOffset(&file, 3001), 0u);  // fewer lines than asked
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 7u);
  CloseHandle(file);
}

TEST(FileReading, CopyContents) {
  kit::TempWorld world;
  std::string data(10000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  std::wstring source = Utf8ToWide(world.WriteFile("src.bin", data));
  std::wstring target = Utf8ToWide(world.root()) + L"/new/dir/copy.bin";
  EXPECT_TRUE(CopyFileContents(source, target));
  EXPECT_EQ(kit::ReadFile(world.root() + "/new/dir/copy.bin"), data);
  EXPECT_TRUE(CopyFileContents(Utf8ToWide(world.WriteFile("empty", "")), target));
  EXPECT_EQ(kit::ReadFile(world.root() + "/new/dir/copy.bin"), "");
  EXPECT_FALSE(CopyFileContents(source + L".missing", Utf8ToWide(world.root()) + L"/other"));
  EXPECT_FALSE(fs::exists(world.root() + "/other"));
}

}  // namespace
}  // namespace GAMELAUNCHER
