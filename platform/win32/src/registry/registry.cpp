/*
 * Implements the Reg* calls over trees of RegistryNode held by RegistrySession. Each call turns
 * its handle into a KeyName (root, path and granted access) with NameOfHandle. It then opens a
 * session in Read or Write mode and finds the key with FindKey or PlaceKey. Writes mark the
 * changed hive and call Commit before the session ends. Handles hold only a name, so a key removed
 * after it was opened is found missing on the next call and reported as ERROR_KEY_DELETED.
 */
#include "win32/registry.h"

#include <cstring>
#include <string>

#include "internal/registry/registry_keys.h"
#include "internal/registry/registry_store.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace {

using win32_impl::KeyName;
using win32_impl::KeyPath;
using win32_impl::KeyPlace;
using win32_impl::RegistryNode;
using win32_impl::RegistrySession;
using win32_impl::RegistryValue;

// Value names longer than 16383 characters are refused with ERROR_INVALID_PARAMETER.
constexpr size_t kMaxValueNameChars = 16383;
// These bits pick a registry view and are stripped from any access stored in a handle, so they
// never count as granted rights.
constexpr REGSAM kViewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

bool IsRoot(const KeyName& name) { return name.path.empty(); }

bool IsValueName(const std::wstring& name) {
  return name.size() <= kMaxValueNameChars && win32_impl::IsUnicodeText(name);
}

// The key at path below base's root. A base handle whose own key is gone gives ERROR_KEY_DELETED.
LONG FindBelow(RegistrySession& session, const KeyName& base, const KeyPath& path, KeyPlace& place) {
  LONG result = win32_impl::FindKey(session, base.root, path, place);
  // Only a miss under a non-root base needs a second look; a root cannot be deleted.
  if (result != ERROR_FILE_NOT_FOUND || IsRoot(base)) return result;
  KeyPlace basePlace;
  // Looking up the base's own path tells a missing subkey from a deleted base.
  return win32_impl::FindKey(session, base.root, base.path, basePlace) == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED
                                                                                               : result;
}

// The open key of a handle that must carry the given access.
LONG FindOpenKey(RegistrySession& session, HKEY key, REGSAM needed, KeyPlace& place) {
  KeyName name;
  LONG result = win32_impl::NameOfHandle(key, name);
  if (result != ERROR_SUCCESS) return result;
  // Every bit of needed must be granted; a needed of 0 checks nothing.
  if ((name.access & needed) != needed) return ERROR_ACCESS_DENIED;
  return FindBelow(session, name, name.path, place);
}

// A null subKey and an empty one both reopen the base key. The new handle gets access minus the
// view flags, which is not compared with the base handle's rights. *result is nulled before any
// failure can return.
LONG OpenKey(HKEY key, const std::wstring* subKey, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyName base;
  LONG status = win32_impl::NameOfHandle(key, base);
  if (status != ERROR_SUCCESS) return status;
  KeyName target{base.root, base.path, access & ~kViewFlags};
  status = win32_impl::AppendSubKey(subKey ? subKey->c_str() : nullptr, target.path);
  if (status != ERROR_SUCCESS) return status;
  if (!IsRoot(target)) {  // a root is always there
    RegistrySession session(RegistrySession::Mode::Read);
    KeyPlace place;
    status = FindBelow(session, base, target.path, place);
    if (status != ERROR_SUCCESS) return status;
  }
  *result = win32_impl::OpenKeyHandle(std::move(target));
  return ERROR_SUCCESS;
}

