// Registry key handles and where the keys they name live in the store.
#pragma once

#include <string>
#include <vector>

#include "internal/registry/registry_store.h"
#include "win32/registry.h"

namespace win32_impl {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };
using KeyPath = std::vector<std::wstring>;

// What a HKEY names: a root, the path below it and the access it was opened with. A handle
// keeps the name, not the key, so a key deleted under it is noticed (ERROR_KEY_DELETED).
struct KeyName {
  RegistryRoot root = RegistryRoot::CurrentUser;
  KeyPath path;
  REGSAM access = 0;
};

// ERROR_INVALID_HANDLE unless key is a predefined root or an open key handle.
LONG NameOfHandle(HKEY key, KeyName& name);
HKEY OpenKeyHandle(KeyName name);
// ERROR_INVALID_HANDLE for anything but an open key handle; closing a root does nothing.
LONG CloseKeyHandle(HKEY key);

// Appends the steps of a sub-key text ("a\b", one trailing backslash allowed, null or empty for
// none). ERROR_BAD_PATHNAME for a leading or doubled backslash, ERROR_INVALID_PARAMETER for a
// step over 255 characters.
LONG AppendSubKey(const wchar_t* subKey, KeyPath& path);

// A key's place in a hive file; node is null for a key not made yet.
struct KeyPlace {
  Hive hive = Hive::CurrentUser;
  KeyPath path;
  RegistryNode* node = nullptr;
};

// The existing key; ERROR_FILE_NOT_FOUND when there is none.
LONG FindKey(RegistrySession& session, RegistryRoot root, const KeyPath& path, KeyPlace& place);
// The existing key, or the place where a new one goes (node null).
LONG PlaceKey(RegistrySession& session, RegistryRoot root, const KeyPath& path, KeyPlace& place);

}  // namespace win32_impl
