/*
 * Exercises the library loader with a fixture library kept beside the test binary. The tests cover
 * where a bare name is looked for: the executable's folder, the current folder, or a folder set by
 * SetDllDirectoryW. They also cover reference counting across loads and frees, export lookup, the
 * failure codes, and how GetModuleFileName cuts a path that does not fit. InFolder scopes a change
 * of current folder to one test, and TempWorld supplies scratch folders into which the fixture is
 * copied.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "internal/process/executable_path.h"
#include "internal/text/utf.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// The test build places fixture.dll beside the test binary.
std::string FixturePath() { return win32_impl::ExecutableFolder() + "/fixture.dll"; }

std::wstring WideFromUtf8(const std::string& text) { return win32_impl::FromUtf8(text); }

// Moves into a folder for one test and back, since the library search looks at the current folder.
class InFolder {
 public:
  // The old folder is saved before switching and restored by the destructor, so a failed ASSERT
  // still leaves later tests in the original folder.
  explicit InFolder(const std::string& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// Calls the fixture's FixtureAnswer export, which the tests expect to return 42; -1 marks a failed
// lookup.
int CallAnswer(HMODULE module) {
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "FixtureAnswer"));
  return answer ? answer() : -1;
}

TEST(Modules, ABareNameIsFoundBesideTheExecutable) {
  kit::TempWorld world;
  // The current folder is the scratch root, so a successful load shows the search also looks
  // beside the executable.
  InFolder current(world.root());  // not the executable's folder
  HMODULE module = LoadLibraryExW(L"fixture.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(module, nullptr) << GetLastError();
  EXPECT_EQ(CallAnswer(module), 42);
  // Module names are matched without regard to case.
  EXPECT_EQ(GetModuleHandleW(L"FIXTURE.DLL"), module);

  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  EXPECT_EQ(std::wstring(path, length), WideFromUtf8(FixturePath()));

  // A second load counts: the library stays until both are freed.
  HMODULE again = LoadLibraryW(WideFromUtf8(FixturePath()).c_str());
  // Loading by full path returns the module already loaded by bare name, adding a reference.
  EXPECT_EQ(again, module);
  EXPECT_TRUE(FreeLibrary(module));
  // One reference is still held after the first free, so the code stays loaded and callable.
  EXPECT_EQ(CallAnswer(module), 42);
  EXPECT_TRUE(FreeLibrary(again));
  // With the last reference gone, the name no longer resolves and the old handle fails for
  // FreeLibrary and GetProcAddress.
  EXPECT_EQ(GetModuleHandleW(L"fixture.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(module, "FixtureAnswer"), nullptr);
}

TEST(Modules, OnlyTheLibrarysOwnExportsAreFound) {
  HMODULE module = LoadLibraryW(WideFromUtf8(FixturePath()).c_str());
  ASSERT_NE(module, nullptr);
  // Names defined elsewhere, such as the C library's malloc, must not resolve through this module.
  for (const char* name : {"NoSuchExport", "malloc", "_Z3foov"}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << name;
  }
  // A small integer in place of a name pointer asks for an export by ordinal; the test expects
  // nothing found.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(1))), nullptr);
  EXPECT_NE(GetProcAddress(module, "FixtureAllocates"), nullptr);
  // An arbitrary value that no load returned fails as an invalid handle.
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(static_cast<UINT_PTR>(0x4321)), "FixtureAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  FreeLibrary(module);
}

TEST(Modules, MissingOrBrokenLibrariesFail) {
  kit::TempWorld world;
  InFolder current(world.root());
  std::string notLibrary = world.WriteFile("broken.dll", "not a shared library\n");
  struct Case {
    std::wstring name;
    DWORD error;
  } cases[] = {
      {L"missing.dll", ERROR_MOD_NOT_FOUND},
      {WideFromUtf8(world.Path("missing.dll")), ERROR_MOD_NOT_FOUND},
      {WideFromUtf8(notLibrary), ERROR_BAD_EXE_FORMAT},
      {L"broken.dll", ERROR_BAD_EXE_FORMAT},  // found in the current folder
      {L"", ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(c.name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The test expects this flag value to be refused as a bad parameter.
  EXPECT_EQ(LoadLibraryExW(L"fixture.dll", nullptr, 0x2), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Modules, SetDllDirectoryReplacesTheCurrentFolder) {
  kit::TempWorld world;
  fs::create_directories(world.Path("current"));
  fs::create_directories(world.Path("browserSource"));
  fs::copy_file(FixturePath(), world.Path("current/other.dll"));
  fs::copy_file(FixturePath(), world.Path("browserSource/brwHostLib.dll"));
  InFolder current(world.Path("current"));

  // With no DLL directory set, the current folder is searched.
  HMODULE fromCurrent = LoadLibraryW(L"other.dll");
  ASSERT_NE(fromCurrent, nullptr);
  EXPECT_TRUE(FreeLibrary(fromCurrent));

  ASSERT_TRUE(SetDllDirectoryW(WideFromUtf8(world.Path("browserSource")).c_str()));
  HMODULE host = LoadLibraryW(L"brwHostLib.dll");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(CallAnswer(host), 42);
  EXPECT_TRUE(FreeLibrary(host));
  // Once a DLL directory is set, the current folder is no longer searched, so other.dll is
  // reported missing.
  EXPECT_EQ(LoadLibraryW(L"other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  // Passing null restores the default search, current folder included.
  ASSERT_TRUE(SetDllDirectoryW(nullptr));
  fromCurrent = LoadLibraryW(L"other.dll");
  EXPECT_NE(fromCurrent, nullptr);
  FreeLibrary(fromCurrent);
}

TEST(Modules, TheExecutablesFileNameAndItsCutting) {
  std::string self = win32_impl::ExecutablePath();
  HMODULE executable = GetModuleHandleW(nullptr);
  ASSERT_NE(executable, nullptr);
  wchar_t wide[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(executable, wide, MAX_PATH), self.size());
  EXPECT_EQ(std::wstring(wide), WideFromUtf8(self));
  char narrow[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, MAX_PATH), self.size());
  EXPECT_EQ(std::string(narrow), self);

  // Too small: cut and terminated, the result is the buffer size.
  SetLastError(0);
  // With room for 5, four characters and a terminator are written; the result equals the buffer
  // size and ERROR_INSUFFICIENT_BUFFER is set.
  EXPECT_EQ(GetModuleFileNameW(nullptr, wide, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::wstring(wide), WideFromUtf8(self.substr(0, 4)));
  // A buffer of exactly the path's length leaves no room for the terminator and returns its size.
  // One more fits the whole path and returns the same number as its length.
  EXPECT_EQ(GetModuleFileNameW(nullptr, wide, static_cast<DWORD>(self.size())), self.size());
  EXPECT_EQ(GetModuleFileNameW(nullptr, wide, static_cast<DWORD>(self.size() + 1)), self.size());
  // With no room at all the call returns 0.
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(Modules, ANarrowCutNeverSplitsACharacter) {
  kit::TempWorld world;
  std::string folder = world.Path("\xE4\xB8\xAD");  // one three-byte character
  fs::create_directories(folder);
  fs::copy_file(FixturePath(), folder + "/fixture.dll");
  std::string path = folder + "/fixture.dll";
  HMODULE module = LoadLibraryW(WideFromUtf8(path).c_str());
  ASSERT_NE(module, nullptr);
  // The buffer has room for the path before the character, two of its three bytes and a
  // terminator, so a byte-wise cut would leave a partial character.
  size_t cut = path.find('\xE4') + 2;  // room ends inside the character
  std::vector<char> narrow(cut + 1);
  // The result is still the buffer size, which marks a cut, but the copy stops before the
  // character instead of keeping part of it.
  EXPECT_EQ(GetModuleFileNameA(module, narrow.data(), static_cast<DWORD>(narrow.size())), narrow.size());
  EXPECT_EQ(std::string(narrow.data()), path.substr(0, path.find('\xE4')));
  FreeLibrary(module);
}

}  // namespace
