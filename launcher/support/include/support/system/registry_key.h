// One opened registry key. Opens address the 64-bit registry view; the wrapper closes the key it
// opened, never the root it was given.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens subKey under root with read (readOnly) or all access; when that fails and create is
  // set, creates it with all access. A key created here is a lasting one, so values stored in it
  // survive a restart. False when a key is already open, root is null or subKey is empty.
  bool Open(HKEY root, const std::wstring& subKey, const bool& readOnly, bool create);
  void Close();

  // A REG_SZ value of at most 511 characters, up to its first NUL; false for other types, longer
  // values, errors, an empty name or a closed key.
  bool GetString(const std::wstring& name, std::wstring& out);
  // Writes a REG_SZ value; false for an empty value or a closed key.
  bool SetString(const std::wstring& name, const std::wstring& value);
  // A REG_DWORD value; false for other types, errors, an empty name or a closed key.
  bool GetDword(const std::wstring& name, DWORD& out);
  // Writes a REG_DWORD value; an empty name is the key's default value.
  bool SetDword(const std::wstring& name, DWORD value);
  // Writes size bytes of any type; false for null data or a closed key.
  bool SetValue(const std::wstring& name, DWORD type, const BYTE* data, DWORD size);
  // Deletes a value; false for an empty name or a closed key.
  bool DeleteValue(const std::wstring& name);
  bool RemoveValue(const std::wstring& name);
  // Forces the key to disk.
  bool Flush();
  // Saves the key and its subkeys to a hive file, and replaces the key's contents from one.
  bool SaveToFile(const std::wstring& file);
  bool RestoreFromFile(const std::wstring& file);

 private:
  HKEY root_ = nullptr;
  HKEY key_ = nullptr;
};

}  // namespace GAMELAUNCHER