// Makes the missing keys along place.path. A non-volatile key cannot go below a volatile one;
// keys made on the way stay unless below a volatile key.
LONG MakeKey(RegistrySession& session, const KeyPlace& place, bool isVolatile) {
  LONG status = ERROR_SUCCESS;
  RegistryNode* node = session.Root(place.hive, status);
  if (!node) return status;
  for (size_t i = 0; i < place.path.size(); ++i) {
    RegistryNode* child = node->FindChild(place.path[i]);
    if (!child) {
      bool last = i + 1 == place.path.size();
      if (node->isVolatile && !isVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
      // A new key is volatile when its parent is, or when it is the last step and the caller asked
      // for it. For example, a volatile A\B under a non-volatile root makes A non-volatile and B
      // volatile.
      child = &node->AddChild(place.path[i], node->isVolatile || (last && isVolatile));
    }
    node = child;
  }
  // The hive is marked even when every key already existed, so Commit rewrites it.
  session.MarkChanged(place.hive);
  return ERROR_SUCCESS;
}

// Non-text types return their bytes as stored. Text becomes UTF-8 bytes for the Ansi calls and raw
// wchar_t bytes for the wide ones, including any terminator the text holds. For example, with a
// 4-byte wchar_t, L"ab\0" gives 12 wide bytes or 3 UTF-8 bytes.
std::vector<BYTE> DataOf(const RegistryValue& value, bool wide) {
  if (!win32_impl::IsRegistryText(value.type)) return value.bytes;
  if (!wide) {
    std::string utf8 = win32_impl::ToUtf8(value.text);
    return std::vector<BYTE>(utf8.begin(), utf8.end());
  }
  std::vector<BYTE> bytes(value.text.size() * sizeof(wchar_t));
  if (!bytes.empty()) std::memcpy(bytes.data(), value.text.data(), bytes.size());
  return bytes;
}

LONG QueryValue(HKEY key, const std::wstring& valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes,
                bool wide) {
  // A non-null reserved, a buffer without a size, or a bad name is refused before the lock is
  // taken.
  if (reserved || (data && !dataBytes) || !IsValueName(valueName)) return ERROR_INVALID_PARAMETER;
  RegistrySession session(RegistrySession::Mode::Read);
  KeyPlace place;
  LONG status = FindOpenKey(session, key, KEY_QUERY_VALUE, place);
  if (status != ERROR_SUCCESS) return status;
  const RegistryValue* value = place.node->FindValue(valueName);
  if (!value) return ERROR_FILE_NOT_FOUND;
  std::vector<BYTE> bytes = DataOf(*value, wide);
  DWORD size = static_cast<DWORD>(bytes.size());
  if (type) *type = value->type;
  if (data) {
    // type is already written, so on ERROR_MORE_DATA the caller still learns the type and the size
    // needed, and nothing is copied.
    if (*dataBytes < size) {
      *dataBytes = size;
      return ERROR_MORE_DATA;
    }
    if (size > 0) std::memcpy(data, bytes.data(), size);
  }
  // With data null this reports the size only.
  if (dataBytes) *dataBytes = size;
  return ERROR_SUCCESS;
}

// Gives node and its whole subtree a single volatility.
void SetVolatile(RegistryNode& node, bool isVolatile) {
  node.isVolatile = isVolatile;
  for (RegistryNode& child : node.children) SetVolatile(child, isVolatile);
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  std::wstring text = subKey ? subKey : L"";
  return OpenKey(key, subKey ? &text : nullptr, access, result);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  std::wstring text = subKey ? win32_impl::FromUtf8(subKey) : L"";
  return OpenKey(key, subKey ? &text : nullptr, access, result);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD options, REGSAM access,
                        const LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  // Unlike opening, creating needs a subKey; an empty one simply opens the base key.
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // Any option bit other than REG_OPTION_VOLATILE is refused.
  if ((options & ~REG_OPTION_VOLATILE) != 0) return ERROR_INVALID_PARAMETER;
  KeyName base;
  LONG status = win32_impl::NameOfHandle(key, base);
  if (status != ERROR_SUCCESS) return status;
  KeyName target{base.root, base.path, access & ~kViewFlags};
  status = win32_impl::AppendSubKey(subKey, target.path);
  if (status != ERROR_SUCCESS) return status;

  RegistrySession session(RegistrySession::Mode::Write);
  KeyPlace place;
  // For a key that does not exist yet, PlaceKey leaves place.node null, with hive and path saying
  // where it will be made.
  status = win32_impl::PlaceKey(session, target.root, target.path, place);
  if (status != ERROR_SUCCESS) return status;
  DWORD how = REG_OPENED_EXISTING_KEY;
  if (!place.node) {
    KeyPlace basePlace;
    // The base must still exist before anything is made below it.
    if (!IsRoot(base) && win32_impl::FindKey(session, base.root, base.path, basePlace) == ERROR_FILE_NOT_FOUND) {
      return ERROR_KEY_DELETED;
    }
    // KEY_CREATE_SUB_KEY on the base is needed only when a key has to be made; opening an existing
    // one needs no right.
    if ((base.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    status = MakeKey(session, place, (options & REG_OPTION_VOLATILE) != 0);
    // The tree is written only after MakeKey succeeded.
    if (status == ERROR_SUCCESS) status = session.Commit();
    if (status != ERROR_SUCCESS) return status;
    how = REG_CREATED_NEW_KEY;
  }
  *result = win32_impl::OpenKeyHandle(std::move(target));
  if (disposition) *disposition = how;
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  // With no subkey the given handle itself comes back, once it is known to name a key; otherwise a
  // non-volatile key is created or opened with full access.
  if (!subKey || !*subKey) {
    KeyName name;
    LONG status = win32_impl::NameOfHandle(key, name);
    if (status == ERROR_SUCCESS) *result = key;
    return status;
  }
  return RegCreateKeyExW(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) { return win32_impl::CloseKeyHandle(key); }

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  return QueryValue(key, valueName ? valueName : L"", reserved, type, data, dataBytes, true);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  return QueryValue(key, win32_impl::FromUtf8(valueName ? valueName : ""), reserved, type, data, dataBytes, false);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
  RegistryValue value;
  value.name = valueName ? valueName : L"";
  value.type = type;
  if (!IsValueName(value.name)) return ERROR_INVALID_PARAMETER;
  // Null data with a nonzero length gives ERROR_NOACCESS, while null data with zero length stores
  // empty data.
  if (!data && dataBytes > 0) return ERROR_NOACCESS;
  if (win32_impl::IsRegistryText(type)) {
    // Text types take whole wchar_t units: with a 4-byte wchar_t, 10 bytes are refused and 12 give
    // three characters.
    if (dataBytes % sizeof(wchar_t) != 0) return ERROR_INVALID_PARAMETER;
    value.text.resize(dataBytes / sizeof(wchar_t));
    if (dataBytes > 0) std::memcpy(value.text.data(), data, dataBytes);
    if (!win32_impl::IsUnicodeText(value.text)) return ERROR_INVALID_PARAMETER;
  } else if (dataBytes > 0) {
    value.bytes.assign(data, data + dataBytes);
  }
  // All checks on the data are done before the write lock is taken.
  RegistrySession session(RegistrySession::Mode::Write);
  KeyPlace place;
  LONG status = FindOpenKey(session, key, KEY_SET_VALUE, place);
  if (status != ERROR_SUCCESS) return status;
  place.node->SetValue(std::move(value));
  session.MarkChanged(place.hive);
  return session.Commit();
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  std::wstring name = valueName ? valueName : L"";
  if (!IsValueName(name)) return ERROR_INVALID_PARAMETER;
  RegistrySession session(RegistrySession::Mode::Write);
  KeyPlace place;
  LONG status = FindOpenKey(session, key, KEY_SET_VALUE, place);
  if (status != ERROR_SUCCESS) return status;
  // A missing value gives ERROR_FILE_NOT_FOUND and the hive is not written.
  if (!place.node->RemoveValue(name)) return ERROR_FILE_NOT_FOUND;
  session.MarkChanged(place.hive);
  return session.Commit();
}

// Removes only a leaf key: a key with subkeys gives ERROR_ACCESS_DENIED. No access right of the
// handle is checked.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  KeyName base;
  LONG status = win32_impl::NameOfHandle(key, base);
  if (status != ERROR_SUCCESS) return status;
  KeyPath path = base.path;
  status = win32_impl::AppendSubKey(subKey, path);
  if (status != ERROR_SUCCESS) return status;
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a root stays

  RegistrySession session(RegistrySession::Mode::Write);
  KeyPlace place;
  status = FindBelow(session, base, path, place);
  if (status != ERROR_SUCCESS) return status;
  if (!place.node->children.empty()) return ERROR_ACCESS_DENIED;
  RegistryNode* root = session.Root(place.hive, status);
  // The parent is found in the hive that holds the key; for HKEY_CLASSES_ROOT, place.path begins
  // with Software\Classes.
  KeyPath parentPath(place.path.begin(), place.path.end() - 1);
  RegistryNode* parent = root ? win32_impl::FindPath(*root, parentPath) : nullptr;
  if (!parent || !parent->RemoveChild(place.path.back())) return ERROR_FILE_NOT_FOUND;
  session.MarkChanged(place.hive);
  return session.Commit();
}

// The handle is only checked. Both hive files and the folder are flushed whichever key it names.
LSTATUS RegFlushKey(HKEY key) {
  KeyName name;
  LONG status = win32_impl::NameOfHandle(key, name);
  if (status != ERROR_SUCCESS) return status;
  RegistrySession session(RegistrySession::Mode::Read);
  return session.Flush();
}

LSTATUS RegSaveKeyW(HKEY key, LPCWSTR file, const LPSECURITY_ATTRIBUTES) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  RegistryNode saved;
  {
    RegistrySession session(RegistrySession::Mode::Read);
    KeyPlace place;
    LONG status = FindOpenKey(session, key, 0, place);
    if (status != ERROR_SUCCESS) return status;
    // The subtree is copied under the read lock and written after the session ends, so the lock is
    // not held during file output.
    saved = *place.node;
  }
  saved.name.clear();
  saved.isVolatile = false;
  // Volatile keys are left out, and the saved root is unnamed and non-volatile. WriteNewTreeFile
  // refuses an existing file.
  saved.DropVolatile();
  return win32_impl::WriteNewTreeFile(win32_impl::ToUtf8(file), saved);
}

// Replaces the key's values and subkeys with the file's but keeps the key's own name. The file is
// read before the write lock is taken.
LSTATUS RegRestoreKeyW(HKEY key, LPCWSTR file, DWORD) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  RegistryNode restored;
  LONG status = win32_impl::ReadTreeFile(win32_impl::ToUtf8(file), restored);
  if (status != ERROR_SUCCESS) return status;
  RegistrySession session(RegistrySession::Mode::Write);
  KeyPlace place;
  status = FindOpenKey(session, key, 0, place);
  if (status != ERROR_SUCCESS) return status;
  // The whole restored tree takes the target key's volatility.
  SetVolatile(restored, place.node->isVolatile);
  place.node->values = std::move(restored.values);
  place.node->children = std::move(restored.children);
  session.MarkChanged(place.hive);
  return session.Commit();
}
