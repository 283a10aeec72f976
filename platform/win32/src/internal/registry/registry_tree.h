// The registry's keys and values in memory, and their text form in the store files.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: kept as text, handed out as wchar_t or UTF-8.
bool IsRegistryText(DWORD type);

struct RegistryValue {
  std::wstring name;
  DWORD type = 0;
  std::wstring text;        // string types, with the terminators the writer gave
  std::vector<BYTE> bytes;  // every other type
};

struct RegistryNode {
  std::wstring name;
  bool isVolatile = false;
  std::vector<RegistryValue> values;   // in the order they were first set
  std::vector<RegistryNode> children;  // ordered by folded name

  // Lookups without case; null when absent.
  RegistryValue* FindValue(const std::wstring& valueName);
  RegistryNode* FindChild(const std::wstring& childName);
  const RegistryNode* FindChild(const std::wstring& childName) const;
  // Replaces a value of the same name in place, or appends it.
  void SetValue(RegistryValue value);
  bool RemoveValue(const std::wstring& valueName);
  RegistryNode& AddChild(const std::wstring& childName, bool childIsVolatile);
  bool RemoveChild(const std::wstring& childName);
  // Removes every volatile key below this one.
  void DropVolatile();
};

// The node below root along path; null when a step is missing.
RegistryNode* FindPath(RegistryNode& root, const std::vector<std::wstring>& path);

// The text form of a tree and back. The boot id tells a later reader whether volatile keys
// belong to the current boot. ParseTree is false for anything that is not a store text.
std::string SerializeTree(const RegistryNode& root, const std::string& bootId);
bool ParseTree(const std::string& text, RegistryNode& root, std::string& bootId);

}  // namespace win32_impl
