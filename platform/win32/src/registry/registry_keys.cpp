/*
 * Maps HKEY handles to key names and key names to nodes in the hives. The three predefined roots
 * are recognized by value and carry full access. Any other handle must be a RegistryKeyObject in
 * the handle table, holding its KeyName. FindKey turns a root and path into a hive and node.
 * HKEY_CLASSES_ROOT is served from Software\Classes, first in the current user's hive and then in
 * the machine's. PlaceKey picks the hive where a key not yet present will be created.
 */
#include "internal/registry/registry_keys.h"

#include <memory>

#include "internal/kernel/handle_table.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// Each backslash-separated step may hold at most 255 characters.
constexpr size_t kMaxKeyNameChars = 255;
constexpr REGSAM kRootAccess = KEY_ALL_ACCESS;

class RegistryKeyObject : public HandleObject {
 public:
  explicit RegistryKeyObject(KeyName name) : name_(std::move(name)) {}
  const KeyName& name() const { return name_; }

 private:
  KeyName name_;
};

const KeyPath& ClassesPath() {
  static const KeyPath path{L"Software", L"Classes"};
  return path;
}

KeyPath Joined(const KeyPath& first, const KeyPath& second) {
  KeyPath joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  return joined;
}

// The hive's node at path, or null; error set when the hive cannot be loaded.
RegistryNode* NodeAt(RegistrySession& session, Hive hive, const KeyPath& path, LONG& error) {
  RegistryNode* root = session.Root(hive, error);
  return root ? FindPath(*root, path) : nullptr;
}

}  // namespace

LONG NameOfHandle(HKEY key, KeyName& name) {
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    name.root = key == HKEY_CLASSES_ROOT   ? RegistryRoot::ClassesRoot
                : key == HKEY_CURRENT_USER ? RegistryRoot::CurrentUser
                                           : RegistryRoot::LocalMachine;
    name.path.clear();
    name.access = kRootAccess;
    return ERROR_SUCCESS;
  }
  // A table entry of another kind fails the cast and gives ERROR_INVALID_HANDLE, like an unknown
  // handle.
  auto object = std::dynamic_pointer_cast<RegistryKeyObject>(FindHandle(reinterpret_cast<HANDLE>(key)));
  if (!object) return ERROR_INVALID_HANDLE;
  name = object->name();
  return ERROR_SUCCESS;
}

HKEY OpenKeyHandle(KeyName name) {
  return reinterpret_cast<HKEY>(AddHandle(std::make_shared<RegistryKeyObject>(std::move(name))));
}

LONG CloseKeyHandle(HKEY key) {
  // Predefined roots are never in the table, so closing one succeeds and does nothing.
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  HANDLE handle = reinterpret_cast<HANDLE>(key);
  if (!std::dynamic_pointer_cast<RegistryKeyObject>(FindHandle(handle))) return ERROR_INVALID_HANDLE;
  return RemoveHandle(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Splits at backslashes and appends each step; on failure path may already hold the steps before
// the bad one. For example, "A\B\" appends A and B and "" appends nothing. "\", "\A" and "A\\B"
// give ERROR_BAD_PATHNAME.
LONG AppendSubKey(const wchar_t* subKey, KeyPath& path) {
  if (!subKey) return ERROR_SUCCESS;
  std::wstring text(subKey);
  if (!text.empty() && text.back() == L'\\') text.pop_back();
  if (text.empty()) return subKey[0] == L'\\' ? ERROR_BAD_PATHNAME : ERROR_SUCCESS;
  size_t start = 0;
  while (true) {
    size_t end = text.find(L'\\', start);
    size_t length = (end == std::wstring::npos ? text.size() : end) - start;
    if (length == 0) return ERROR_BAD_PATHNAME;
    if (length > kMaxKeyNameChars) return ERROR_INVALID_PARAMETER;
    std::wstring step = text.substr(start, length);
    if (!IsUnicodeText(step)) return ERROR_INVALID_PARAMETER;
    path.push_back(std::move(step));
    if (end == std::wstring::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

LONG FindKey(RegistrySession& session, RegistryRoot root, const KeyPath& path, KeyPlace& place) {
  LONG error = ERROR_SUCCESS;
  // HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE map straight onto one hive.
  if (root != RegistryRoot::ClassesRoot) {
    place.hive = root == RegistryRoot::CurrentUser ? Hive::CurrentUser : Hive::LocalMachine;
    place.path = path;
    place.node = NodeAt(session, place.hive, path, error);
    if (error != ERROR_SUCCESS) return error;
    return place.node ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  }
  place.path = Joined(ClassesPath(), path);
  // The user's hive comes first, so a user class key hides a machine key with the same path.
  for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
    place.hive = hive;
    place.node = NodeAt(session, hive, place.path, error);
    // A hive that fails to load ends the search with its error, even if the other hive has the
    // key.
    if (error != ERROR_SUCCESS) return error;
    if (place.node) return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG PlaceKey(RegistrySession& session, RegistryRoot root, const KeyPath& path, KeyPlace& place) {
  LONG found = FindKey(session, root, path, place);
  // Found keys, load errors and misses outside HKEY_CLASSES_ROOT return here; a miss gives success
  // with place.node null.
  if (found != ERROR_FILE_NOT_FOUND || root != RegistryRoot::ClassesRoot) {
    return found == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : found;
  }
  // A new class key goes to the side that holds its closest ancestor, so that it never makes a
  // user key that would hide the machine's ancestor.
  LONG error = ERROR_SUCCESS;
  place.hive = Hive::CurrentUser;
  // Tries ancestors from the parent (depth path.size() - 1) up to Software\Classes itself (depth
  // 0), and the user side wins when both hold one. When neither holds any, the key goes to the
  // current user. For example, for HKCR\.txt\Shell, where only the machine has
  // Software\Classes\.txt, the key goes to the machine hive.
  for (size_t depth = path.size(); depth-- > 0;) {
    KeyPath ancestor = Joined(ClassesPath(), KeyPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth)));
    if (NodeAt(session, Hive::CurrentUser, ancestor, error)) break;
    if (error == ERROR_SUCCESS && NodeAt(session, Hive::LocalMachine, ancestor, error)) {
      place.hive = Hive::LocalMachine;
      break;
    }
    if (error != ERROR_SUCCESS) return error;
  }
  place.node = nullptr;
  return ERROR_SUCCESS;
}

}  // namespace win32_impl
