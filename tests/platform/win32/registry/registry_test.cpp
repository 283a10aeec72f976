/*
 * Tests the registry calls against the store each TempWorld keeps in its own files. Helpers create
 * keys, write strings as terminated wide bytes, and read values back with either a fixed buffer or
 * a size query first. The tests cover round trips of every value type, sizes and error codes, and
 * case-insensitive, length-checked names. They also cover refusing text that is not valid Unicode,
 * access rights and deletion, the merged HKEY_CLASSES_ROOT view, volatile keys across boots,
 * corrupt stores, saving and restoring a subtree, and two processes writing at once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

// The store's file of HKEY_CURRENT_USER inside the world.
std::string UserHiveFile(const kit::TempWorld& world) { return world.Path("win32/registry/current_user.reg"); }

// Bytes of a wide string with its terminator, as callers hand REG_SZ data over.
std::vector<BYTE> WideBytes(const std::wstring& text) {
  // The byte count includes the terminator: "abc" gives 4 × sizeof(wchar_t) bytes, copied from the
  // terminated c_str.
  std::vector<BYTE> bytes((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// A failed create is recorded as a test failure, but the function still returns, and then the key
// is null.
HKEY CreateKey(HKEY root, const wchar_t* path, DWORD options = REG_OPTION_NON_VOLATILE) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS)
      << "creating key";
  return key;
}

LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
  std::vector<BYTE> bytes = WideBytes(text);
  return RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// The value's text through the W call, or the error code as text.
std::wstring ReadString(HKEY root, const wchar_t* path, const wchar_t* name) {
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return L"error " + std::to_wstring(status);
  wchar_t buffer[256] = {};
  // Values longer than the 256-byte buffer fail, and any failure comes back as "error N" so a test
  // can compare it with an expected code in one string.
  DWORD size = sizeof buffer;
  status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::wstring(buffer) : L"error " + std::to_wstring(status);
}

struct Stored {
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Reads a value with the size query first, as the callers do.
LSTATUS ReadValue(HKEY key, const wchar_t* name, Stored& out) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, name, nullptr, &out.type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  // The second call uses the size the first call reported; a zero-length value gives an empty
  // vector and still succeeds.
  out.data.assign(size, 0);
  return RegQueryValueExW(key, name, nullptr, &out.type, out.data.data(), &size);
}

TEST(Registry, EveryTypeRoundTripsThroughAFreshOpen) {
  kit::TempWorld world;
  DWORD number = 0x12345678;
  std::vector<BYTE> numberBytes(sizeof number);
  // The number is stored as its in-memory bytes.
  std::memcpy(numberBytes.data(), &number, sizeof number);
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {L"", REG_SZ, WideBytes(L"default value")},
      {L"Text", REG_SZ, WideBytes(L"\u4E2D\u6587 text with \"quotes\" % and\nbreaks")},
      {L"Expand", REG_EXPAND_SZ, WideBytes(L"%HOME%/bin")},
      {L"Multi", REG_MULTI_SZ, WideBytes(std::wstring(L"one\0two\0", 8))},
      {L"Number", REG_DWORD, numberBytes},
      {L"Blob", REG_BINARY, {0x00, 0xFF, 0x0A, 0x22, 0x25, 0x20}},
      {L"Empty", REG_BINARY, {}},
  };
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Round Trip");
  // All values are written, the key is closed, and a new open reads them back, so the data must
  // outlive the handle that wrote it.
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS);
  }
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Round Trip", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const auto& c : cases) {
    Stored stored;
    ASSERT_EQ(ReadValue(key, c.name, stored), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(stored.type, c.type) << c.name;
    // Data are compared byte for byte, including the terminators and the multi-string's inner
    // null.
    EXPECT_EQ(stored.data, c.data) << c.name;
  }
  RegCloseKey(key);
}

TEST(Registry, SizesAndErrorsAsWindowsGivesThem) {
  kit::TempWorld world;
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Sizes");
  ASSERT_EQ(SetString(key, L"Name", L"\u4E2D\u6587abc"), ERROR_SUCCESS);

  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6 * sizeof(wchar_t));  // five characters and the terminator
  EXPECT_EQ(type, REG_SZ);
  char narrow[32] = {};
  size = sizeof narrow;
  // The A call converts the stored wide text to UTF-8, and the size counts the converted bytes.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(narrow), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);  // UTF-8: 3 + 3 + 3 bytes and the terminator
  EXPECT_STREQ(narrow,
               "\xE4\xB8\xAD\xE6\x96\x87"
               "abc");

  wchar_t small[3] = {L'x', L'x', L'x'};
  size = sizeof small;
  // Three wide characters are too few, so the call returns ERROR_MORE_DATA and sets size to what
  // is needed.
  EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6 * sizeof(wchar_t));
  EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size pointer is refused.
  EXPECT_EQ(RegQueryValueExW(key, L"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), nullptr),
            ERROR_INVALID_PARAMETER);
  // Five bytes is not a whole number of wide characters, so REG_SZ data of that length is refused.
  EXPECT_EQ(RegSetValueExW(key, L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"), 5), ERROR_INVALID_PARAMETER);
  // A null data pointer with a non-zero size gives ERROR_NOACCESS.
  EXPECT_EQ(RegSetValueExW(key, L"Null", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  RegCloseKey(key);

  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Nowhere", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  // A failed open leaves the output handle null.
  EXPECT_EQ(missing, nullptr);
  // A handle value no call returned is refused on close.
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<UINT_PTR>(0x4321))), ERROR_INVALID_HANDLE);
}

TEST(Registry, NamesAreMatchedWithoutCaseAndCheckedForLength) {
  kit::TempWorld world;
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\DirectX");
  ASSERT_EQ(SetString(key, L"Version", L"4.09.00.0904"), ERROR_SUCCESS);
  RegCloseKey(key);
  // Path and value names match without case, and a trailing backslash on the path is accepted.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"software\\MICROSOFT\\directx\\", L"VERSION"), L"4.09.00.0904");

  struct Case {
    std::wstring path;
    LSTATUS status;
  } cases[] = {
      {L"\\Software", ERROR_BAD_PATHNAME},
      {L"Software\\\\Twice", ERROR_BAD_PATHNAME},
      {L"Software\\" + std::wstring(256, L'k'), ERROR_INVALID_PARAMETER},
      {L"Software\\" + std::wstring(255, L'k'), ERROR_SUCCESS},
  };
  // A leading backslash or an empty component makes a bad path name. One component may have 255
  // characters; 256 is refused.
  for (const auto& c : cases) {
    HKEY created = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
        c.status)
        << c.path.size();
    if (created) RegCloseKey(created);
  }
  key = CreateKey(HKEY_CURRENT_USER, L"Software\\Names");
  // Value names may have up to 16383 characters; 16384 is refused.
  std::wstring longName(16384, L'v');
  EXPECT_EQ(SetString(key, longName.c_str(), L"x"), ERROR_INVALID_PARAMETER);
  longName.pop_back();
  EXPECT_EQ(SetString(key, longName.c_str(), L"x"), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(Registry, NamesAndTextsThatAreNotUnicodeAreRefusedInsteadOfMangled) {
  kit::TempWorld world;
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Unicode");
  struct Case {
    const char* what;
    std::wstring text;
  } cases[] = {
      {"lone high surrogate", L"a" + std::wstring(1, static_cast<wchar_t>(0xD800))},
      {"lone low surrogate", std::wstring(1, static_cast<wchar_t>(0xDFFF)) + L"z"},
      {"above U+10FFFF", L"x" + std::wstring(1, static_cast<wchar_t>(0x110000))},
      {"negative unit", std::wstring(1, static_cast<wchar_t>(-1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each bad text is tried as a value name, as value data, and as a key name in every call that
    // takes one.
    const wchar_t* name = c.text.c_str();
    EXPECT_EQ(SetString(key, name, L"value"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetString(key, L"Data", c.text), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValueW(key, name), ERROR_INVALID_PARAMETER);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExW(key, name, 0, KEY_READ, &sub), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyW(key, name), ERROR_INVALID_PARAMETER);
    // The refused create and open calls leave sub null.
    EXPECT_EQ(sub, nullptr);
  }
  // Nothing went into the store under a replacement character.
  EXPECT_EQ(kit::ReadFile(UserHiveFile(world)).find("\xEF\xBF\xBD"), std::string::npos);

  // Characters beyond the first plane are text like any other.
  const std::wstring astral = L"\U0001F600";
  HKEY below = CreateKey(key, astral.c_str());
  ASSERT_EQ(SetString(below, astral.c_str(), astral), ERROR_SUCCESS);
  RegCloseKey(below);
  RegCloseKey(key);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, (L"Software\\Unicode\\" + astral).c_str(), astral.c_str()), astral);
}

TEST(Registry, CreateOpenDeleteAndAccess) {
  kit::TempWorld world;
  HKEY key = nullptr;
  DWORD disposition = 0;
  // KEY_WOW64_64KEY is accepted, and the key is reported as newly created.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\App\\Sub", 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  // The same path in other case opens the existing key.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\APP\\sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);

  HKEY readOnly = nullptr;
  // With KEY_WOW64_32KEY the handle still reaches the same key, since its Sub subkey is deleted
  // through it below.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\App", 0, KEY_READ | KEY_WOW64_32KEY, &readOnly),
            ERROR_SUCCESS);
  // A read-only handle cannot set values. A KEY_WRITE handle can set and delete values, but its
  // query is refused.
  EXPECT_EQ(SetString(readOnly, L"Name", L"x"), ERROR_ACCESS_DENIED);
  HKEY writeOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\App", 0, KEY_WRITE, &writeOnly), ERROR_SUCCESS);
  EXPECT_EQ(SetString(writeOnly, L"Name", L"x"), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(writeOnly, L"Name", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(writeOnly, L"Name"), ERROR_SUCCESS);
  // Deleting the same value twice gives ERROR_FILE_NOT_FOUND the second time.
  EXPECT_EQ(RegDeleteValueW(writeOnly, L"Name"), ERROR_FILE_NOT_FOUND);

  // A key with subkeys stays; once they are gone it can go, and handles to it notice.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\App"), ERROR_ACCESS_DENIED);
  // The read-only handle is enough to delete a subkey.
  EXPECT_EQ(RegDeleteKeyW(readOnly, L"Sub"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(readOnly, L"Sub"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\App"), ERROR_SUCCESS);
  // Handles to a deleted key stay valid, but every operation through them gives ERROR_KEY_DELETED.
  // Closing still works, and closing the same handle twice is refused.
  EXPECT_EQ(RegQueryValueExW(readOnly, L"Name", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetString(writeOnly, L"Name", L"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(writeOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(writeOnly), ERROR_INVALID_HANDLE);

  // RegCreateKeyW, as the autostart entry is written.
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", &key),
            ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, L"dvLauncher", L"\"/games/x/dvLauncher\"  /auto_start=1"), ERROR_SUCCESS);
  // Flushing an open key succeeds.
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", L"dvLauncher"),
            L"\"/games/x/dvLauncher\"  /auto_start=1");
}

TEST(Registry, ClassesRootMergesUserOverMachine) {
  kit::TempWorld world;
  HKEY root = nullptr;  // there even while neither side has classes
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Classes\\com.pelmor.launcher");
  ASSERT_EQ(SetString(key, L"", L"URL:Pelmor SDK Protocol"), ERROR_SUCCESS);
  RegCloseKey(key);
  key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\BrowserHTML\\shell\\open\\command");
  ASSERT_EQ(SetString(key, L"", L"\"/usr/bin/browser\" %1"), ERROR_SUCCESS);
  RegCloseKey(key);
  key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\com.pelmor.launcher");
  ASSERT_EQ(SetString(key, L"", L"machine's"), ERROR_SUCCESS);
  RegCloseKey(key);

  // Where both sides define the key, the user's value wins.
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"com.pelmor.launcher", L""), L"URL:Pelmor SDK Protocol");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"BrowserHTML\\shell\\open\\command\\", L""), L"\"/usr/bin/browser\" %1");
  HKEY browser = nullptr;
  // A key opened through the merged root still reaches its subkeys by relative path.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"BrowserHTML", 0, KEY_READ, &browser), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(browser, L"shell\\open\\command", L""), L"\"/usr/bin/browser\" %1");
  RegCloseKey(browser);

  // New keys: beside their closest existing ancestor, the user's when there is none.
  key = CreateKey(HKEY_CLASSES_ROOT, L"com.pelmor.launcher\\shell\\open\\command");
  ASSERT_EQ(SetString(key, L"", L"user command"), ERROR_SUCCESS);
  RegCloseKey(key);
  key = CreateKey(HKEY_CLASSES_ROOT, L"BrowserHTML\\DefaultIcon");
  ASSERT_EQ(SetString(key, L"", L"machine icon"), ERROR_SUCCESS);
  RegCloseKey(key);
  key = CreateKey(HKEY_CLASSES_ROOT, L"newscheme");
  ASSERT_EQ(SetString(key, L"URL Protocol", L""), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Software\\Classes\\com.pelmor.launcher\\shell\\open\\command", L""),
            L"user command");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\BrowserHTML\\DefaultIcon", L""), L"machine icon");
  // newscheme existed on neither side, so it was created in the user's classes only.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Software\\Classes\\newscheme", L"URL Protocol"), L"");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\newscheme", L"URL Protocol"),
            L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND));
}

TEST(Registry, VolatileKeysLastUntilTheMachineRestarts) {
  kit::TempWorld world;
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Run\\Volatile", REG_OPTION_VOLATILE);
  ASSERT_EQ(SetString(key, L"Value", L"until restart"), ERROR_SUCCESS);
  HKEY child = nullptr;
  // A volatile key cannot get a lasting child.
  EXPECT_EQ(
      RegCreateKeyExW(key, L"Lasting", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &child, nullptr),
      ERROR_CHILD_MUST_BE_VOLATILE);
  RegCloseKey(key);
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Run\\Lasting"));
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, L"Software\\Run\\Volatile", L"Value"), L"until restart");

  // The store as a previous boot left it.
  std::string stored = kit::ReadFile(UserHiveFile(world));
  // The store records the boot it was written in. Replacing that line, from "boot" up to the line
  // end, with another boot makes the next access treat the store as left from an earlier boot.
  // Volatile keys are then dropped and lasting ones kept.
  size_t boot = stored.find("boot \"");
  ASSERT_NE(boot, std::string::npos);
  stored.replace(boot, stored.find('\n', boot) - boot, "boot \"an-earlier-boot\"");
  world.WriteFile("win32/registry/current_user.reg", stored);

  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Run\\Volatile", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Run\\Lasting", 0, KEY_READ, &opened), ERROR_SUCCESS);
  RegCloseKey(opened);
}

TEST(Registry, ACorruptStoreFailsClearlyAndIsKept) {
  kit::TempWorld world;
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Before"));
  // Stores the reader must refuse, from a wrong header to malformed or cut lines and zero bytes.
  const std::string broken[] = {
      "not a registry\n",
      "dvwin32-registry 1\nboot \"x\"\nvalue 1 \"orphan\" \"v\"\n",
      "dvwin32-registry 1\nboot \"x\"\nkey \"a\"\nvalue 4 \"n\" \"abc\"\n",
      "dvwin32-registry 1\nboot \"x\"\nkey \"a%4\"\n",
      "dvwin32-registry 1\nboot \"x\"\nkey \"a\"",
      std::string("dvwin32-registry 1\n\0\0\0", 22),
  };
  for (const std::string& content : broken) {
    world.WriteFile("win32/registry/current_user.reg", content);
    HKEY key = nullptr;
    // With a broken user store, every call on it gives ERROR_BADDB, including reads through
    // HKEY_CLASSES_ROOT, which merges in the user's classes. The file is left exactly as it was.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Before", 0, KEY_READ, &key), ERROR_BADDB) << content;
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\After", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_BADDB);
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"anything", L""), L"error " + std::to_wstring(ERROR_BADDB));
    EXPECT_EQ(kit::ReadFile(UserHiveFile(world)), content);
  }
  // The other root is unharmed.
  HKEY machine = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Fine");
  EXPECT_EQ(SetString(machine, L"Name", L"ok"), ERROR_SUCCESS);
  RegCloseKey(machine);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Fine", L"Name"), L"ok");
}

TEST(Registry, SaveAndRestoreASubtree) {
  kit::TempWorld world;
  HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Saved\\Inner");
  ASSERT_EQ(SetString(key, L"Name", L"inner"), ERROR_SUCCESS);
  RegCloseKey(key);
  // A volatile subkey, which the save leaves out.
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Saved\\Gone", REG_OPTION_VOLATILE));
  key = CreateKey(HKEY_CURRENT_USER, L"Software\\Saved");
  std::wstring file = std::wstring(world.root().begin(), world.root().end()) + L"/saved.hive";
  ASSERT_EQ(RegSaveKeyW(key, file.c_str(), nullptr), ERROR_SUCCESS);
  // Saving over an existing file is refused.
  EXPECT_EQ(RegSaveKeyW(key, file.c_str(), nullptr), ERROR_ALREADY_EXISTS);
  RegCloseKey(key);

  key = CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Restored");
  ASSERT_EQ(SetString(key, L"Old", L"replaced"), ERROR_SUCCESS);
  // Restoring replaces the key's whole contents: the old value goes, and the saved subtree comes
  // in without the volatile key.
  ASSERT_EQ(RegRestoreKeyW(key, file.c_str(), 0), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Restored\\Inner", L"Name"), L"inner");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Restored", L"Old"),
            L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Restored\\Gone", L""),
            L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND));
  std::wstring missing = file + L".missing";
  // Restoring from a missing file gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(RegRestoreKeyW(HKEY_CURRENT_USER, missing.c_str(), 0), ERROR_FILE_NOT_FOUND);
}

KIT_CHILD_MODE(registry_write_values) {
  // The prefix is widened byte by byte, which keeps the ASCII prefixes passed here unchanged.
  const std::wstring prefix(args.at(0).begin(), args.at(0).end());
  int count = std::stoi(args.at(1));
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Race", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return 1;
  }
  // Each value's data is its own index as a DWORD, which the parent checks. A create failure
  // returns 1 and a set failure returns 2.
  for (DWORD i = 0; i < static_cast<DWORD>(count); ++i) {
    std::wstring name = prefix + std::to_wstring(i);
    if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i) != ERROR_SUCCESS) {
      return 2;
    }
  }
  RegCloseKey(key);
  return 0;
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
  kit::TempWorld world;
  constexpr int kCount = 150;
  // Both children run at once, each writing 150 values under its own prefix into the same key.
  auto first = kit::ChildProcess::StartMode("registry_write_values", {"first", std::to_string(kCount)});
  auto second = kit::ChildProcess::StartMode("registry_write_values", {"second", std::to_string(kCount)});
  ASSERT_EQ(first.Wait(std::chrono::seconds(120)), 0);
  ASSERT_EQ(second.Wait(std::chrono::seconds(120)), 0);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Race", 0, KEY_READ, &key), ERROR_SUCCESS);
  int missing = 0;
  for (const wchar_t* prefix : {L"first", L"second"}) {
    for (DWORD i = 0; i < kCount; ++i) {
      std::wstring name = prefix + std::to_wstring(i);
      DWORD value = 0;
      DWORD size = sizeof value;
      if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
              ERROR_SUCCESS ||
          value != i) {
        ++missing;
      }
    }
  }
  RegCloseKey(key);
  // Every value that is missing or wrong is counted, so one failure shows how many writes were
  // lost.
  EXPECT_EQ(missing, 0);
}

}  // namespace
