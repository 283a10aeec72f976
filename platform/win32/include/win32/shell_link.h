// Shell links (shortcut files): the object of CLSID_ShellLink with its IShellLinkW and
// IPersistFile interfaces, made with CoCreateInstance.
//
// The link file is our own format, UTF-8 text: the line "[DvShellLink 1]", then one "Key=value"
// line for each of Path, Arguments, WorkingDirectory, IconLocation, IconIndex, Hotkey,
// Description and ShowCmd, every line ending in a line feed. Numbers are decimal. In values a
// backslash is written "\\" and a character below U+0020 as "\x" and two hex digits. Save writes
// a temporary file beside the link and renames it over the link. A file of more than 64 KiB,
// without the first line, with an unknown or repeated key, a bad escape, number or UTF-8
// sequence, or a value longer than its field allows does not load (ERROR_BAD_FORMAT).
//
// Texts are kept as they are given: environment variables in the path are not expanded, so
// GetPath gives the raw path whatever its flags. Paths, the working folder and the icon path hold
// up to MAX_PATH - 1 characters, the arguments and the description up to INFOTIPSIZE - 1; a
// longer text is E_INVALIDARG. Getters copy what fits into cch units, terminated. One object is
// used by one thread at a time.
#pragma once

#include "win32/com_objects.h"
#include "win32/directories.h"
#include "win32/persist_file.h"

inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr int INFOTIPSIZE = 1024;

// GetPath flags; the path is always the raw one (see above).
constexpr DWORD SLGP_SHORTPATH = 0x1;
constexpr DWORD SLGP_UNCPRIORITY = 0x2;
constexpr DWORD SLGP_RAWPATH = 0x4;

struct IShellLinkW : IUnknown {
  // findData must be null (the target's find data is not kept): E_INVALIDARG otherwise. S_FALSE
  // with an empty text when the link has no path.
  virtual HRESULT GetPath(LPWSTR file, int cch, WIN32_FIND_DATAW* findData, DWORD flags) = 0;
  virtual HRESULT SetPath(LPCWSTR file) = 0;
  virtual HRESULT GetArguments(LPWSTR arguments, int cch) = 0;
  virtual HRESULT SetArguments(LPCWSTR arguments) = 0;
  virtual HRESULT GetWorkingDirectory(LPWSTR folder, int cch) = 0;
  virtual HRESULT SetWorkingDirectory(LPCWSTR folder) = 0;
  virtual HRESULT GetIconLocation(LPWSTR iconPath, int cch, int* iconIndex) = 0;
  virtual HRESULT SetIconLocation(LPCWSTR iconPath, int iconIndex) = 0;
  virtual HRESULT GetDescription(LPWSTR description, int cch) = 0;
  virtual HRESULT SetDescription(LPCWSTR description) = 0;
  virtual HRESULT GetHotkey(WORD* hotkey) = 0;
  virtual HRESULT SetHotkey(WORD hotkey) = 0;
  // SW_SHOWNORMAL until set.
  virtual HRESULT GetShowCmd(int* showCmd) = 0;
  virtual HRESULT SetShowCmd(int showCmd) = 0;

 protected:
  ~IShellLinkW() = default;
};
